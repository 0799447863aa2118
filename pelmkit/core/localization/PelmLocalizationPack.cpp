/*
 * Turns parsed JSON into language packs and back. fromJSON reads six known keys through
 * presentValue, so a missing key and a JSON null both leave a field at its default. A key holding
 * the wrong type throws PelmLocalizationPackError naming that key. flatFromJSON instead accepts a
 * plain object of strings. parse wraps JSON parse errors in the same error type.
 */
#include "pelmkit/core/localization/PelmLocalizationPack.h"

#include "pelmkit/core/text/PelmOutsideJSON.h"

#include <nlohmann/json.hpp>

namespace pelm {
namespace {

// Builds a message from the key and the expected type, for example "isRTL" with "a boolean".
[[noreturn]] void failDecoding(std::string_view key, std::string_view expected) {
    throw PelmLocalizationPackError("language pack key \"" + std::string(key) +
                                    "\" does not hold " + std::string(expected));
}

// The value under `key`, or null when it is missing or null.
const nlohmann::json* presentValue(const nlohmann::json& object, std::string_view key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return nullptr;
    }
    return &*found;
}

// A missing or null key gives an empty string. Any other non-string value, even a number, fails
// the whole pack.
std::string readText(const nlohmann::json& object, std::string_view key) {
    const nlohmann::json* value = presentValue(object, key);
    if (value == nullptr) {
        return {};
    }
    if (!value->is_string()) {
        failDecoding(key, "a string");
    }
    return value->get<std::string>();
}

// All or nothing: one non-string value, as in {"a":"x","b":1}, rejects the object. An empty object
// {} yields an empty map rather than nothing.
std::optional<PelmLocalizationPack::TextMap> stringValues(const nlohmann::json& object) {
    if (!object.is_object()) {
        return std::nullopt;
    }
    PelmLocalizationPack::TextMap texts;
    for (const auto& [key, value] : object.items()) {
        if (!value.is_string()) {
            return std::nullopt;
        }
        texts.emplace(key, value.get<std::string>());
    }
    return texts;
}

// Unlike flatFromJSON, a value that is not an object of strings throws here instead of returning
// nothing.
PelmLocalizationPack::TextMap readTextMap(const nlohmann::json& object, std::string_view key) {
    const nlohmann::json* value = presentValue(object, key);
    if (value == nullptr) {
        return {};
    }
    std::optional<PelmLocalizationPack::TextMap> texts = stringValues(*value);
    if (!texts) {
        failDecoding(key, "an object of strings");
    }
    return *std::move(texts);
}

}  // namespace

PelmLocalizationPack PelmLocalizationPack::fromJSON(const nlohmann::json& json) {
    if (!json.is_object()) {
        throw PelmLocalizationPackError("a language pack is a JSON object");
    }
    PelmLocalizationPack pack;
    pack.code = readText(json, "code");
    pack.nativeName = readText(json, "nativeName");
    pack.englishName = readText(json, "englishName");
    if (const nlohmann::json* isRTL = presentValue(json, "isRTL")) {
        if (!isRTL->is_boolean()) {
            failDecoding("isRTL", "a boolean");
        }
        pack.isRTL = isRTL->get<bool>();
    }
    pack.strings = readTextMap(json, "strings");
    pack.templates = readTextMap(json, "templates");
    return pack;
}

std::optional<PelmLocalizationPack::TextMap> PelmLocalizationPack::flatFromJSON(
    const nlohmann::json& json) {
    return stringValues(json);
}

nlohmann::json PelmLocalizationPack::parse(std::string_view content) {
    try {
        return parseOutsideJSONOrThrow(content);
    } catch (const nlohmann::json::exception& error) {
        // Only the JSON library's exceptions are converted; its message follows the fixed prefix.
        throw PelmLocalizationPackError(std::string("language pack is not JSON: ") + error.what());
    }
}

void to_json(nlohmann::json& json, const PelmLocalizationPack& pack) {
    json = nlohmann::json{
        {"code", pack.code},   {"nativeName", pack.nativeName}, {"englishName", pack.englishName},
        {"isRTL", pack.isRTL}, {"strings", pack.strings},       {"templates", pack.templates}};
}

void from_json(const nlohmann::json& json, PelmLocalizationPack& pack) {
    // Overwrites the whole pack, and any error from fromJSON propagates.
    pack = PelmLocalizationPack::fromJSON(json);
}

}  // namespace pelm
