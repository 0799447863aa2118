/*
 * Defines the companion model and the text tables for its five areas. It also gives the model a
 * JSON form, an address check with a fallback, and a hash. Area names, English titles and Turkish
 * titles come from one table. Lookups go both ways through the shared pelm helpers. Companions are
 * written to and read from JSON with the same thirteen keys. Reading fills a local copy first and
 * assigns only at the end. Explicit instantiations at the bottom provide the JSON functions for
 * the two nlohmann value types.
 */
#include "dovrel/core/companions/PelmSystemCompanion.h"

#include "dovrel/core/models/JsonFields.h"
#include "pelmkit/core/localization/PelmLocalization.h"
#include "pelmkit/core/text/PelmRawValueTable.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <utility>

namespace dovrel {

namespace {

// One row per area: the raw name used as id and JSON value, and the title in each interface
// language.
struct AreaFacts {
    std::string_view raw;
    std::string_view titleEN;
    std::string_view titleTR;
};

// Rows follow the enum's declaration order, one per case. A new area needs a row here, and the
// array size raised to match.
constexpr std::array<AreaFacts, 5> kAreas = {{
    {"performance", "Performance & Power", "Performans & Güç"},
    {"diskAndFiles", "Disk & Files", "Disk & Dosyalar"},
    {"securityAndNetwork", "Security & Network", "Güvenlik & Ağ"},
    {"interfaceAndInput", "Interface & Input", "Arayüz & Giriş"},
    {"maintenance", "Maintenance & Updates", "Bakım & Güncelleme"},
}};

const AreaFacts& facts(PelmSystemCompanionArea area) {
    return pelm::rowOf(kAreas, area);
}

// Accepts ASCII hex digits in either case, as percent escapes allow.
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
    // The scheme ends at the first colon. Text without a colon, or starting with one (":x"), has
    // no scheme and is rejected.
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
    // A scheme must begin with a letter and then hold only letters, digits, '+', '-' or '.'. So
    // "https" passes, while "1ab" or "ht tp" fails. The colon check above guarantees the scheme is
    // not empty.
    const char first = scheme.front();
    if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z')) ||
        !std::all_of(scheme.begin(), scheme.end(), isSchemeCharacter)) {
        return false;
    }
    // Every character is scanned, scheme included. A '%' must be followed by two hex digits, which
    // are then skipped. In "a:%20b", the '%' at index 2 checks '2' and '0' and jumps to 'b'. A
    // trailing "%2" fails because index + 2 reaches the size. Spaces and non-ASCII bytes fail the
    // character check.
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

// Hash-combine mix with the 64-bit golden-ratio constant and shifted seed. Each step depends on
// the previous seed, so the order of combined values changes the result.
void combineHash(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

template <class Json>
std::vector<TweakCategory> readCategories(const Json& object) {
    // Requires relatedCategories to be an array and converts each element with TweakCategory's own
    // JSON reader, keeping the array order.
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
    // Fields go into a local value and are moved into the target only after all of them parse. A
    // throw on any field leaves the caller's companion untouched.
    PelmSystemCompanion read;
    read.id = requireString(json, "id");
    read.name = requireString(json, "name");
    read.bundleIdentifier = requireString(json, "bundleIdentifier");
    read.appFileName = requireString(json, "appFileName");
    read.symbolName = requireString(json, "symbolName");
    read.area = json_fields::requireMember(json, "area").template get<PelmSystemCompanionArea>();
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

// Built once at compile time as a function-local constant, so callers may keep the returned
// reference.
const std::array<PelmSystemCompanionArea, 5>& allPelmSystemCompanionAreas() {
    static constexpr auto cases = pelm::allCasesOf<PelmSystemCompanionArea, 5>();
    return cases;
}
std::string_view rawValue(PelmSystemCompanionArea area) {
    return facts(area).raw;
}
std::optional<PelmSystemCompanionArea> pelmSystemCompanionAreaFromRaw(std::string_view raw) {
    return pelm::caseForRaw<PelmSystemCompanionArea>(kAreas, raw, &AreaFacts::raw);
}
std::string_view titleEN(PelmSystemCompanionArea area) {
    return facts(area).titleEN;
}
std::string_view titleTR(PelmSystemCompanionArea area) {
    return facts(area).titleTR;
}
// Picks between the English and Turkish titles by the current interface language.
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
    // Built before name is moved into the result below. With no file name given, "Vimbrel" becomes
    // "Vimbrel.app". A given file name is used as is, even an empty one.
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

// Hashes all thirteen fields, the same set the defaulted equality compares, so equal companions
// hash equal. Strings go in a fixed order, then the area, then each category in list order.
// Reordering the categories changes the hash, just as it breaks equality.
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

// Writes the area as its raw name, such as "diskAndFiles".
template <pelm::PelmJSONValue Json>
void to_json(Json& json, PelmSystemCompanionArea area) {
    json = rawValue(area);
}

template <pelm::PelmJSONValue Json>
void from_json(const Json& json, PelmSystemCompanionArea& area) {
    // Parses the text with the exact, case-sensitive raw lookup. The type name is passed on for
    // the error that is raised when the text matches no area.
    area = json_fields::caseFromRawText(json, pelmSystemCompanionAreaFromRaw,
                                        "PelmSystemCompanionArea");
}

template <pelm::PelmJSONValue Json>
void to_json(Json& json, const PelmSystemCompanion& companion) {
    // Categories are written as their raw values in list order. This is the form readCategories
    // reads back.
    Json categories = Json::array();
    for (TweakCategory category : companion.relatedCategories) {
        categories.push_back(std::string(rawValue(category)));
    }
    // Replaces whatever the target held with a fresh object, so no stale keys survive. The keys
    // match the ones readCompanion requires.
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

template <pelm::PelmJSONValue Json>
void from_json(const Json& json, PelmSystemCompanion& companion) {
    readCompanion(json, companion);
}

// The templates are defined only in this file, so these eight instantiations are the only JSON
// types that link: nlohmann::json and ordered_json, each way, for area and companion.
template void to_json(nlohmann::json&, PelmSystemCompanionArea);
template void to_json(nlohmann::ordered_json&, PelmSystemCompanionArea);
template void from_json(const nlohmann::json&, PelmSystemCompanionArea&);
template void from_json(const nlohmann::ordered_json&, PelmSystemCompanionArea&);
template void to_json(nlohmann::json&, const PelmSystemCompanion&);
template void to_json(nlohmann::ordered_json&, const PelmSystemCompanion&);
template void from_json(const nlohmann::json&, PelmSystemCompanion&);
template void from_json(const nlohmann::ordered_json&, PelmSystemCompanion&);

}  // namespace dovrel
