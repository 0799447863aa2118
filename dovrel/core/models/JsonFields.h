#pragma once

#include "dovrel/core/models/DecodingError.h"
#include "dovrel/core/models/Iso8601Date.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

// Strict readers of record members. nlohmann's own accessors convert between JSON types (a number
// read as a bool, a null as an empty object); a record that does that would silently accept data
// that another reader of the same file refuses, so every model reads its members through these.
// The templates take both nlohmann::json and nlohmann::ordered_json.
namespace dovrel::json_fields {

template <class Json>
const Json& requireObject(const Json& json, std::string_view what) {
    if (!json.is_object()) {
        throw DecodingError(DecodingError::Kind::typeMismatch,
                            "Expected " + std::string(what) + " to be a JSON object.");
    }
    return json;
}

template <class Json>
const Json& requireMember(const Json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end()) {
        throw DecodingError(DecodingError::Kind::keyNotFound,
                            "No value associated with key \"" + std::string(key) + "\".");
    }
    if (found->is_null()) {
        throw DecodingError(
            DecodingError::Kind::valueNotFound,
            "Expected a value for key \"" + std::string(key) + "\" but found null.");
    }
    return *found;
}

// The member, or nullptr when it is missing or null.
template <class Json>
const Json* optionalMember(const Json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return nullptr;
    }
    return &*found;
}

inline DecodingError typeMismatch(const char* key, const char* expected) {
    return DecodingError(DecodingError::Kind::typeMismatch,
                         "Expected " + std::string(expected) + " for key \"" + key + "\".");
}

template <class Json>
std::string stringOf(const Json& value, const char* key) {
    if (!value.is_string()) {
        throw typeMismatch(key, "a string");
    }
    return value.template get<std::string>();
}

template <class Json>
bool boolOf(const Json& value, const char* key) {
    if (!value.is_boolean()) {
        throw typeMismatch(key, "a boolean");
    }
    return value.template get<bool>();
}

// Any JSON number, also one written without a fraction.
template <class Json>
double doubleOf(const Json& value, const char* key) {
    if (!value.is_number()) {
        throw typeMismatch(key, "a number");
    }
    return value.template get<double>();
}

template <class Json>
std::string requireString(const Json& object, const char* key) {
    return stringOf(requireMember(object, key), key);
}

template <class Json>
bool requireBool(const Json& object, const char* key) {
    return boolOf(requireMember(object, key), key);
}

template <class Json>
double requireDouble(const Json& object, const char* key) {
    return doubleOf(requireMember(object, key), key);
}

template <class Json>
std::optional<std::string> optionalString(const Json& object, const char* key) {
    const Json* member = optionalMember(object, key);
    if (member == nullptr) {
        return std::nullopt;
    }
    return stringOf(*member, key);
}

// The error for a stored raw value that no case of `typeName` has; `shownRaw` is the value as
// the message shows it (a text in quotes, a number bare).
inline DecodingError invalidRawValue(const char* typeName, const std::string& shownRaw) {
    return DecodingError(
        DecodingError::Kind::dataCorrupted,
        std::string("Cannot initialize ") + typeName + " from invalid value " + shownRaw + ".");
}

// An enumeration's case stored as its raw text. `fromRaw` is the enumeration's own exact lookup;
// `valueName` is what the type error says a string was expected for.
template <class Json, class FromRaw>
auto caseFromRawText(const Json& json, FromRaw fromRaw, const char* typeName,
                     const char* valueName) {
    if (!json.is_string()) {
        throw DecodingError(DecodingError::Kind::typeMismatch,
                            std::string("Expected a string for ") + valueName + ".");
    }
    const auto& raw = json.template get_ref<const std::string&>();
    if (const auto value = fromRaw(raw)) {
        return *value;
    }
    throw invalidRawValue(typeName, "\"" + raw + "\"");
}

template <class Json, class FromRaw>
auto caseFromRawText(const Json& json, FromRaw fromRaw, const char* typeName) {
    return caseFromRawText(json, fromRaw, typeName, typeName);
}

// A date written as ISO-8601 text in UTC ("2024-05-01T09:30:00Z").
template <class Json>
Timestamp requireDate(const Json& object, const char* key) {
    const std::string text = requireString(object, key);
    if (std::optional<Timestamp> date = parseIso8601(text)) {
        return *date;
    }
    throw DecodingError(
        DecodingError::Kind::dataCorrupted,
        "Expected date string to be ISO8601-formatted for key \"" + std::string(key) + "\".");
}

}  // namespace dovrel::json_fields
