#pragma once

#include "dovrel/core/models/TweakDescriptor.h"
#include "dovrel/core/models/TweakValue.h"
#include "pelmkit/core/text/PelmJSONValue.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dovrel {

// Which kind of profile a record is.
enum class TweakProfileTier { quickMode, workflow, custom };

std::string_view rawValue(TweakProfileTier tier);
// Exact and case-sensitive; absent for any other text.
std::optional<TweakProfileTier> tweakProfileTierFromRaw(std::string_view raw);

// A named set of tweak values applied in one batch: a built-in quick mode or workflow profile, or
// one that the user made or imported.
struct TweakProfile {
    // Tweak id to the value the profile sets; an unset value removes the key when applied.
    using Values = std::map<std::string, TweakValue>;

    std::string id;
    std::string nameEN;
    std::string nameTR;
    std::string shortLabelEN;
    std::string shortLabelTR;
    std::optional<std::string> badgeEN;
    std::optional<std::string> badgeTR;
    std::string descriptionEN;
    std::string descriptionTR;
    std::string symbolName;
    TweakProfileTier tier = TweakProfileTier::custom;
    std::vector<std::string> aliases;
    Values values;

    // Absent short labels fall back to the names; nothing else is checked or normalised.
    static TweakProfile make(std::string id, std::string nameEN, std::string nameTR,
                             std::optional<std::string> shortLabelEN,
                             std::optional<std::string> shortLabelTR,
                             std::optional<std::string> badgeEN, std::optional<std::string> badgeTR,
                             std::string descriptionEN, std::string descriptionTR,
                             std::string symbolName, TweakProfileTier tier,
                             std::vector<std::string> aliases, Values values);

    bool isQuickMode() const { return tier == TweakProfileTier::quickMode; }
    bool isCustom() const { return tier == TweakProfileTier::custom; }

    friend bool operator==(const TweakProfile&, const TweakProfile&) = default;
};

// One row of a comparison between the value a profile or snapshot would set and the live one.
struct TweakProfileDiffItem {
    TweakDescriptor descriptor;
    TweakValue currentValue;  // unset when the key is absent
    TweakValue targetValue;

    const std::string& id() const { return descriptor.id; }

    friend bool operator==(const TweakProfileDiffItem&, const TweakProfileDiffItem&) = default;
};

template <pelm::PelmJSONValue Json>
void to_json(Json& json, TweakProfileTier tier);
template <pelm::PelmJSONValue Json>
void from_json(const Json& json, TweakProfileTier& tier);
template <pelm::PelmJSONValue Json>
void to_json(Json& json, const TweakProfile& profile);
template <pelm::PelmJSONValue Json>
void from_json(const Json& json, TweakProfile& profile);

}  // namespace dovrel
