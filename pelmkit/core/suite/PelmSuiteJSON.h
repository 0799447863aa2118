#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pelm {

// Points in time of the suite's files: tiles, status records and commands.
using PelmSuiteDate = std::chrono::system_clock::time_point;

// The suite's files keep their keys in declaration order (not sorted), written compactly.
using PelmSuiteJSONObject = nlohmann::ordered_json;

// A record that does not decode: a missing or null required key, a value of the wrong JSON type,
// a number outside its field's range or with a fraction in an integer field, a malformed date.
class PelmSuiteDecodingError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A record that cannot be written: a floating-point field holding an infinity or not-a-number.
class PelmSuiteEncodingError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// ISO 8601 internet date-time in UTC with whole seconds and "Z" ("2025-03-01T09:30:00Z");
// fractions of a second are dropped (rounded down).
std::string encodeSuiteDate(PelmSuiteDate date);
// The same form, also with a numeric offset ("+01:00") in place of "Z"; absent otherwise.
std::optional<PelmSuiteDate> decodeSuiteDate(std::string_view text);
// The same instant with its fractions of a second dropped, as a round trip through a file gives.
PelmSuiteDate wholeSeconds(PelmSuiteDate date);

// Strict field access on one decoded object. "Required" throws PelmSuiteDecodingError when the
// key is missing or null; "optional" gives no value for a missing or null key; both throw when
// a present value has the wrong type.
class PelmSuiteJSONReader {
  public:
    // Throws when `json` is not an object.
    explicit PelmSuiteJSONReader(const PelmSuiteJSONObject& json);

    bool has(std::string_view key) const;  // present and not null

    std::string requiredString(std::string_view key) const;
    bool requiredBool(std::string_view key) const;
    std::int64_t requiredInt64(std::string_view key) const;
    std::int32_t requiredInt32(std::string_view key) const;
    double requiredDouble(std::string_view key) const;
    float requiredFloat(std::string_view key) const;
    PelmSuiteDate requiredDate(std::string_view key) const;
    std::vector<std::string> requiredStringArray(std::string_view key) const;
    std::vector<std::int32_t> requiredInt32Array(std::string_view key) const;
    const PelmSuiteJSONObject& requiredObject(std::string_view key) const;
    const PelmSuiteJSONObject& requiredArray(std::string_view key) const;

    std::optional<std::string> optionalString(std::string_view key) const;
    std::optional<bool> optionalBool(std::string_view key) const;
    std::optional<std::int64_t> optionalInt64(std::string_view key) const;
    std::optional<std::int32_t> optionalInt32(std::string_view key) const;
    std::optional<double> optionalDouble(std::string_view key) const;
    const PelmSuiteJSONObject* optionalObject(std::string_view key) const;

  private:
    const PelmSuiteJSONObject* value(std::string_view key) const;
    const PelmSuiteJSONObject& required(std::string_view key) const;

    const PelmSuiteJSONObject& json_;
};

// Converters for single values, with the same strictness; `what` names the value in the error.
std::string suiteJSONString(const PelmSuiteJSONObject& value, std::string_view what);
std::int64_t suiteJSONInt64(const PelmSuiteJSONObject& value, std::string_view what);
std::int32_t suiteJSONInt32(const PelmSuiteJSONObject& value, std::string_view what);
double suiteJSONDouble(const PelmSuiteJSONObject& value, std::string_view what);

// Throws PelmSuiteEncodingError for an infinity or not-a-number; gives the value otherwise.
double finiteForEncoding(double value, std::string_view what);

// A case of one of the suite's enumerations written as its raw text; `fromRawValue` is the
// enumeration's exact lookup. A value that is no string throws nlohmann's type_error, a text that
// names no case its other_error 501, which names `what` and the text.
template <class Json, class FromRawValue>
auto suiteCaseFromRawValue(const Json& json, FromRawValue fromRawValue, std::string_view what) {
    const std::string& raw = json.template get_ref<const std::string&>();
    if (const auto decoded = fromRawValue(raw)) {
        return *decoded;
    }
    throw Json::other_error::create(501, "unknown " + std::string(what) + " \"" + raw + "\"",
                                    &json);
}

// Parses a whole file's bytes; absent when they are not JSON.
std::optional<PelmSuiteJSONObject> parseSuiteJSON(std::string_view bytes);
// Compact text, keys in insertion order.
std::string dumpSuiteJSON(const PelmSuiteJSONObject& json);

}  // namespace pelm
