#include "dovrel/core/store/TweakStoreCoding.h"

#include "dovrel/core/models/DecodingError.h"
#include "dovrel/core/models/JsonFields.h"
#include "pelmkit/core/text/PelmOutsideJSON.h"
#include "pelmkit/core/text/PelmTerminalText.h"

#include <cmath>
#include <cstdint>

namespace dovrel::TweakStoreCoding {

namespace {

void checkDateForm(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) {
        return;
    }
    const auto member = object.find(key);
    if (member != object.end() && member->is_string() &&
        !isStoreDateText(member->get_ref<const std::string&>())) {
        throw DecodingError(
            DecodingError::Kind::dataCorrupted,
            "Expected date string to be ISO8601-formatted for key \"" + std::string(key) + "\".");
    }
}

}  // namespace

// What Dovrel writes may be shown by a terminal, an editor or a script that reads it line by
// line: names and values from outside keep their control and bidirectional characters escaped.
std::string encode(const nlohmann::json& document) {
    return pelm::terminal::jsonWithSteeringEscaped(
        document.dump(2, ' ', false, nlohmann::json::error_handler_t::strict));
}

std::string encodeCompact(const nlohmann::json& document) {
    return pelm::terminal::jsonWithSteeringEscaped(
        document.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict));
}

nlohmann::json parse(std::string_view bytes) {
    return pelm::parseOutsideJSONOrThrow(bytes);
}

bool isStoreDateText(std::string_view text) {
    // Writing the parsed date back gives the same text only for the whole-second UTC form.
    const std::optional<Timestamp> date = parseIso8601(text);
    return date && iso8601Text(*date) == text;
}

TweakChangeRecord decodeChangeRecord(const nlohmann::json& json) {
    checkDateForm(json, "timestamp");
    return json.get<TweakChangeRecord>();
}

TweakSnapshot decodeSnapshot(const nlohmann::json& json) {
    checkDateForm(json, "createdAt");
    return json.get<TweakSnapshot>();
}

Timestamp requireStoreDate(const nlohmann::json& object, const char* key) {
    checkDateForm(object, key);
    return json_fields::requireDate(object, key);
}

std::int64_t requireInteger(const nlohmann::json& object, const char* key) {
    const nlohmann::json& member = json_fields::requireMember(object, key);
    if (member.is_number_integer()) {
        if (member.is_number_unsigned() &&
            member.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
            throw json_fields::typeMismatch(key, "a 64-bit integer");
        }
        return member.get<std::int64_t>();
    }
    if (member.is_number_float()) {
        const double number = member.get<double>();
        // 2^63 itself is out of range; every double below it converts exactly.
        if (std::trunc(number) == number && number >= -9223372036854775808.0 &&
            number < 9223372036854775808.0) {
            return static_cast<std::int64_t>(number);
        }
    }
    throw json_fields::typeMismatch(key, "an integer");
}

bool isDecodingFailure(const std::exception& error) {
    return dynamic_cast<const DecodingError*>(&error) != nullptr ||
           dynamic_cast<const nlohmann::json::exception*>(&error) != nullptr;
}

std::string describeDecodingFailure(const std::exception& error) {
    if (const auto* parseError = dynamic_cast<const nlohmann::json::parse_error*>(&error)) {
        return "The data is not valid JSON (at byte " + std::to_string(parseError->byte) + ").";
    }
    std::string text = error.what();
    // The JSON library starts its messages with a tag such as "[json.exception.type_error.302] ".
    if (text.rfind("[json.exception.", 0) == 0) {
        if (const std::size_t end = text.find("] "); end != std::string::npos) {
            text.erase(0, end + 2);
        }
    }
    return text;
}

}  // namespace dovrel::TweakStoreCoding
