/*
 * Maps each Wi-Fi security type to its raw text and its English and Turkish labels through one
 * three-row table. The type is written to JSON as that raw text, so from_json reads back the same
 * case.
 */
#include "dovrel/core/wifiqr/WiFiQRConfiguration.h"

#include "dovrel/core/models/JsonFields.h"
#include "pelmkit/core/text/PelmRawValueTable.h"

#include <nlohmann/json.hpp>

namespace dovrel {

namespace {

struct SecurityFacts {
    std::string_view raw;
    std::string_view labelEN;
    std::string_view labelTR;
};

// The rows are listed in the enum's order wpa, wep, nopass; the WPA label is the same in both
// languages.
constexpr std::array<SecurityFacts, 3> kSecurityTypes = {{
    {"WPA", "WPA / WPA2 / WPA3", "WPA / WPA2 / WPA3"},
    {"WEP", "WEP (Legacy)", "WEP (Eski)"},
    {"nopass", "Open (No Password)", "Açık Ağ (Şifresiz)"},
}};

const SecurityFacts& facts(WiFiSecurityType type) {
    return pelm::rowOf(kSecurityTypes, type);
}

}  // namespace

const std::array<WiFiSecurityType, 3>& allWiFiSecurityTypes() {
    static constexpr auto cases = pelm::allCasesOf<WiFiSecurityType, 3>();
    return cases;
}

std::string_view rawValue(WiFiSecurityType type) {
    return facts(type).raw;
}

// Matches the raw column exactly: "WEP" gives wep, while "wep" gives nothing.
std::optional<WiFiSecurityType> wifiSecurityTypeFromRaw(std::string_view raw) {
    return pelm::caseForRaw<WiFiSecurityType>(kSecurityTypes, raw, &SecurityFacts::raw);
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
    // Decoding goes through the same exact match as wifiSecurityTypeFromRaw, with
    // "WiFiSecurityType" naming the type in its failure.
    type = json_fields::caseFromRawText(json, wifiSecurityTypeFromRaw, "WiFiSecurityType");
}

}  // namespace dovrel
