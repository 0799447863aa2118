#include "dovrel/core/engine/DefaultsOutputParsing.h"

#include "pelmkit/core/plist/PelmPlist.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <locale.h>

#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace dovrel::DefaultsOutputParsing {

namespace {

using pelm::PelmPlist::boolValue;
using pelm::PelmPlist::integerValue;
using PlistPtr = pelm::PelmPlistPtr;
using pelm::PelmPlist::realValue;
using pelm::PelmPlist::stringValue;

// ---------------------------------------------------------------------------------------------
// Number texts

// The value kind a text or property-list value is converted to: a choice converts like the
// kind of its first option's value, and like a string when that is neither bool nor a number.
TweakValueType::Kind conversionKind(const TweakValueType& type) {
    if (!type.isChoice()) {
        return type.kind();
    }
    if (type.options().empty()) {
        return TweakValueType::Kind::string;
    }
    switch (type.options().front().value.kind()) {
        case TweakValue::Kind::boolean:
            return TweakValueType::Kind::boolean;
        case TweakValue::Kind::integer:
            return TweakValueType::Kind::integer;
        case TweakValue::Kind::floating:
            return TweakValueType::Kind::floating;
        case TweakValue::Kind::string:
        case TweakValue::Kind::unset:
            break;
    }
    return TweakValueType::Kind::string;
}

bool isDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

// An optional sign and decimal digits only, within the signed 64-bit range.
std::optional<std::int64_t> parseIntegerText(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        digits.remove_prefix(1);
    }
    if (digits.empty()) {
        return std::nullopt;
    }
    for (const char c : digits) {
        if (!isDecimalDigit(c)) {
            return std::nullopt;
        }
    }
    // from_chars takes a "-" but not a "+".
    std::string_view parsed = text.front() == '+' ? text.substr(1) : text;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(parsed.data(), parsed.data() + parsed.size(), value);
    if (error != std::errc() || end != parsed.data() + parsed.size()) {
        return std::nullopt;
    }
    return value;
}

bool startsWithHexPrefix(std::string_view text) {
    return text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

// What a text beyond the range of a double stands for: infinity when it overflows, zero (or the
// nearest tiny value) when it underflows. from_chars leaves that to its caller.
double saturatedValue(std::string_view unsignedText, std::chars_format format) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    const std::string text =
        (format == std::chars_format::hex ? "0x" : "") + std::string(unsignedText);
    return strtod_l(text.c_str(), nullptr, cLocale);
}

// A floating-point number as a general number parser reads it, whatever the process locale:
// an optional sign, then decimal digits with an optional point and exponent, a hexadecimal
// number after "0x", or the words inf, infinity and nan. Nothing else may follow.
std::optional<double> parseFloatingText(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() == '+' || text.front() == '-') {
        return std::nullopt;
    }
    auto format = std::chars_format::general;
    if (startsWithHexPrefix(text)) {
        text.remove_prefix(2);
        format = std::chars_format::hex;
        if (text.front() == '+' || text.front() == '-') {
            return std::nullopt;
        }
    }
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, format);
    if (end != text.data() + text.size()) {
        return std::nullopt;
    }
    if (error == std::errc::result_out_of_range) {
        value = saturatedValue(text, format);
    } else if (error != std::errc()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

// Halves away from zero ("3.5" gives 4, "-2.5" gives -3). A value that is not finite or whose
// rounded value lies outside the signed 64-bit range has no integer: the caller gives `unset`.
std::optional<std::int64_t> roundedInteger(double value) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    const double rounded = std::round(value);
    constexpr double lowest = -9223372036854775808.0;  // -2^63, exact in a double
    constexpr double beyondHighest = 9223372036854775808.0;
    if (rounded < lowest || rounded >= beyondHighest) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(rounded);
}

TweakValue integerFromText(std::string_view text) {
    if (const auto integer = parseIntegerText(text)) {
        return TweakValue::makeInt(*integer);
    }
    if (const auto number = parseFloatingText(text)) {
        if (const auto rounded = roundedInteger(*number)) {
            return TweakValue::makeInt(*rounded);
        }
    }
    return TweakValue::makeUnset();
}

TweakValue floatFromText(std::string_view text) {
    const auto number = parseFloatingText(text);
    if (!number || !std::isfinite(*number)) {
        return TweakValue::makeUnset();
    }
    return TweakValue::makeFloat(*number);
}

// The shortest text that reads back as the same double ("3.25", "2", "1e+20").
std::string numberText(double value) {
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return error == std::errc() ? std::string(buffer.data(), end) : std::string();
}

// ---------------------------------------------------------------------------------------------
// Single-key reads of values that are not scalars

bool isDateLikeText(std::string_view text) {
    // "2024-01-31 12:00:00 +0000" as macOS prints a date, or the ISO 8601 form with a "T".
    constexpr std::string_view pattern = "dddd-dd-dd?dd:dd:dd";
    if (text.size() < pattern.size()) {
        return false;
    }
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char expected = pattern[i];
        const char actual = text[i];
        if ((expected == 'd' && !isDecimalDigit(actual)) ||
            (expected == '?' && actual != ' ' && actual != 'T') ||
            ((expected == '-' || expected == ':') && actual != expected)) {
            return false;
        }
    }
    return true;
}

}  // namespace

// `defaults read` prints an array as "( … )", a dictionary as "{ … }", data as "{length = …}"
// or "<…>" and a date as a date: texts a string value could also have, so a match is only a
// reason to ask the export which kind is really stored.
bool mayBePrintedNonScalar(std::string_view trimmed) {
    if (trimmed.size() >= 2) {
        const char first = trimmed.front();
        const char last = trimmed.back();
        if ((first == '(' && last == ')') || (first == '{' && last == '}') ||
            (first == '<' && last == '>')) {
            return true;
        }
    }
    return isDateLikeText(trimmed);
}

std::optional<TweakValue> parseBool(std::string_view text) {
    const std::string lowered = pelm::unicode::lowercased(text);
    if (lowered == "1" || lowered == "true" || lowered == "yes") {
        return TweakValue::makeBool(true);
    }
    if (lowered == "0" || lowered == "false" || lowered == "no") {
        return TweakValue::makeBool(false);
    }
    return std::nullopt;
}

// `defaults read` prints a string exactly as stored and ends it with one line end. Only that line
// end is taken off: trimmed further, "  padded  " would be recorded (in a baseline, a snapshot)
// as "padded" and an empty string as an absent key, and a rollback would then write another
// value or delete the key. Booleans and numbers are read from their trimmed text.
TweakValue parseOutput(std::string_view text, const TweakValueType& expectedType) {
    const std::string trimmed = pelm::unicode::trimmed(text);
    switch (conversionKind(expectedType)) {
        case TweakValueType::Kind::boolean:
            return parseBool(trimmed).value_or(TweakValue::makeUnset());
        case TweakValueType::Kind::integer:
            return integerFromText(trimmed);
        case TweakValueType::Kind::floating:
            return floatFromText(trimmed);
        case TweakValueType::Kind::string:
        case TweakValueType::Kind::choice:
            break;
    }
    if (text.ends_with('\n')) {
        text.remove_suffix(1);
    }
    return TweakValue::makeString(std::string(text));
}

TweakValue parsePlistObject(plist_t object, const TweakValueType& expectedType) {
    const plist_type type = object != nullptr ? plist_get_node_type(object) : PLIST_NONE;
    switch (conversionKind(expectedType)) {
        case TweakValueType::Kind::boolean:
            if (type == PLIST_BOOLEAN) {
                return TweakValue::makeBool(boolValue(object));
            }
            if (type == PLIST_UINT) {
                return TweakValue::makeBool(integerValue(object) != 0);
            }
            if (type == PLIST_REAL) {
                const double real = realValue(object);
                return TweakValue::makeBool(!std::isnan(real) && std::trunc(real) != 0.0);
            }
            if (type == PLIST_STRING) {
                return parseBool(stringValue(object)).value_or(TweakValue::makeUnset());
            }
            break;
        case TweakValueType::Kind::integer:
            if (type == PLIST_BOOLEAN) {
                return TweakValue::makeInt(boolValue(object) ? 1 : 0);
            }
            if (type == PLIST_UINT) {
                return TweakValue::makeInt(integerValue(object));
            }
            if (type == PLIST_REAL) {
                const auto rounded = roundedInteger(realValue(object));
                return rounded ? TweakValue::makeInt(*rounded) : TweakValue::makeUnset();
            }
            if (type == PLIST_STRING) {
                return parseOutput(stringValue(object), TweakValueType::intType());
            }
            break;
        case TweakValueType::Kind::floating: {
            std::optional<double> number;
            if (type == PLIST_BOOLEAN) {
                number = boolValue(object) ? 1.0 : 0.0;
            } else if (type == PLIST_UINT) {
                number = static_cast<double>(integerValue(object));
            } else if (type == PLIST_REAL) {
                number = realValue(object);
            } else if (type == PLIST_STRING) {
                return parseOutput(stringValue(object), TweakValueType::floatType());
            }
            if (number && std::isfinite(*number)) {
                return TweakValue::makeFloat(*number);
            }
            break;
        }
        case TweakValueType::Kind::string:
        case TweakValueType::Kind::choice:
            if (type == PLIST_STRING) {
                return TweakValue::makeString(stringValue(object));
            }
            if (type == PLIST_BOOLEAN) {
                return TweakValue::makeString(boolValue(object) ? "1" : "0");
            }
            if (type == PLIST_UINT) {
                return TweakValue::makeString(std::to_string(integerValue(object)));
            }
            if (type == PLIST_REAL) {
                return TweakValue::makeString(numberText(realValue(object)));
            }
            break;
    }
    return TweakValue::makeUnset();
}

ExportedKind exportedKindOf(const std::string& exportBytes, const std::string& key) {
    const PlistPtr dictionary = pelm::PelmPlist::parseDictionary(exportBytes);
    const plist_t item =
        dictionary ? pelm::PelmPlist::dictionaryItem(dictionary.get(), key) : nullptr;
    if (item == nullptr) {
        return ExportedKind::unknown;
    }
    switch (plist_get_node_type(item)) {
        case PLIST_STRING:
            return ExportedKind::text;
        case PLIST_ARRAY:
        case PLIST_DICT:
        case PLIST_DATE:
        case PLIST_DATA:
            return ExportedKind::nonScalar;
        default:
            return ExportedKind::unknown;
    }
}

std::optional<DefaultsDomainValues> parseExportedValues(
    const std::string& exportBytes, const std::vector<DefaultsKeyRequest>& keys) {
    const PlistPtr dictionary = pelm::PelmPlist::parseDictionary(exportBytes);
    if (!dictionary) {
        return std::nullopt;
    }
    DefaultsDomainValues results;
    for (const auto& request : keys) {
        results.insert_or_assign(request.key,
                                 DefaultsReadResult::read(parsePlistObject(
                                     pelm::PelmPlist::dictionaryItem(dictionary.get(), request.key),
                                     request.expectedType)));
    }
    return results;
}

}  // namespace dovrel::DefaultsOutputParsing
