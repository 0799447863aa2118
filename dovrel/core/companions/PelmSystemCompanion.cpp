#include "dovrel/core/companions/PelmSystemCompanion.h"

#include "dovrel/core/models/DecodingError.h"
#include "dovrel/core/models/JsonFields.h"
#include "pelmkit/core/localization/PelmLocalization.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <utility>

namespace dovrel {

namespace {

struct AreaFacts {
    std::string_view raw;
    std::string_view titleEN;
    std::string_view titleTR;
};

constexpr std::array<AreaFacts, 5> kAreas = {{
    {"performance", "Performance & Power", "Performans & Güç"},
    {"diskAndFiles", "Disk & Files", "Disk & Dosyalar"},
    {"securityAndNetwork", "Security & Network", "Güvenlik & Ağ"},
    {"interfaceAndInput", "Interface & Input", "Arayüz & Giriş"},
    {"maintenance", "Maintenance & Updates", "Bakım & Güncelleme"},
}};

const AreaFacts& facts(PelmSystemCompanionArea area) {
    return kAreas.at(static_cast<std::size_t>(area));
}

bool isHexDigit(char character) {
    return (character >= '0' && character <= '9') || (character >= 'a' && character <= 'f') ||
           (character >= 'A' && character <= 'F');
}

// The characters an address may hold as written (RFC 3986): unreserved, reserved and escapes.
bool isURLCharacter(char character) {
    if ((character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
        (character >= '0' && character <= '9')) {
        return true;
    }
    constexpr std::string_view kAllowed = "-._~:/?#[]@!$&'()*+,;=";
    return kAllowed.find(character) != std::string_view::npos;
}

// An address with a scheme ("https:") and nothing that would need escaping first.
bool isWellFormedURL(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return false;
    }
    const std::string_view scheme = text.substr(0, colon);
    const auto isSchemeCharacter = [](char character) {
        return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
               (character >= '0' && character <= '9') || character == '+' || character == '-' ||
               character == '.';
    };
    const char first = scheme.front();
    if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z')) ||
        !std::all_of(scheme.begin(), scheme.end(), isSchemeCharacter)) {
        return false;
    }
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] == '%') {
            if (index + 2 >= text.size() || !isHexDigit(text[index + 1]) ||
                !isHexDigit(text[index + 2])) {
                return false;
            }
            index += 2;
        } else if (!isURLCharacter(text[index])) {
            return false;
        }
    }
    return true;
}

void combineHash(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

template <class Json>
void readArea(const Json& json, PelmSystemCompanionArea& area) {
    if (!json.is_string()) {
        throw DecodingError(DecodingError::Kind::typeMismatch,
                            "Expected a string for PelmSystemCompanionArea.");
    }
    const auto raw = json.template get<std::string>();
    const auto parsed = pelmSystemCompanionAreaFromRaw(raw);
    if (!parsed) {
        throw DecodingError(
            DecodingError::Kind::dataCorrupted,
            "Cannot initialize PelmSystemCompanionArea from invalid value \"" + raw + "\".");
    }
    area = *parsed;
}

template <class Json>
void writeCompanion(Json& json, const PelmSystemCompanion& companion) {
    Json categories = Json::array();
    for (TweakCategory category : companion.relatedCategories) {
        categories.push_back(std::string(rawValue(category)));
    }
    json = Json::object();
    json["id"] = companion.id;
    json["name"] = companion.name;
    json["bundleIdentifier"] = companion.bundleIdentifier;
    json["appFileName"] = companion.appFileName;
    json["symbolName"] = companion.symbolName;
    json["area"] = std::string(rawValue(companion.area));
    json["taglineEN"] = companion.taglineEN;
    json["taglineTR"] = companion.taglineTR;
    json["descriptionEN"] = companion.descriptionEN;
    json["descriptionTR"] = companion.descriptionTR;
    json["relatedCategories"] = std::move(categories);
    json["websiteURLString"] = companion.websiteURLString;
    json["accentKey"] = companion.accentKey;
}

template <class Json>
std::vector<TweakCategory> readCategories(const Json& object) {
    const Json& array = json_fields::requireMember(object, "relatedCategories");
    if (!array.is_array()) {
        throw json_fields::typeMismatch("relatedCategories", "an array");
    }
    std::vector<TweakCategory> categories;
    for (const Json& element : array) {
        categories.push_back(element.template get<TweakCategory>());
    }
    return categories;
}

template <class Json>
void readCompanion(const Json& json, PelmSystemCompanion& companion) {
    using json_fields::requireString;
    json_fields::requireObject(json, "PelmSystemCompanion");
    PelmSystemCompanion read;
    read.id = requireString(json, "id");
    read.name = requireString(json, "name");
    read.bundleIdentifier = requireString(json, "bundleIdentifier");
    read.appFileName = requireString(json, "appFileName");
    read.symbolName = requireString(json, "symbolName");
    readArea(json_fields::requireMember(json, "area"), read.area);
    read.taglineEN = requireString(json, "taglineEN");
    read.taglineTR = requireString(json, "taglineTR");
    read.descriptionEN = requireString(json, "descriptionEN");
    read.descriptionTR = requireString(json, "descriptionTR");
    read.relatedCategories = readCategories(json);
    read.websiteURLString = requireString(json, "websiteURLString");
    read.accentKey = requireString(json, "accentKey");
    companion = std::move(read);
}

}  // namespace

const std::array<PelmSystemCompanionArea, 5>& allPelmSystemCompanionAreas() {
    static constexpr std::array<PelmSystemCompanionArea, 5> cases = {
        PelmSystemCompanionArea::performance, PelmSystemCompanionArea::diskAndFiles,
        PelmSystemCompanionArea::securityAndNetwork, PelmSystemCompanionArea::interfaceAndInput,
        PelmSystemCompanionArea::maintenance};
    return cases;
}
std::string_view rawValue(PelmSystemCompanionArea area) {
    return facts(area).raw;
}
std::optional<PelmSystemCompanionArea> pelmSystemCompanionAreaFromRaw(std::string_view raw) {
    for (PelmSystemCompanionArea area : allPelmSystemCompanionAreas()) {
        if (facts(area).raw == raw) {
            return area;
        }
    }
    return std::nullopt;
}
std::string_view titleEN(PelmSystemCompanionArea area) {
    return facts(area).titleEN;
}
std::string_view titleTR(PelmSystemCompanionArea area) {
    return facts(area).titleTR;
}
std::string title(PelmSystemCompanionArea area) {
    return pelm::pelmText(titleEN(area), titleTR(area));
}

PelmSystemCompanion PelmSystemCompanion::make(std::string id, std::string name,
                                              std::string bundleIdentifier,
                                              std::optional<std::string> appFileName,
                                              std::string symbolName, PelmSystemCompanionArea area,
                                              std::string taglineEN, std::string taglineTR,
                                              std::string descriptionEN, std::string descriptionTR,
                                              std::vector<TweakCategory> relatedCategories,
                                              std::string websiteURLString, std::string accentKey) {
    std::string fileName = appFileName ? std::move(*appFileName) : name + ".app";
    return PelmSystemCompanion{.id = std::move(id),
                               .name = std::move(name),
                               .bundleIdentifier = std::move(bundleIdentifier),
                               .appFileName = std::move(fileName),
                               .symbolName = std::move(symbolName),
                               .area = area,
                               .taglineEN = std::move(taglineEN),
                               .taglineTR = std::move(taglineTR),
                               .descriptionEN = std::move(descriptionEN),
                               .descriptionTR = std::move(descriptionTR),
                               .relatedCategories = std::move(relatedCategories),
                               .websiteURLString = std::move(websiteURLString),
                               .accentKey = std::move(accentKey)};
}

std::string PelmSystemCompanion::websiteURL() const {
    if (isWellFormedURL(websiteURLString)) {
        return websiteURLString;
    }
    return std::string(kMakerWebsiteURLString);
}

std::string PelmSystemCompanion::tagline() const {
    return pelm::pelmText(taglineEN, taglineTR);
}

std::string PelmSystemCompanion::description() const {
    return pelm::pelmText(descriptionEN, descriptionTR);
}

std::size_t PelmSystemCompanion::hash() const {
    const std::hash<std::string> text;
    std::size_t seed = 0;
    for (const std::string* field :
         {&id, &name, &bundleIdentifier, &appFileName, &symbolName, &taglineEN, &taglineTR,
          &descriptionEN, &descriptionTR, &websiteURLString, &accentKey}) {
        combineHash(seed, text(*field));
    }
    combineHash(seed, static_cast<std::size_t>(area));
    for (TweakCategory category : relatedCategories) {
        combineHash(seed, static_cast<std::size_t>(category));
    }
    return seed;
}

void to_json(nlohmann::json& json, PelmSystemCompanionArea area) {
    json = std::string(rawValue(area));
}
void from_json(const nlohmann::json& json, PelmSystemCompanionArea& area) {
    readArea(json, area);
}
void to_json(nlohmann::json& json, const PelmSystemCompanion& companion) {
    writeCompanion(json, companion);
}
void from_json(const nlohmann::json& json, PelmSystemCompanion& companion) {
    readCompanion(json, companion);
}
void to_json(nlohmann::ordered_json& json, PelmSystemCompanionArea area) {
    json = std::string(rawValue(area));
}
void from_json(const nlohmann::ordered_json& json, PelmSystemCompanionArea& area) {
    readArea(json, area);
}
void to_json(nlohmann::ordered_json& json, const PelmSystemCompanion& companion) {
    writeCompanion(json, companion);
}
void from_json(const nlohmann::ordered_json& json, PelmSystemCompanion& companion) {
    readCompanion(json, companion);
}

}  // namespace dovrel
