/*
 * Implements TweakValue, a variant holding a bool, a 64-bit integer, a double, a string or nothing
 * (unset), the choice case of TweakValueType, and the JSON forms of values, types, options and
 * numeric ranges. Values are built through the make functions, read back through typed accessors,
 * and rendered either for the defaults command line or for display. They compare in two ways:
 * exactly, with operator== and hash, and loosely, with matches, which isValid also uses for
 * choices. Every from_json builds the whole object before assigning it, and encoding a non-finite
 * float throws.
 */
#include "dovrel/core/models/TweakValue.h"

#include "dovrel/core/models/JsonFields.h"

#include <nlohmann/json.hpp>

#include <utility>

#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>

namespace dovrel {

namespace {

// Two floats match when they differ by less than this: 0.5 and 0.5004 match, but 0.5 and 0.501 do
// not.
constexpr double kFloatMatchTolerance = 0.0005;

// printf's "%.<precision>f" without printf: std::to_chars never looks at LC_NUMERIC, and the GUI
// sets the process locale from the user's, which would turn "0.5" into "0,5" in a command.
std::string fixedDecimals(double value, int precision) {
    if (std::isnan(value)) {
        return "nan";  // without the sign that some printf variants add to a negative NaN
    }
    std::array<char, 512> buffer{};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, precision);
    if (error != std::errc()) {
        return "nan";  // unreachable: 512 places hold every double with three decimals
    }
    return std::string(buffer.data(), end);
}

std::string decimalText(std::int64_t value) {
    return std::to_string(value);
}

}  // namespace

// The in-place indexes 0 to 3 pick bool, int64, double and string, so they must follow the order
// of Storage's alternatives; hash mixes in that index.
TweakValue TweakValue::makeBool(bool value) {
    return TweakValue(Storage(std::in_place_index<0>, value));
}

TweakValue TweakValue::makeInt(std::int64_t value) {
    return TweakValue(Storage(std::in_place_index<1>, value));
}

TweakValue TweakValue::makeFloat(double value) {
    return TweakValue(Storage(std::in_place_index<2>, value));
}

TweakValue TweakValue::makeString(std::string value) {
    return TweakValue(Storage(std::in_place_index<3>, std::move(value)));
}

std::optional<bool> TweakValue::boolValue() const {
    if (const bool* payload = std::get_if<bool>(&storage_)) {
        return *payload;
    }
    return std::nullopt;
}

std::optional<std::int64_t> TweakValue::intValue() const {
    if (const std::int64_t* payload = std::get_if<std::int64_t>(&storage_)) {
        return *payload;
    }
    return std::nullopt;
}

// An integer also reads as a float, e.g. 3 gives 3.0, though matches still treats the two kinds as
// different.
std::optional<double> TweakValue::floatValue() const {
    if (const double* payload = std::get_if<double>(&storage_)) {
        return *payload;
    }
    if (const std::int64_t* payload = std::get_if<std::int64_t>(&storage_)) {
        return static_cast<double>(*payload);
    }
    return std::nullopt;
}

std::optional<std::string> TweakValue::stringValue() const {
    if (const std::string* payload = std::get_if<std::string>(&storage_)) {
        return *payload;
    }
    return std::nullopt;
}

// The type flag for the defaults command; an unset value has none.
std::optional<std::string> TweakValue::defaultsTypeFlag() const {
    switch (kind()) {
        case Kind::boolean:
            return "-bool";
        case Kind::integer:
            return "-int";
        case Kind::floating:
            return "-float";
        case Kind::string:
            return "-string";
        case Kind::unset:
            break;
    }
    return std::nullopt;
}

// Booleans become TRUE or FALSE, floats go through formatFloat, and strings are returned raw and
// unquoted; unset has no argument.
std::optional<std::string> TweakValue::defaultsCLIArgument() const {
    switch (kind()) {
        case Kind::boolean:
            return std::get<bool>(storage_) ? "TRUE" : "FALSE";
        case Kind::integer:
            return decimalText(std::get<std::int64_t>(storage_));
        case Kind::floating:
            return formatFloat(std::get<double>(storage_));
        case Kind::string:
            return std::get<std::string>(storage_);
        case Kind::unset:
            break;
    }
    return std::nullopt;
}

std::string TweakValue::compactDisplay() const {
    switch (kind()) {
        case Kind::boolean:
            return std::get<bool>(storage_) ? "ON" : "OFF";
        case Kind::integer:
            return decimalText(std::get<std::int64_t>(storage_));
        case Kind::floating:
            return formatFloat(std::get<double>(storage_));
        case Kind::string: {
            const std::string& text = std::get<std::string>(storage_);
            // An empty string shows as two quote marks, so the label is never blank.
            return text.empty() ? "\"\"" : text;
        }
        case Kind::unset:
            break;
    }
    // Reached only for an unset value.
    return "Default";
}

std::string TweakValue::formatFloat(double value) {
    // Whole numbers (infinities too) keep one decimal; others get three, with the zeros that the
    // rounding left at the end trimmed again, but never down to a bare ".".
    const bool whole = value == std::round(value);
    // Traces: 2.0 prints "2.0", loses its zero to "2.", and gets it back; 0.5 prints "0.500" and
    // ends as "0.5"; 1.23456 rounds to "1.235"; 0.0001 prints "0.000" and ends as "0.0"; infinity
    // prints "inf" and is left alone.
    std::string text = fixedDecimals(value, whole ? 1 : 3);
    while (!text.empty() && text.back() == '0') {
        text.pop_back();
    }
    if (!text.empty() && text.back() == '.') {
        text.push_back('0');
    }
    return text;
}

bool TweakValue::matches(const TweakValue& other) const {
    // Kinds must agree first, so the integer 1 never matches the float 1.0. Because of the
    // tolerance, the relation is not transitive: 0.0 matches 0.0004 and 0.0004 matches 0.0008, but
    // 0.0 does not match 0.0008.
    if (kind() != other.kind()) {
        return false;
    }
    if (kind() == Kind::floating) {
        return std::fabs(std::get<double>(storage_) - std::get<double>(other.storage_)) <
               kFloatMatchTolerance;
    }
    // Other kinds, unset included, compare exactly.
    return storage_ == other.storage_;
}

bool TweakValue::isValid(const TweakValueType& type) const {
    // Unset fits every type, whatever its kind.
    if (isUnset()) {
        return true;
    }
    switch (type.kind()) {
        case TweakValueType::Kind::boolean:
            return kind() == Kind::boolean;
        case TweakValueType::Kind::integer:
            return kind() == Kind::integer;
        case TweakValueType::Kind::string:
            return kind() == Kind::string;
        case TweakValueType::Kind::floating:
            // A float value must also be finite, as JSON has no form for the others.
            return kind() == Kind::floating && std::isfinite(std::get<double>(storage_));
        case TweakValueType::Kind::choice:
            for (const TweakOption& option : type.options()) {
                // Choice options compare through matches, so a float within the tolerance of an
                // option's value counts as that option, but an integer never matches a float
                // option.
                if (option.value.matches(*this)) {
                    return true;
                }
            }
            return false;
    }
    return false;
}

bool operator==(const TweakValue& lhs, const TweakValue& rhs) {
    // Exact comparison of kind and payload, without the tolerance of matches: 0.5 differs from
    // 0.5001 here, 0.0 equals -0.0, and a NaN equals nothing, not even itself.
    return lhs.storage_ == rhs.storage_;
}

std::size_t TweakValue::hash() const {
    std::size_t payload = 0;
    switch (kind()) {
        case Kind::boolean:
            payload = std::hash<bool>{}(std::get<bool>(storage_));
            break;
        case Kind::integer:
            payload = std::hash<std::int64_t>{}(std::get<std::int64_t>(storage_));
            break;
        case Kind::floating: {
            // 0.0 and -0.0 are equal, so they must hash alike.
            const double number = std::get<double>(storage_);
            payload = std::hash<double>{}(number == 0.0 ? 0.0 : number);
            break;
        }
        case Kind::string:
            payload = std::hash<std::string>{}(std::get<std::string>(storage_));
            break;
        case Kind::unset:
            break;
    }
    // Multiplying and adding the variant index sets apart kinds whose payload hashes are equal; an
    // unset value hashes to its index alone.
    return payload * 31U + storage_.index();
}

TweakValueType TweakValueType::choice(std::vector<TweakOption> options) {
    return TweakValueType(Kind::choice, std::move(options));
}

// JSON

namespace {

using json_fields::requireMember;

// Accepts an unsigned number up to the int64 maximum, a signed integer, or a float with no
// fraction inside [-2^63, 2^63): 3.0 gives 3, while 3.5 and 1e19 are rejected. The upper bound is
// exclusive because 2^63 itself has no int64 form, while -2^63 is the int64 minimum.
std::int64_t wholeNumberOf(const auto& member) {
    if (member.is_number_unsigned()) {
        const auto number = member.template get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            throw DecodingError(DecodingError::Kind::dataCorrupted,
                                "Number does not fit in a 64-bit integer for key \"intValue\".");
        }
        return static_cast<std::int64_t>(number);
    }
    if (member.is_number_integer()) {
        return member.template get<std::int64_t>();
    }
    if (member.is_number_float()) {
        // A whole number written with a fraction ("3.0") is still that integer.
        const double number = member.template get<double>();
        constexpr double kTwoTo63 = 9223372036854775808.0;
        if (std::trunc(number) == number && number >= -kTwoTo63 && number < kTwoTo63) {
            return static_cast<std::int64_t>(number);
        }
        throw DecodingError(DecodingError::Kind::dataCorrupted,
                            "Number is not a 64-bit integer for key \"intValue\".");
    }
    // Any non-number, a string included, is a type mismatch.
    throw json_fields::typeMismatch("intValue", "an integer");
}

template <class Json>
TweakValue readValue(const Json& json) {
    json_fields::requireObject(json, "a tweak value");
    // The type member picks the one payload member that is read; the others are not looked at, and
    // an unknown type counts as data corruption.
    const std::string type = json_fields::requireString(json, "type");
    if (type == "bool") {
        return TweakValue::makeBool(json_fields::requireBool(json, "boolValue"));
    }
    if (type == "int") {
        return TweakValue::makeInt(wholeNumberOf(requireMember(json, "intValue")));
    }
    if (type == "float") {
        return TweakValue::makeFloat(json_fields::requireDouble(json, "floatValue"));
    }
    if (type == "string") {
        return TweakValue::makeString(json_fields::requireString(json, "stringValue"));
    }
    if (type == "unset") {
        return TweakValue::makeUnset();
    }
    throw DecodingError(DecodingError::Kind::dataCorrupted,
                        "Cannot initialize TweakValue from invalid type \"" + type + "\".");
}

// A value type is written as an object with exactly one of these keys as its case tag.
constexpr std::array<const char*, 5> kValueTypeKeys = {"bool", "int", "float", "string", "choice"};

template <class Json>
TweakValueType readValueType(const Json& json) {
    json_fields::requireObject(json, "a tweak value type");
    const char* caseKey = nullptr;
    for (const char* key : kValueTypeKeys) {
        if (json.contains(key)) {
            // A second tag clears the first and ends the search, so zero tags and several tags
            // both fail below: {"bool":{},"int":{}} is rejected.
            if (caseKey != nullptr) {
                caseKey = nullptr;
                break;
            }
            caseKey = key;
        }
    }
    if (caseKey == nullptr) {
        throw DecodingError(DecodingError::Kind::typeMismatch,
                            "Invalid number of keys found, expected one.");
    }
    const Json& payload = json.at(caseKey);
    // Every case's payload must be an object, even the four empty ones.
    if (!payload.is_object()) {
        throw json_fields::typeMismatch(caseKey, "an object");
    }
    const std::string_view name = caseKey;
    if (name == "bool") {
        return TweakValueType::boolType();
    }
    if (name == "int") {
        return TweakValueType::intType();
    }
    if (name == "float") {
        return TweakValueType::floatType();
    }
    if (name == "string") {
        return TweakValueType::stringType();
    }
    // Only the choice case reaches here; its options sit in an array under "_0", each decoded by
    // readOption in order.
    const Json& list = requireMember(payload, "_0");
    if (!list.is_array()) {
        throw json_fields::typeMismatch("_0", "an array");
    }
    std::vector<TweakOption> options;
    options.reserve(list.size());
    for (const Json& element : list) {
        options.push_back(element.template get<TweakOption>());
    }
    return TweakValueType::choice(std::move(options));
}

template <class Json>
TweakOption readOption(const Json& json) {
    json_fields::requireObject(json, "a tweak option");
    TweakOption option;
    option.id = json_fields::requireString(json, "id");
    option.value = requireMember(json, "value").template get<TweakValue>();
    option.labelEN = json_fields::requireString(json, "labelEN");
    option.labelTR = json_fields::requireString(json, "labelTR");
    return option;
}

template <class Json>
TweakNumericRange readRange(const Json& json) {
    json_fields::requireObject(json, "a numeric range");
    // Only the types are checked; nothing here requires min to be below max or step to be
    // positive.
    TweakNumericRange range;
    range.min = json_fields::requireDouble(json, "min");
    range.max = json_fields::requireDouble(json, "max");
    range.step = json_fields::requireDouble(json, "step");
    range.unit = json_fields::optionalString(json, "unit");
    return range;
}

}  // namespace

template <pelm::PelmJSONValue Json>
void to_json(Json& json, const TweakValue& value) {
    Json built = Json::object();
    // Writes "type" and the one payload member that readValue expects for it; unset writes the
    // type alone.
    switch (value.kind()) {
        case TweakValue::Kind::boolean:
            built["type"] = "bool";
            built["boolValue"] = *value.boolValue();
            break;
        case TweakValue::Kind::integer:
            built["type"] = "int";
            built["intValue"] = *value.intValue();
            break;
        case TweakValue::Kind::floating: {
            const double number = *value.floatValue();
            // nlohmann would write null, which no reader takes back: refuse instead of losing it.
            if (!std::isfinite(number)) {
                throw std::domain_error("A non-finite float has no JSON form.");
            }
            built["type"] = "float";
            built["floatValue"] = number;
            break;
        }
        case TweakValue::Kind::string:
            built["type"] = "string";
            built["stringValue"] = *value.stringValue();
            break;
        case TweakValue::Kind::unset:
            built["type"] = "unset";
            break;
    }
    json = std::move(built);
}

template <pelm::PelmJSONValue Json>
void from_json(const Json& json, TweakValue& value) {
    value = readValue(json);
}

template <pelm::PelmJSONValue Json>
void to_json(Json& json, const TweakValueType& type) {
    Json built = Json::object();
    // Mirrors readValueType: one tag key holding an empty object, or, for a choice, an object
    // holding the options as an array under "_0".
    switch (type.kind()) {
        case TweakValueType::Kind::boolean:
            built["bool"] = Json::object();
            break;
        case TweakValueType::Kind::integer:
            built["int"] = Json::object();
            break;
        case TweakValueType::Kind::floating:
            built["float"] = Json::object();
            break;
        case TweakValueType::Kind::string:
            built["string"] = Json::object();
            break;
        case TweakValueType::Kind::choice: {
            Json options = Json::array();
            for (const TweakOption& option : type.options()) {
                options.push_back(option);
            }
            built["choice"] = Json::object();
            built["choice"]["_0"] = std::move(options);
            break;
        }
    }
    json = std::move(built);
}

template <pelm::PelmJSONValue Json>
void from_json(const Json& json, TweakValueType& type) {
    type = readValueType(json);
}

template <pelm::PelmJSONValue Json>
void to_json(Json& json, const TweakOption& option) {
    Json built = Json::object();
    built["id"] = option.id;
    built["value"] = option.value;
    built["labelEN"] = option.labelEN;
    built["labelTR"] = option.labelTR;
    json = std::move(built);
}

template <pelm::PelmJSONValue Json>
void from_json(const Json& json, TweakOption& option) {
    option = readOption(json);
}

template <pelm::PelmJSONValue Json>
void to_json(Json& json, const TweakNumericRange& range) {
    Json built = Json::object();
    built["min"] = range.min;
    built["max"] = range.max;
    built["step"] = range.step;
    // The unit is written only when present, matching optionalString on the reading side.
    if (range.unit) {
        built["unit"] = *range.unit;
    }
    json = std::move(built);
}

template <pelm::PelmJSONValue Json>
void from_json(const Json& json, TweakNumericRange& range) {
    range = readRange(json);
}

// Only these two Json types are instantiated, for each of the four models.
template void to_json(nlohmann::json&, const TweakValue&);
template void to_json(nlohmann::ordered_json&, const TweakValue&);
template void from_json(const nlohmann::json&, TweakValue&);
template void from_json(const nlohmann::ordered_json&, TweakValue&);
template void to_json(nlohmann::json&, const TweakValueType&);
template void to_json(nlohmann::ordered_json&, const TweakValueType&);
template void from_json(const nlohmann::json&, TweakValueType&);
template void from_json(const nlohmann::ordered_json&, TweakValueType&);
template void to_json(nlohmann::json&, const TweakOption&);
template void to_json(nlohmann::ordered_json&, const TweakOption&);
template void from_json(const nlohmann::json&, TweakOption&);
template void from_json(const nlohmann::ordered_json&, TweakOption&);
template void to_json(nlohmann::json&, const TweakNumericRange&);
template void to_json(nlohmann::ordered_json&, const TweakNumericRange&);
template void from_json(const nlohmann::json&, TweakNumericRange&);
template void from_json(const nlohmann::ordered_json&, TweakNumericRange&);

}  // namespace dovrel
