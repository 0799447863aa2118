#include "pelmkit/core/version/PelmSemVer.h"

#include "pelmkit/core/text/PelmRawValueTable.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>
#include <vector>

namespace pelm {
namespace {

constexpr std::array<std::string_view, 4> kBumpKindNames{"build", "patch", "minor", "major"};

std::string describe(PelmSemVerError::Case errorCase, const std::string& first,
                     const std::string& second, PelmVersionBumpKind expected) {
    switch (errorCase) {
        case PelmSemVerError::Case::invalidFormat:
            return "Invalid SemVer 2.0.0 string: '" + first + "' (expected MAJOR.MINOR.PATCH).";
        case PelmSemVerError::Case::downgradeNotAllowed:
            return "Version downgrade blocked: " + first + " -> " + second + ".";
        case PelmSemVerError::Case::multiStepJumpBlocked:
            return "Multi-step version jump blocked by Fennimor policy: " + first + " -> " +
                   second + ". Only +1 increments are permitted.";
        case PelmSemVerError::Case::unexpectedBumpKind:
            return "Transition " + first + " -> " + second + " does not match requested '" +
                   std::string(toRawValue(expected)) + "' bump.";
    }
    return {};
}

// A decimal integer as the standard reader takes it: one optional sign, then digits only.
std::optional<std::int64_t> readComponent(std::string_view piece) {
    bool negative = false;
    if (!piece.empty() && (piece.front() == '+' || piece.front() == '-')) {
        negative = piece.front() == '-';
        piece.remove_prefix(1);
    }
    if (piece.empty() ||
        !std::all_of(piece.begin(), piece.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), magnitude);
    if (error != std::errc() || end != piece.data() + piece.size()) {
        return std::nullopt;
    }
    if (negative) {
        // "-0" is zero, not a negative number; every other negative value is refused.
        return magnitude == 0 ? std::optional<std::int64_t>(0) : std::nullopt;
    }
    if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(magnitude);
}

std::int64_t incremented(std::int64_t value) {
    return value == std::numeric_limits<std::int64_t>::max() ? value : value + 1;
}

// Whether `to` exceeds `from` by 2 or more, without overflowing for any pair of values.
bool exceedsByTwoOrMore(std::int64_t to, std::int64_t from) {
    return to > from && static_cast<std::uint64_t>(to) - static_cast<std::uint64_t>(from) >= 2;
}

std::int64_t requiredInteger(const nlohmann::json& json, const char* member) {
    const nlohmann::json& value = json.at(member);
    const bool fits = value.is_number_integer() &&
                      (!value.is_number_unsigned() ||
                       value.get<std::uint64_t>() <=
                           static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()));
    if (fits) {
        return value.get<std::int64_t>();
    }
    throw nlohmann::json::type_error::create(
        302, std::string("\"") + member + "\" is not a 64-bit integer", &value);
}

}  // namespace

std::string_view toRawValue(PelmVersionBumpKind kind) {
    return rowOf(kBumpKindNames, kind);
}

std::optional<PelmVersionBumpKind> versionBumpKindFromRawValue(std::string_view text) {
    return caseForRaw<PelmVersionBumpKind>(kBumpKindNames, text);
}

const std::array<PelmVersionBumpKind, 4>& allVersionBumpKinds() {
    static constexpr std::array<PelmVersionBumpKind, 4> kinds =
        allCasesOf<PelmVersionBumpKind, 4>();
    return kinds;
}

PelmSemVerError::PelmSemVerError(Case errorCase, std::string first, std::string second,
                                 PelmVersionBumpKind expected)
    : case_(errorCase),
      first_(std::move(first)),
      second_(std::move(second)),
      expected_(expected),
      description_(describe(case_, first_, second_, expected_)) {}

PelmSemVerError PelmSemVerError::invalidFormat(std::string input) {
    return PelmSemVerError(Case::invalidFormat, std::move(input), {}, PelmVersionBumpKind::build);
}

PelmSemVerError PelmSemVerError::downgradeNotAllowed(std::string from, std::string to) {
    return PelmSemVerError(Case::downgradeNotAllowed, std::move(from), std::move(to),
                           PelmVersionBumpKind::build);
}

PelmSemVerError PelmSemVerError::multiStepJumpBlocked(std::string from, std::string to) {
    return PelmSemVerError(Case::multiStepJumpBlocked, std::move(from), std::move(to),
                           PelmVersionBumpKind::build);
}

PelmSemVerError PelmSemVerError::unexpectedBumpKind(PelmVersionBumpKind expected, std::string from,
                                                    std::string to) {
    return PelmSemVerError(Case::unexpectedBumpKind, std::move(from), std::move(to), expected);
}

std::string PelmSemVerError::errorDescription() const {
    return description_;
}

PelmSemVer::PelmSemVer(std::int64_t majorValue, std::int64_t minorValue, std::int64_t patchValue)
    : major{std::max<std::int64_t>(0, majorValue)},
      minor{std::max<std::int64_t>(0, minorValue)},
      patch{std::max<std::int64_t>(0, patchValue)} {}

PelmSemVer PelmSemVer::unchecked(std::int64_t majorValue, std::int64_t minorValue,
                                 std::int64_t patchValue) {
    PelmSemVer version;
    version.major = majorValue;
    version.minor = minorValue;
    version.patch = patchValue;
    return version;
}

std::optional<PelmSemVer> PelmSemVer::parsing(std::string_view text) {
    std::string trimmed = unicode::trimmed(text);
    std::string_view rest(trimmed);
    if (!rest.empty() && (rest.front() == 'v' || rest.front() == 'V')) {
        rest.remove_prefix(1);
    }
    std::vector<std::int64_t> components;
    while (true) {
        const std::size_t dot = rest.find('.');
        const std::optional<std::int64_t> value = readComponent(rest.substr(0, dot));
        if (!value || components.size() == 3) {
            return std::nullopt;
        }
        components.push_back(*value);
        if (dot == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(dot + 1);
    }
    if (components.size() != 3) {
        return std::nullopt;
    }
    return PelmSemVer(components[0], components[1], components[2]);
}

PelmSemVer PelmSemVer::parse(std::string_view text) {
    if (std::optional<PelmSemVer> version = parsing(text)) {
        return *version;
    }
    throw PelmSemVerError::invalidFormat(std::string(text));
}

std::string PelmSemVer::description() const {
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

PelmSemVer PelmSemVer::bumped(PelmVersionBumpKind kind) const {
    switch (kind) {
        case PelmVersionBumpKind::build:
            return *this;
        case PelmVersionBumpKind::patch:
            return PelmSemVer(major, minor, incremented(patch));
        case PelmVersionBumpKind::minor:
            return PelmSemVer(major, incremented(minor), 0);
        case PelmVersionBumpKind::major:
            return PelmSemVer(incremented(major), 0, 0);
    }
    return *this;
}

void PelmSemVer::validateTransition(const PelmSemVer& from, const PelmSemVer& to,
                                    PelmVersionBumpKind kind) {
    if (to < from) {
        throw PelmSemVerError::downgradeNotAllowed(from.description(), to.description());
    }
    if (to == from.bumped(kind)) {
        return;
    }
    const bool multiStep = exceedsByTwoOrMore(to.major, from.major) ||
                           (to.major == from.major && exceedsByTwoOrMore(to.minor, from.minor)) ||
                           (to.major == from.major && to.minor == from.minor &&
                            exceedsByTwoOrMore(to.patch, from.patch));
    if (multiStep) {
        throw PelmSemVerError::multiStepJumpBlocked(from.description(), to.description());
    }
    throw PelmSemVerError::unexpectedBumpKind(kind, from.description(), to.description());
}

void to_json(nlohmann::json& json, const PelmSemVer& version) {
    json = nlohmann::json{
        {"major", version.major}, {"minor", version.minor}, {"patch", version.patch}};
}

void from_json(const nlohmann::json& json, PelmSemVer& version) {
    version = PelmSemVer::unchecked(requiredInteger(json, "major"), requiredInteger(json, "minor"),
                                    requiredInteger(json, "patch"));
}

void to_json(nlohmann::json& json, const PelmVersionBumpKind& kind) {
    json = std::string(toRawValue(kind));
}

void from_json(const nlohmann::json& json, PelmVersionBumpKind& kind) {
    const std::optional<PelmVersionBumpKind> parsed =
        json.is_string() ? versionBumpKindFromRawValue(json.get<std::string>()) : std::nullopt;
    if (!parsed) {
        throw nlohmann::json::type_error::create(302, "not a version bump kind", &json);
    }
    kind = *parsed;
}

}  // namespace pelm
