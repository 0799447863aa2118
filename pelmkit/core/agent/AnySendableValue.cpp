/*
 * Implements AnySendableValue, a value that holds a string, number, Boolean, array, object or
 * null, along with its conversions. toFoundation and fromFoundation map it to and from plain
 * nlohmann JSON, in which every number becomes a double. stringValue, intValue and boolValue
 * convert loosely between strings, numbers and Booleans. to_json and from_json use a tagged form
 * instead, in which each value is written as {"<case>": {"_0": payload}} and null as {"null": {}}.
 * Decoding failures throw AnySendableValueDecodingError with a slash-separated path to the bad
 * value.
 */
#include "pelmkit/core/agent/AnySendableValue.h"

#include "pelmkit/core/suite/PelmSuiteJSON.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <system_error>

namespace pelm {

// The in-place indices 0 to 4 follow the same order as kCaseNames below.
AnySendableValue AnySendableValue::string(std::string text) {
    return AnySendableValue(std::in_place_index<0>, std::move(text));
}
AnySendableValue AnySendableValue::number(double value) {
    return AnySendableValue(std::in_place_index<1>, value);
}
AnySendableValue AnySendableValue::boolean(bool value) {
    return AnySendableValue(std::in_place_index<2>, value);
}
AnySendableValue AnySendableValue::array(Array elements) {
    return AnySendableValue(std::in_place_index<3>, std::move(elements));
}
AnySendableValue AnySendableValue::object(Object members) {
    return AnySendableValue(std::in_place_index<4>, std::move(members));
}
// A default-constructed value is null.
AnySendableValue AnySendableValue::null() {
    return AnySendableValue();
}

nlohmann::json AnySendableValue::toFoundation() const {
    switch (kind()) {
        case Kind::string:
            return *asString();
        case Kind::number:
            // A NaN or infinite number is handed to nlohmann unchanged; nlohmann's dump writes
            // such values as null.
            return *asNumber();
        case Kind::boolean:
            return *asBoolean();
        case Kind::array: {
            nlohmann::json elements = nlohmann::json::array();
            for (const AnySendableValue& element : *asArray()) {
                elements.push_back(element.toFoundation());
            }
            return elements;
        }
        case Kind::object:
            return objectToFoundation(*asObject());
        case Kind::null:
            break;
    }
    // Null, and any Kind value outside the cases, becomes JSON null.
    return nullptr;
}

nlohmann::json AnySendableValue::objectToFoundation(const Object& object) {
    nlohmann::json members = nlohmann::json::object();
    for (const auto& [key, member] : object) {
        members[key] = member.toFoundation();
    }
    return members;
}

AnySendableValue AnySendableValue::fromFoundation(const nlohmann::json& value) {
    if (value.is_string()) {
        return string(value.get<std::string>());
    }
    if (value.is_boolean()) {
        return boolean(value.get<bool>());
    }
    if (value.is_number()) {
        // Integer and unsigned JSON numbers alike become doubles, so integers above 2^53 can lose
        // precision.
        return number(value.get<double>());
    }
    if (value.is_array()) {
        Array elements;
        elements.reserve(value.size());
        for (const nlohmann::json& element : value) {
            elements.push_back(fromFoundation(element));
        }
        return array(std::move(elements));
    }
    if (value.is_object()) {
        return object(objectFromFoundation(value));
    }
    // JSON null, and any other type not matched above, becomes null.
    return null();
}

AnySendableValue::Object AnySendableValue::objectFromFoundation(const nlohmann::json& object) {
    Object members;
    // A non-object argument yields an empty member set rather than an error.
    if (object.is_object()) {
        for (const auto& [key, member] : object.items()) {
            members.emplace(key, fromFoundation(member));
        }
    }
    return members;
}

namespace {

// 2^63: the first double above every signed 64-bit integer.
constexpr double kInt64Bound = 9223372036854775808.0;

// Refuses non-finite values and anything outside [-2^63, 2^63), where the cast would be undefined.
// -2^63 itself passes because it is exactly INT64_MIN.
std::optional<std::int64_t> wholeInt64(double truncated) {
    if (!std::isfinite(truncated) || truncated >= kInt64Bound || truncated < -kInt64Bound) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(truncated);
}

std::string numberText(double value) {
    // Non-finite values are handled first, because trunc(inf) equals inf and infinity would
    // otherwise enter the whole-number test.
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value > 0 ? "inf" : "-inf";
    }
    // Whole values in int64 range print with no fraction or exponent: 3.0 gives "3" and -0.0 gives
    // "0". 1e19 is out of range and goes to to_chars, which writes "1e+19".
    if (std::trunc(value) == value) {
        if (const auto whole = wholeInt64(value)) {
            return std::to_string(*whole);
        }
    }
    // The general form with the shortest round-trip precision writes 0.0001 plainly and
    // 0.00001 as 1e-05, as the platform's description of a double does.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general);
    return std::string(buffer.data(), result.ptr);
}

// Accepts an optional sign followed by one or more decimal digits; spaces, fractions and a bare
// sign give nothing.
std::optional<std::int64_t> integerText(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    // Accumulated as a negative number, so that the most negative value fits too.
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        const int digit = c - '0';
        // Checks that value*10-digit stays at or above INT64_MIN. (min+digit)/10 rounds toward
        // zero here, which gives the smallest value that still fits.
        if (value < (std::numeric_limits<std::int64_t>::min() + digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 - digit;
    }
    if (!negative) {
        // "9223372036854775808" accumulates to INT64_MIN, which has no positive counterpart, so it
        // is refused, while "-9223372036854775808" is accepted.
        if (value == std::numeric_limits<std::int64_t>::min()) {
            return std::nullopt;
        }
        value = -value;
    }
    return value;
}

}  // namespace

std::optional<std::string> AnySendableValue::stringValue() const {
    switch (kind()) {
        case Kind::string:
            return *asString();
        case Kind::number:
            return numberText(*asNumber());
        case Kind::boolean:
            return *asBoolean() ? "true" : "false";
        default:
            return std::nullopt;
    }
}

std::optional<std::int64_t> AnySendableValue::intValue() const {
    if (const double* value = asNumber()) {
        // Truncates toward zero first, so 2.9 gives 2 and -2.9 gives -2. NaN, infinities and
        // values beyond int64 give nothing.
        return wholeInt64(std::trunc(*value));
    }
    if (const std::string* text = asString()) {
        // A string must be a plain integer, so "2.5" and " 2" give nothing.
        return integerText(*text);
    }
    return std::nullopt;
}

std::optional<bool> AnySendableValue::boolValue() const {
    if (const bool* value = asBoolean()) {
        return *value;
    }
    if (const std::string* text = asString()) {
        // Only true, 1 and yes, in any letter case, count as true; every other string gives false
        // rather than nothing. A number gives nothing here, even 1.
        const std::string lowered = unicode::lowercased(*text);
        return lowered == "true" || lowered == "1" || lowered == "yes";
    }
    return std::nullopt;
}

bool operator==(const AnySendableValue& left, const AnySendableValue& right) {
    if (left.kind() != right.kind()) {
        return false;
    }
    switch (left.kind()) {
        case AnySendableValue::Kind::string:
            // Strings also match when their canonical forms are equal, so differently normalized
            // spellings compare equal. The plain comparison runs first and skips normalizing when
            // the bytes already match.
            return *left.asString() == *right.asString() ||
                   unicode::canonical(*left.asString()) == unicode::canonical(*right.asString());
        case AnySendableValue::Kind::number:
            // Uses double equality, so NaN never equals itself and 0.0 equals -0.0.
            return *left.asNumber() == *right.asNumber();
        case AnySendableValue::Kind::boolean:
            return *left.asBoolean() == *right.asBoolean();
        case AnySendableValue::Kind::array:
            return *left.asArray() == *right.asArray();
        case AnySendableValue::Kind::object:
            return *left.asObject() == *right.asObject();
        case AnySendableValue::Kind::null:
            return true;
    }
    return false;
}

namespace {

// Indexed by the numeric value of Kind in both directions, so this order must match the enum's.
// The Boolean case is tagged "bool".
constexpr std::array<std::string_view, 6> kCaseNames = {"string", "number", "bool",
                                                        "array",  "object", "null"};

void encode(nlohmann::json& json, const AnySendableValue& value) {
    const auto caseName = std::string(kCaseNames[static_cast<std::size_t>(value.kind())]);
    nlohmann::json payload = nlohmann::json::object();
    switch (value.kind()) {
        case AnySendableValue::Kind::string:
            payload["_0"] = *value.asString();
            break;
        case AnySendableValue::Kind::number:
            payload["_0"] = finiteForEncoding(*value.asNumber(), "AnySendableValue.number");
            break;
        case AnySendableValue::Kind::boolean:
            payload["_0"] = *value.asBoolean();
            break;
        case AnySendableValue::Kind::array: {
            nlohmann::json elements = nlohmann::json::array();
            for (const AnySendableValue& element : *value.asArray()) {
                // emplace_back appends a null element, which encode then overwrites in place.
                encode(elements.emplace_back(), element);
            }
            payload["_0"] = std::move(elements);
            break;
        }
        case AnySendableValue::Kind::object: {
            nlohmann::json members = nlohmann::json::object();
            for (const auto& [key, member] : *value.asObject()) {
                // members[key] creates the slot that encode fills.
                encode(members[key], member);
            }
            payload["_0"] = std::move(members);
            break;
        }
        case AnySendableValue::Kind::null:
            break;
    }
    // Replaces whatever json held, so the result has exactly one key: the case name.
    json = nlohmann::json{{caseName, std::move(payload)}};
}

[[noreturn]] void fail(const std::string& path, const std::string& description) {
    // An empty path means the top-level value.
    throw AnySendableValueDecodingError(path.empty() ? "(root)" : path, description);
}

const nlohmann::json& payloadOf(const nlohmann::json& box, const std::string& path) {
    if (!box.is_object()) {
        fail(path, "Expected to decode a keyed container but found something else.");
    }
    const auto found = box.find("_0");
    if (found == box.end()) {
        fail(path, "No value associated with key \"_0\".");
    }
    return *found;
}

AnySendableValue decode(const nlohmann::json& json, const std::string& path) {
    if (!json.is_object()) {
        fail(path, "Expected to decode a keyed container but found something else.");
    }
    std::optional<std::size_t> caseIndex;
    std::size_t caseKeys = 0;
    // Every known case key is counted, so an object with two tags or with none is refused. Extra
    // keys that are not case names are ignored.
    for (std::size_t index = 0; index < kCaseNames.size(); ++index) {
        if (json.contains(std::string(kCaseNames[index]))) {
            caseIndex = index;
            ++caseKeys;
        }
    }
    if (caseKeys != 1) {
        fail(path, "Invalid number of keys found, expected one.");
    }
    const std::string caseName(kCaseNames[*caseIndex]);
    const std::string boxPath = path + "/" + caseName;
    const nlohmann::json& box = json.at(caseName);
    const auto kind = static_cast<AnySendableValue::Kind>(*caseIndex);
    // The null box only has to be an object; any _0 inside it is never read.
    if (kind == AnySendableValue::Kind::null) {
        if (!box.is_object()) {
            fail(boxPath, "Expected to decode a keyed container but found something else.");
        }
        return AnySendableValue::null();
    }
    const nlohmann::json& payload = payloadOf(box, boxPath);
    // Paths grow one segment per level: a bad element 2 of a top-level array is reported at
    // /array/_0/2.
    const std::string payloadPath = boxPath + "/_0";
    switch (kind) {
        case AnySendableValue::Kind::string:
            if (payload.is_string()) {
                return AnySendableValue::string(payload.get<std::string>());
            }
            break;
        case AnySendableValue::Kind::number:
            if (payload.is_number()) {
                // Any JSON number is accepted and read as a double.
                return AnySendableValue::number(payload.get<double>());
            }
            break;
        case AnySendableValue::Kind::boolean:
            if (payload.is_boolean()) {
                return AnySendableValue::boolean(payload.get<bool>());
            }
            break;
        case AnySendableValue::Kind::array:
            if (payload.is_array()) {
                AnySendableValue::Array elements;
                for (std::size_t index = 0; index < payload.size(); ++index) {
                    elements.push_back(
                        decode(payload[index], payloadPath + "/" + std::to_string(index)));
                }
                return AnySendableValue::array(std::move(elements));
            }
            break;
        case AnySendableValue::Kind::object:
            if (payload.is_object()) {
                AnySendableValue::Object members;
                for (const auto& [key, member] : payload.items()) {
                    members.emplace(key, decode(member, payloadPath + "/" + key));
                }
                return AnySendableValue::object(std::move(members));
            }
            break;
        case AnySendableValue::Kind::null:
            break;
    }
    // Reached when the payload's JSON type does not fit the case: {"number":{"_0":"5"}} fails with
    // "Expected number value but found string."
    fail(payloadPath, "Expected " + caseName + " value but found " + payload.type_name() + ".");
}

}  // namespace

void to_json(nlohmann::json& json, const AnySendableValue& value) {
    encode(json, value);
}

void from_json(const nlohmann::json& json, AnySendableValue& value) {
    // Decoding starts with an empty path, which fail reports as (root).
    value = decode(json, "");
}

}  // namespace pelm
