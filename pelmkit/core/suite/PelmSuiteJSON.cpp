/*
 * Implements the suite's date text and strict field access on nlohmann's ordered_json. Dates are
 * written by splitting a time point into whole days and the seconds within that day. They are read
 * by a fixed-position parser that checks every digit and separator before building the instant and
 * applying any offset. The reader keeps a reference to one object and routes each typed getter
 * through value and required, so missing and null keys are handled alike everywhere. The free
 * converters do the type and range checks and serve both single values and array elements, and
 * their failures go through fail.
 */
#include "pelmkit/core/suite/PelmSuiteJSON.h"

#include "pelmkit/core/text/PelmOutsideJSON.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>

namespace pelm {
namespace {

using namespace std::chrono;

// Declared noreturn so that callers such as integerValue may end on a call to fail without a
// return statement.
[[noreturn]] void fail(std::string_view what, std::string_view problem) {
    throw PelmSuiteDecodingError(std::string(what) + ": " + std::string(problem));
}

// Reads exactly count decimal digits starting at offset. It gives false when the text is too short
// or a character is not a digit, and value may then be partly written. E.g. offset 5, count 2 on
// "2025-03-01T…" gives 3.
bool readDigits(std::string_view text, std::size_t offset, std::size_t count, int& value) {
    if (offset + count > text.size()) {
        return false;
    }
    value = 0;
    for (std::size_t index = offset; index < offset + count; ++index) {
        const char digit = text[index];
        if (digit < '0' || digit > '9') {
            return false;
        }
        value = value * 10 + (digit - '0');
    }
    return true;
}

bool expectCharacter(std::string_view text, std::size_t offset, char expected) {
    return offset < text.size() && text[offset] == expected;
}

// Whole numbers only: integers of the JSON text, or floating-point numbers without a fraction.
std::int64_t integerValue(const PelmSuiteJSONObject& value, std::string_view what,
                          std::int64_t minimum, std::int64_t maximum) {
    // nlohmann stores non-negative integers as unsigned. They are compared as uint64 against
    // maximum so that a value above INT64_MAX is refused before the cast, and no minimum check is
    // needed for a number that cannot be negative.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(maximum)) {
            fail(what, "number out of range");
        }
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < minimum || number > maximum) {
            fail(what, "number out of range");
        }
        return number;
    }
    // E.g. 3.0 gives 3, 3.5 fails the trunc test, and 1e19 fails as it is at least 2^63.
    // Converting INT64_MAX to double rounds it up to 2^63, so the test against maximum alone would
    // let 2^63 through.
    if (value.is_number_float()) {
        const auto number = value.get<double>();
        // 2^63 is the first double above the int64 range.
        if (!std::isfinite(number) || std::trunc(number) != number ||
            number < static_cast<double>(minimum) || number >= 9223372036854775808.0 ||
            number > static_cast<double>(maximum)) {
            fail(what, "number does not fit an integer field");
        }
        return static_cast<std::int64_t>(number);
    }
    // Strings, Booleans, null, arrays and objects all end here.
    fail(what, "expected a number");
}

}  // namespace

// floor, rather than truncation toward zero, keeps instants before 1970 on the right second. The
// days are taken from the floored seconds, so seconds - days always lies within one day. E.g.
// 09:30:00.7 on 1 March 2025 gives "2025-03-01T09:30:00Z".
std::string encodeSuiteDate(PelmSuiteDate date) {
    const auto seconds = floor<std::chrono::seconds>(date);
    const auto days = floor<std::chrono::days>(seconds);
    const year_month_day calendar{days};
    const hh_mm_ss<std::chrono::seconds> time{seconds - days};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", int(calendar.year()),
                  unsigned(calendar.month()), unsigned(calendar.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

// Positions are fixed: 19 characters of date and time, then exactly "Z" or a six-character offset.
// Anything else, fractional seconds included, is refused.
std::optional<PelmSuiteDate> decodeSuiteDate(std::string_view text) {
    int yearValue = 0, monthValue = 0, dayValue = 0, hour = 0, minute = 0, second = 0;
    if (!readDigits(text, 0, 4, yearValue) || !expectCharacter(text, 4, '-') ||
        !readDigits(text, 5, 2, monthValue) || !expectCharacter(text, 7, '-') ||
        !readDigits(text, 8, 2, dayValue) || !expectCharacter(text, 10, 'T') ||
        !readDigits(text, 11, 2, hour) || !expectCharacter(text, 13, ':') ||
        !readDigits(text, 14, 2, minute) || !expectCharacter(text, 16, ':') ||
        !readDigits(text, 17, 2, second)) {
        return std::nullopt;
    }
    int offsetMinutes = 0;
    // The digit read at offset 17 has already proved at least 19 characters, so substr(19) cannot
    // throw.
    const std::string_view zone = text.substr(19);
    if (zone == "Z") {
        offsetMinutes = 0;
    } else if (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && zone[3] == ':') {
        int offsetHours = 0, offsetRest = 0;
        if (!readDigits(zone, 1, 2, offsetHours) || !readDigits(zone, 4, 2, offsetRest) ||
            offsetHours > 23 || offsetRest > 59) {
            return std::nullopt;
        }
        // E.g. "-05:30" gives -330.
        offsetMinutes = (offsetHours * 60 + offsetRest) * (zone[0] == '-' ? -1 : 1);
    } else {
        return std::nullopt;
    }
    const year_month_day calendar{year{yearValue}, month{static_cast<unsigned>(monthValue)},
                                  day{static_cast<unsigned>(dayValue)}};
    // calendar.ok() rejects dates such as 30 February, and a leap second written as 60 is refused.
    if (!calendar.ok() || hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    // The wall-clock time is first read as if it were UTC, and subtracting the offset then gives
    // UTC. E.g. 10:30 with +01:00 becomes 09:30Z.
    const sys_seconds local = sys_days{calendar} + hours{hour} + minutes{minute} + seconds{second};
    return PelmSuiteDate(local - minutes{offsetMinutes});
}

PelmSuiteDate wholeSeconds(PelmSuiteDate date) {
    return PelmSuiteDate(floor<seconds>(date));
}

// Only a reference is kept, so the object must outlive the reader and every pointer or reference
// it hands out.
PelmSuiteJSONReader::PelmSuiteJSONReader(const PelmSuiteJSONObject& json) : json_(json) {
    if (!json_.is_object()) {
        fail("record", "expected a JSON object");
    }
}

// Null is treated as absent here. That is what makes each optional getter give nothing for null
// and each required getter fail for it.
const PelmSuiteJSONObject* PelmSuiteJSONReader::value(std::string_view key) const {
    const auto found = json_.find(std::string(key));
    if (found == json_.end() || found->is_null()) {
        return nullptr;
    }
    return &*found;
}

const PelmSuiteJSONObject& PelmSuiteJSONReader::required(std::string_view key) const {
    const PelmSuiteJSONObject* found = value(key);
    if (found == nullptr) {
        fail(key, "required key is missing or null");
    }
    return *found;
}

bool PelmSuiteJSONReader::has(std::string_view key) const {
    return value(key) != nullptr;
}

std::string PelmSuiteJSONReader::requiredString(std::string_view key) const {
    return suiteJSONString(required(key), key);
}

bool PelmSuiteJSONReader::requiredBool(std::string_view key) const {
    const PelmSuiteJSONObject& found = required(key);
    if (!found.is_boolean()) {
        fail(key, "expected a Boolean");
    }
    return found.get<bool>();
}

std::int64_t PelmSuiteJSONReader::requiredInt64(std::string_view key) const {
    return suiteJSONInt64(required(key), key);
}

std::int32_t PelmSuiteJSONReader::requiredInt32(std::string_view key) const {
    return suiteJSONInt32(required(key), key);
}

double PelmSuiteJSONReader::requiredDouble(std::string_view key) const {
    return suiteJSONDouble(required(key), key);
}

// Only the magnitude is checked. E.g. 1e39 fails, while a value inside the float range is rounded
// to the nearest float by the cast.
float PelmSuiteJSONReader::requiredFloat(std::string_view key) const {
    const double number = suiteJSONDouble(required(key), key);
    if (std::fabs(number) > static_cast<double>(FLT_MAX)) {
        fail(key, "number does not fit a 32-bit float");
    }
    return static_cast<float>(number);
}

PelmSuiteDate PelmSuiteJSONReader::requiredDate(std::string_view key) const {
    const std::optional<PelmSuiteDate> date = decodeSuiteDate(requiredString(key));
    if (!date) {
        fail(key, "expected an ISO 8601 date");
    }
    return *date;
}

// An element of the wrong type fails under the array's key, with no index.
std::vector<std::string> PelmSuiteJSONReader::requiredStringArray(std::string_view key) const {
    std::vector<std::string> strings;
    for (const PelmSuiteJSONObject& element : requiredArray(key)) {
        strings.push_back(suiteJSONString(element, key));
    }
    return strings;
}

std::vector<std::int32_t> PelmSuiteJSONReader::requiredInt32Array(std::string_view key) const {
    std::vector<std::int32_t> numbers;
    for (const PelmSuiteJSONObject& element : requiredArray(key)) {
        numbers.push_back(suiteJSONInt32(element, key));
    }
    return numbers;
}

const PelmSuiteJSONObject& PelmSuiteJSONReader::requiredObject(std::string_view key) const {
    const PelmSuiteJSONObject& found = required(key);
    if (!found.is_object()) {
        fail(key, "expected an object");
    }
    return found;
}

const PelmSuiteJSONObject& PelmSuiteJSONReader::requiredArray(std::string_view key) const {
    const PelmSuiteJSONObject& found = required(key);
    if (!found.is_array()) {
        fail(key, "expected an array");
    }
    return found;
}

// has screens out missing and null keys first, so a present value of the wrong type still throws
// through the required getter.
std::optional<std::string> PelmSuiteJSONReader::optionalString(std::string_view key) const {
    return has(key) ? std::optional(requiredString(key)) : std::nullopt;
}

std::optional<bool> PelmSuiteJSONReader::optionalBool(std::string_view key) const {
    return has(key) ? std::optional(requiredBool(key)) : std::nullopt;
}

std::optional<std::int64_t> PelmSuiteJSONReader::optionalInt64(std::string_view key) const {
    return has(key) ? std::optional(requiredInt64(key)) : std::nullopt;
}

std::optional<std::int32_t> PelmSuiteJSONReader::optionalInt32(std::string_view key) const {
    return has(key) ? std::optional(requiredInt32(key)) : std::nullopt;
}

std::optional<double> PelmSuiteJSONReader::optionalDouble(std::string_view key) const {
    return has(key) ? std::optional(requiredDouble(key)) : std::nullopt;
}

// The pointer refers into the reader's object and is valid as long as that object is.
const PelmSuiteJSONObject* PelmSuiteJSONReader::optionalObject(std::string_view key) const {
    return has(key) ? &requiredObject(key) : nullptr;
}

std::string suiteJSONString(const PelmSuiteJSONObject& value, std::string_view what) {
    if (!value.is_string()) {
        fail(what, "expected a string");
    }
    return value.get<std::string>();
}

std::int64_t suiteJSONInt64(const PelmSuiteJSONObject& value, std::string_view what) {
    return integerValue(value, what, std::numeric_limits<std::int64_t>::min(),
                        std::numeric_limits<std::int64_t>::max());
}

std::int32_t suiteJSONInt32(const PelmSuiteJSONObject& value, std::string_view what) {
    // The narrowing cast is exact because integerValue has already kept the value within the int32
    // range.
    return static_cast<std::int32_t>(integerValue(value, what,
                                                  std::numeric_limits<std::int32_t>::min(),
                                                  std::numeric_limits<std::int32_t>::max()));
}

// Any numeric kind is accepted; integers beyond 2^53 may lose precision when converted to double.
double suiteJSONDouble(const PelmSuiteJSONObject& value, std::string_view what) {
    if (!value.is_number()) {
        fail(what, "expected a number");
    }
    return value.get<double>();
}

double finiteForEncoding(double value, std::string_view what) {
    if (!std::isfinite(value)) {
        throw PelmSuiteEncodingError(std::string(what) + ": infinity or not-a-number");
    }
    return value;
}

std::optional<PelmSuiteJSONObject> parseSuiteJSON(std::string_view bytes) {
    // A discarded value from parseOutsideJSON is taken to mean the bytes are not JSON.
    PelmSuiteJSONObject parsed = parseOutsideJSON<PelmSuiteJSONObject>(bytes);
    if (parsed.is_discarded()) {
        return std::nullopt;
    }
    return parsed;
}

std::string dumpSuiteJSON(const PelmSuiteJSONObject& json) {
    // An indent of -1 gives a single line, and ensure_ascii false leaves non-ASCII text unescaped.
    // replace puts U+FFFD in place of ill-formed UTF-8 in strings instead of throwing.
    return json.dump(-1, ' ', false, PelmSuiteJSONObject::error_handler_t::replace);
}

}  // namespace pelm
