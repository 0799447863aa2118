#include "dovrel/core/wifiqr/WiFiQRConfiguration.h"

#include "dovrel/core/models/DecodingError.h"

#include <nlohmann/json.hpp>

#include <cstddef>

namespace dovrel {

namespace {

struct SecurityFacts {
    std::string_view raw;
    std::string_view labelEN;
    std::string_view labelTR;
};

constexpr std::array<SecurityFacts, 3> kSecurityTypes = {{
    {"WPA", "WPA / WPA2 / WPA3", "WPA / WPA2 / WPA3"},
    {"WEP", "WEP (Legacy)", "WEP (Eski)"},
    {"nopass", "Open (No Password)", "Açık Ağ (Şifresiz)"},
}};

const SecurityFacts& facts(WiFiSecurityType type) {
    return kSecurityTypes.at(static_cast<std::size_t>(type));
}

}  // namespace

const std::array<WiFiSecurityType, 3>& allWiFiSecurityTypes() {
    static const std::array<WiFiSecurityType, 3> cases{WiFiSecurityType::wpa, WiFiSecurityType::wep,
                                                       WiFiSecurityType::nopass};
    return cases;
}

std::string_view rawValue(WiFiSecurityType type) {
    return facts(type).raw;
}

std::optional<WiFiSecurityType> wifiSecurityTypeFromRaw(std::string_view raw) {
    for (const WiFiSecurityType type : allWiFiSecurityTypes()) {
        if (rawValue(type) == raw) {
            return type;
        }
    }
    return std::nullopt;
}

std::string_view labelEN(WiFiSecurityType type) {
    return facts(type).labelEN;
}

std::string_view labelTR(WiFiSecurityType type) {
    return facts(type).labelTR;
}

void to_json(nlohmann::json& json, WiFiSecurityType type) {
    json = std::string(rawValue(type));
}

void from_json(const nlohmann::json& json, WiFiSecurityType& type) {
    if (!json.is_string()) {
        throw DecodingError(DecodingError::Kind::typeMismatch,
                            "Expected a string for WiFiSecurityType.");
    }
    const auto& raw = json.get_ref<const std::string&>();
    const auto parsed = wifiSecurityTypeFromRaw(raw);
    if (!parsed) {
        throw DecodingError(
            DecodingError::Kind::dataCorrupted,
            "Cannot initialize WiFiSecurityType from invalid value \"" + raw + "\".");
    }
    type = *parsed;
}

}  // namespace dovrel
