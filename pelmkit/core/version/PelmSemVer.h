#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <compare>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace pelm {

enum class PelmVersionBumpKind { build, patch, minor, major };

std::string_view toRawValue(PelmVersionBumpKind kind);
// Exactly one of "build", "patch", "minor", "major", case included.
std::optional<PelmVersionBumpKind> versionBumpKindFromRawValue(std::string_view text);
const std::array<PelmVersionBumpKind, 4>& allVersionBumpKinds();

// Why a version or a transition between versions was refused. English only: these texts are
// for release tooling, not for the interface.
class PelmSemVerError : public std::exception {
  public:
    enum class Case {
        invalidFormat,
        downgradeNotAllowed,
        multiStepJumpBlocked,
        unexpectedBumpKind
    };

    static PelmSemVerError invalidFormat(std::string input);
    static PelmSemVerError downgradeNotAllowed(std::string from, std::string to);
    static PelmSemVerError multiStepJumpBlocked(std::string from, std::string to);
    static PelmSemVerError unexpectedBumpKind(PelmVersionBumpKind expected, std::string from,
                                              std::string to);

    Case errorCase() const { return case_; }
    const std::string& input() const { return first_; }  // invalidFormat
    const std::string& from() const { return first_; }   // the transition cases
    const std::string& to() const { return second_; }
    PelmVersionBumpKind expected() const { return expected_; }  // unexpectedBumpKind

    std::string errorDescription() const;
    const char* what() const noexcept override { return description_.c_str(); }

    friend bool operator==(const PelmSemVerError& lhs, const PelmSemVerError& rhs) {
        return lhs.case_ == rhs.case_ && lhs.first_ == rhs.first_ && lhs.second_ == rhs.second_ &&
               (lhs.case_ != Case::unexpectedBumpKind || lhs.expected_ == rhs.expected_);
    }

  private:
    PelmSemVerError(Case errorCase, std::string first, std::string second,
                    PelmVersionBumpKind expected);
    Case case_;
    std::string first_;
    std::string second_;
    PelmVersionBumpKind expected_ = PelmVersionBumpKind::build;
    std::string description_;
};

// MAJOR.MINOR.PATCH with the maker's rule that a release moves exactly one step.
struct PelmSemVer {
    std::int64_t major = 0;
    std::int64_t minor = 0;
    std::int64_t patch = 0;

    PelmSemVer() = default;
    // Negative components are raised to 0.
    PelmSemVer(std::int64_t majorValue, std::int64_t minorValue, std::int64_t patchValue);
    // Keeps the components as given, negative ones included: what a JSON document holds.
    static PelmSemVer unchecked(std::int64_t majorValue, std::int64_t minorValue,
                                std::int64_t patchValue);

    // Tolerates blanks around and one leading "v" or "V"; absent for anything else.
    static std::optional<PelmSemVer> parsing(std::string_view text);
    // As parsing(), throwing invalidFormat with the text exactly as passed.
    static PelmSemVer parse(std::string_view text);

    std::string description() const;
    // A component already at the largest value stays there rather than wrapping around.
    PelmSemVer bumped(PelmVersionBumpKind kind) const;
    // Throws the one transition error the rules pick; returns when the step is allowed.
    static void validateTransition(const PelmSemVer& from, const PelmSemVer& to,
                                   PelmVersionBumpKind kind);

    friend bool operator==(const PelmSemVer&, const PelmSemVer&) = default;
    friend std::strong_ordering operator<=>(const PelmSemVer&, const PelmSemVer&) = default;
};

void to_json(nlohmann::json& json, const PelmSemVer& version);
void from_json(const nlohmann::json& json, PelmSemVer& version);
void to_json(nlohmann::json& json, const PelmVersionBumpKind& kind);
void from_json(const nlohmann::json& json, PelmVersionBumpKind& kind);

}  // namespace pelm

template <>
struct std::hash<pelm::PelmSemVer> {
    std::size_t operator()(const pelm::PelmSemVer& version) const noexcept {
        std::size_t seed = 0;
        for (const std::int64_t part : {version.major, version.minor, version.patch}) {
            seed ^=
                std::hash<std::int64_t>{}(part) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        }
        return seed;
    }
};
