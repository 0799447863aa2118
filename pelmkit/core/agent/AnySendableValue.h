#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace pelm {

// A JSON value the agent hands between threads: text, number (every JSON number, whole or not,
// as a double), boolean, array, object or null.
class AnySendableValue {
  public:
    using Array = std::vector<AnySendableValue>;
    using Object = std::map<std::string, AnySendableValue>;
    enum class Kind { string, number, boolean, array, object, null };

    AnySendableValue() = default;  // null
    static AnySendableValue string(std::string text);
    static AnySendableValue number(double value);
    static AnySendableValue boolean(bool value);
    static AnySendableValue array(Array elements);
    static AnySendableValue object(Object members);
    static AnySendableValue null();

    Kind kind() const { return static_cast<Kind>(storage_.index()); }
    const std::string* asString() const { return std::get_if<std::string>(&storage_); }
    const double* asNumber() const { return std::get_if<double>(&storage_); }
    const bool* asBoolean() const { return std::get_if<bool>(&storage_); }
    const Array* asArray() const { return std::get_if<Array>(&storage_); }
    const Object* asObject() const { return std::get_if<Object>(&storage_); }

    // Plain JSON (tool arguments, schemas, request and reply bodies) in and out.
    nlohmann::json toFoundation() const;
    // JSON true and false become `boolean`; every number, 0 and 1 included, becomes `number`.
    static AnySendableValue fromFoundation(const nlohmann::json& value);
    static Object objectFromFoundation(const nlohmann::json& object);
    static nlohmann::json objectToFoundation(const Object& object);

    // Text of a string, number or boolean: whole numbers as 64-bit integers ("3", "0" for -0.0),
    // others in their shortest round-trip form ("2.5", "1e-05"), "inf", "-inf", "nan".
    std::optional<std::string> stringValue() const;
    // A number truncated toward zero, or a text of an optional sign and ASCII digits; nothing
    // outside the signed 64-bit range and for non-finite numbers.
    std::optional<std::int64_t> intValue() const;
    // A boolean, or a text that is "true", "1" or "yes" in any case (false for every other text).
    std::optional<bool> boolValue() const;

    // Texts compare by canonical equivalence, numbers as doubles (NaN equals nothing).
    friend bool operator==(const AnySendableValue& left, const AnySendableValue& right);

  private:
    using Storage = std::variant<std::string, double, bool, Array, Object, std::nullptr_t>;
    template <std::size_t Index, class Payload>
    AnySendableValue(std::in_place_index_t<Index> index, Payload&& payload)
        : storage_(index, std::forward<Payload>(payload)) {}

    Storage storage_{nullptr};
};

// The encoded form that fails to decode: not exactly one case key, or a payload of the wrong
// type. what() is the description; codingPath names the object.
class AnySendableValueDecodingError : public std::runtime_error {
  public:
    AnySendableValueDecodingError(std::string path, const std::string& description)
        : std::runtime_error(description), codingPath(std::move(path)) {}
    std::string codingPath;
};

// The keyed coding of the enumeration: {"<case>": {"_0": payload}}, {"null": {}}. Not plain JSON.
// Encoding a non-finite number throws PelmSuiteEncodingError, as no JSON number can hold it.
void to_json(nlohmann::json& json, const AnySendableValue& value);
void from_json(const nlohmann::json& json, AnySendableValue& value);

}  // namespace pelm
