/*
 * Reads and writes TweakProfile records and their tier as JSON, and builds profiles in code with a
 * fallback for the short labels. Decoding goes readProfile → readStringList and readValueMap, each
 * member read through the json_fields helpers. Encoding builds a fresh object and assigns it
 * whole. The tier travels as text through one table that both directions share. The templates are
 * instantiated at the end for nlohmann::json and nlohmann::ordered_json only.
 */
#include "dovrel/core/models/TweakProfile.h"

#include "dovrel/core/models/JsonFields.h"
#include "pelmkit/core/text/PelmRawValueTable.h"

#include <nlohmann/json.hpp>

#include <array>
#include <utility>

namespace dovrel {

namespace {

// The raw texts of the three tiers, spelled as the enum's cases and listed in their declaration
// order; rawValue and tweakProfileTierFromRaw both read this one table, so a new tier needs a row
// here too.
constexpr std::array<std::string_view, 3> kTierRawValues = {"quickMode", "workflow", "custom"};

template <class Json>
TweakProfile::Values readValueMap(const Json& object, const char* key) {
    // The member must exist and be an object; each of its members becomes one entry keyed by tweak
    // id, and an empty object gives an empty map.
    const Json& member = json_fields::requireMember(object, key);
    if (!member.is_object()) {
        throw json_fields::typeMismatch(key, "an object");
    }
    TweakProfile::Values values;
    for (auto entry = member.begin(); entry != member.end(); ++entry) {
        // The value's own error names only its field ("boolValue"), which every entry has.
        try {
            values.emplace(entry.key(), entry.value().template get<TweakValue>());
        } catch (const DecodingError& error) {
            // Rethrown with the same kind but a message that names the entry and the map, e.g.
            // Entry "x" of "values": followed by the original text, so the failing tweak can be
            // found.
            throw DecodingError(
                error.kind(), "Entry \"" + entry.key() + "\" of \"" + key + "\": " + error.what());
        }
    }
    return values;
}

template <class Json>
std::vector<std::string> readStringList(const Json& object, const char* key) {
    // Must be an array whose elements are all strings; the key is passed down so that an element's
    // error names the list.
    const Json& member = json_fields::requireMember(object, key);
    if (!member.is_array()) {
        throw json_fields::typeMismatch(key, "an array");
    }
    std::vector<std::string> list;
    list.reserve(member.size());
    for (const Json& element : member) {
        list.push_back(json_fields::stringOf(element, key));
    }
    return list;
}

template <class Json>
TweakProfile readProfile(const Json& json) {
    using namespace json_fields;
    // Every member except the two badges is required; members not named here are not read.
    requireObject(json, "a profile");
    TweakProfile profile;
    profile.id = requireString(json, "id");
    profile.nameEN = requireString(json, "nameEN");
    profile.nameTR = requireString(json, "nameTR");
    // Required here: the fallback to the names belongs to the initialiser only.
    profile.shortLabelEN = requireString(json, "shortLabelEN");
    profile.shortLabelTR = requireString(json, "shortLabelTR");
    profile.badgeEN = optionalString(json, "badgeEN");
    profile.badgeTR = optionalString(json, "badgeTR");
    profile.descriptionEN = requireString(json, "descriptionEN");
    profile.descriptionTR = requireString(json, "descriptionTR");
    profile.symbolName = requireString(json, "symbolName");
    // Decoded through from_json for TweakProfileTier below, which matches the raw text exactly and
    // case-sensitively.
    profile.tier = requireMember(json, "tier").template get<TweakProfileTier>();
    profile.aliases = readStringList(json, "aliases");
    profile.values = readValueMap(json, "values");
    return profile;
}

}  // namespace

std::string_view rawValue(TweakProfileTier tier) {
    return pelm::rowOf(kTierRawValues, tier);
}

std::optional<TweakProfileTier> tweakProfileTierFromRaw(std::string_view raw) {
    return pelm::caseForRaw<TweakProfileTier>(kTierRawValues, raw);
}

TweakProfile TweakProfile::make(std::string id, std::string nameEN, std::string nameTR,
                                std::optional<std::string> shortLabelEN,
                                std::optional<std::string> shortLabelTR,
                                std::optional<std::string> badgeEN,
                                std::optional<std::string> badgeTR, std::string descriptionEN,
                                std::string descriptionTR, std::string symbolName,
                                TweakProfileTier tier, std::vector<std::string> aliases,
                                Values values) {
    TweakProfile profile;
    // The fallbacks are taken before nameEN and nameTR are moved into the profile below; after
    // those moves they would copy moved-from strings.
    profile.shortLabelEN = shortLabelEN ? std::move(*shortLabelEN) : nameEN;
    profile.shortLabelTR = shortLabelTR ? std::move(*shortLabelTR) : nameTR;
    profile.id = std::move(id);
    profile.nameEN = std::move(nameEN);
    profile.nameTR = std::move(nameTR);
    profile.badgeEN = std::move(badgeEN);
    profile.badgeTR = std::move(badgeTR);
    profile.descriptionEN = std::move(descriptionEN);
    profile.descriptionTR = std::move(descriptionTR);
    profile.symbolName = std::move(symbolName);
    profile.tier = tier;
    profile.aliases = std::move(aliases);
    profile.values = std::move(values);
    return profile;
}

template <pelm::PelmJSONValue Json>
void to_json(Json& json, TweakProfileTier tier) {
    json = rawValue(tier);
}

template <pelm::PelmJSONValue Json>
void from_json(const Json& json, TweakProfileTier& tier) {
    tier = json_fields::caseFromRawText(json, tweakProfileTierFromRaw, "TweakProfileTier", "tier");
}

template <pelm::PelmJSONValue Json>
void to_json(Json& json, const TweakProfile& profile) {
    Json built = Json::object();
    built["id"] = profile.id;
    built["nameEN"] = profile.nameEN;
    built["nameTR"] = profile.nameTR;
    built["shortLabelEN"] = profile.shortLabelEN;
    built["shortLabelTR"] = profile.shortLabelTR;
    // Badges are written only when present, matching optionalString on the reading side.
    if (profile.badgeEN) {
        built["badgeEN"] = *profile.badgeEN;
    }
    if (profile.badgeTR) {
        built["badgeTR"] = *profile.badgeTR;
    }
    built["descriptionEN"] = profile.descriptionEN;
    built["descriptionTR"] = profile.descriptionTR;
    built["symbolName"] = profile.symbolName;
    built["tier"] = profile.tier;
    built["aliases"] = profile.aliases;
    Json values = Json::object();
    // Values is a std::map, so entries come out sorted by tweak id; with ordered_json that sorted
    // order is what lands in the text.
    for (const auto& [tweakId, value] : profile.values) {
        values[tweakId] = value;
    }
    built["values"] = std::move(values);
    json = std::move(built);
}

template <pelm::PelmJSONValue Json>
void from_json(const Json& json, TweakProfile& profile) {
    // readProfile finishes before the assignment, so a decoding error leaves the caller's profile
    // untouched.
    profile = readProfile(json);
}

// The templates are defined in this file, so only these Json types link; another type needs its
// own lines here.
template void to_json(nlohmann::json&, TweakProfileTier);
template void to_json(nlohmann::ordered_json&, TweakProfileTier);
template void from_json(const nlohmann::json&, TweakProfileTier&);
template void from_json(const nlohmann::ordered_json&, TweakProfileTier&);
template void to_json(nlohmann::json&, const TweakProfile&);
template void to_json(nlohmann::ordered_json&, const TweakProfile&);
template void from_json(const nlohmann::json&, TweakProfile&);
template void from_json(const nlohmann::ordered_json&, TweakProfile&);

}  // namespace dovrel
