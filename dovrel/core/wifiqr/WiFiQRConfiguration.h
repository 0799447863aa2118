#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace dovrel {

// The security kind of a Wi-Fi network as the joining text names it. The raw value ("WPA",
// "WEP", "nopass") is also the id and the JSON form.
enum class WiFiSecurityType { wpa, wep, nopass };

const std::array<WiFiSecurityType, 3>& allWiFiSecurityTypes();
std::string_view rawValue(WiFiSecurityType type);
// Exact, letter case included: "wpa" is no security type.
std::optional<WiFiSecurityType> wifiSecurityTypeFromRaw(std::string_view raw);
std::string_view labelEN(WiFiSecurityType type);
std::string_view labelTR(WiFiSecurityType type);

void to_json(nlohmann::json& json, WiFiSecurityType type);
void from_json(const nlohmann::json& json, WiFiSecurityType& type);

// The form of the Wi-Fi sharing tool.
struct WiFiQRConfiguration {
    std::string ssid;
    std::string password;  // ignored for `nopass`
    WiFiSecurityType security = WiFiSecurityType::wpa;
    bool isHidden = false;

    friend bool operator==(const WiFiQRConfiguration&, const WiFiQRConfiguration&) = default;
};

}  // namespace dovrel
