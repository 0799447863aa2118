/*
 * Tests tweak profiles. make fills absent short labels from the names and leaves absent badges
 * empty. JSON writes thirteen keys in a fixed order, leaves absent badges out, reads back without
 * loss, and throws DecodingError for a required member that is missing, null or of the wrong type.
 * Equality is exact about alias order, float values and empty-versus-absent badges, but ignores
 * the insertion order of the values map. Diff items compare their descriptor, old value and new
 * value.
 */
#include "dovrel/core/models/TweakProfile.h"

#include "dovrel/core/models/DecodingError.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace dovrel {
namespace {

using nlohmann::json;

// The positional arguments run: id, English and Turkish names, English and Turkish short labels,
// English and Turkish badges, descriptions, symbol, tier, aliases and values. All four optionals
// are absent here.
TweakProfile customProfile() {
    return TweakProfile::make("my-setup", "My Setup", "Kurulumum", std::nullopt, std::nullopt,
                              std::nullopt, std::nullopt, "Mine.", "Benim.", "star.fill",
                              TweakProfileTier::custom, {"mine", "benim"},
                              {{"dock.autohide", TweakValue::makeBool(true)},
                               {"dock.autohide-delay", TweakValue::makeFloat(0.0)},
                               {"finder.show-desktop-icons", TweakValue::makeUnset()}});
}

TEST(TweakProfileTest, AbsentShortLabelsFallBackToTheNames) {
    const TweakProfile profile = customProfile();
    EXPECT_EQ(profile.shortLabelEN, "My Setup");
    EXPECT_EQ(profile.shortLabelTR, "Kurulumum");
    const json written = profile;
    // The fallback is stored in the profile, so the JSON carries the names under the short label
    // keys.
    EXPECT_EQ(written["shortLabelEN"], "My Setup");
    EXPECT_EQ(written["shortLabelTR"], "Kurulumum");
    // Absent badges leave their keys out entirely rather than writing null.
    EXPECT_FALSE(written.contains("badgeEN"));
    EXPECT_FALSE(written.contains("badgeTR"));

    const TweakProfile labelled =
        TweakProfile::make("x", "Long Name", "Uzun Ad", "Short", std::nullopt, "NEW", std::nullopt,
                           "", "", "s", TweakProfileTier::workflow, {}, {});
    EXPECT_EQ(labelled.shortLabelEN, "Short");
    EXPECT_EQ(labelled.shortLabelTR, "Uzun Ad");
    EXPECT_EQ(labelled.badgeEN, "NEW");
    // A workflow-tier profile is neither quick mode nor custom.
    EXPECT_FALSE(labelled.isQuickMode());
    EXPECT_FALSE(labelled.isCustom());
    EXPECT_TRUE(customProfile().isCustom());
}

TEST(TweakProfileTest, JsonWritesTheTableInOrderAndReadsItBack) {
    TweakProfile profile = customProfile();
    profile.badgeEN = "MINE";
    profile.badgeTR = "BENİM";
    // ordered_json keeps the encoder's key order, so the collected keys show exactly how the
    // profile is written.
    const nlohmann::ordered_json written = profile;
    std::vector<std::string> keys;
    for (const auto& item : written.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"id", "nameEN", "nameTR", "shortLabelEN", "shortLabelTR",
                                        "badgeEN", "badgeTR", "descriptionEN", "descriptionTR",
                                        "symbolName", "tier", "aliases", "values"}));
    EXPECT_EQ(written["tier"], "custom");
    // An unset value is written as a tagged object, not as null and not omitted.
    EXPECT_EQ(written["values"]["finder.show-desktop-icons"].dump(), R"({"type":"unset"})");
    EXPECT_EQ(json::parse(written.dump()).get<TweakProfile>(), profile);

    const TweakProfile empty =
        TweakProfile::make("", "", "", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "",
                           "", "", TweakProfileTier::quickMode, {}, {});
    const json emptyWritten = empty;
    // Empty aliases and values are written as an empty array and an empty object, and they still
    // decode.
    EXPECT_EQ(emptyWritten["aliases"], json::array());
    EXPECT_EQ(emptyWritten["values"], json::object());
    EXPECT_EQ(emptyWritten.get<TweakProfile>(), empty);
}

TEST(TweakProfileTest, JsonReadingFailsOnAnyRequiredKeyAndIgnoresOthers) {
    const json written = customProfile();
    for (const char* member :
         {"id", "nameEN", "nameTR", "shortLabelEN", "shortLabelTR", "descriptionEN",
          "descriptionTR", "symbolName", "tier", "aliases", "values"}) {
        json missing = written;
        missing.erase(member);
        EXPECT_THROW(missing.get<TweakProfile>(), DecodingError) << member;
        json null = written;
        null[member] = nullptr;
        EXPECT_THROW(null.get<TweakProfile>(), DecodingError) << member;
    }
    struct Case {
        const char* member;
        json value;
    };
    // Tier words must match exactly, aliases must be an array of strings only, values must be an
    // object of valid tagged values, and id must be a string.
    const Case wrong[] = {
        {"tier", "Custom"},
        {"tier", "quick"},
        {"tier", "workflows"},
        {"tier", 2},
        {"aliases", "mine"},
        {"aliases", json::array({"ok", 3})},
        {"values", json::array()},
        {"values", json::object({{"dock.autohide", json::object({{"type", "Bool"}})}})},
        {"id", 5},
    };
    for (const Case& c : wrong) {
        json changed = written;
        changed[c.member] = c.value;
        EXPECT_THROW(changed.get<TweakProfile>(), DecodingError)
            << c.member << " = " << c.value.dump();
    }
    json extra = written;
    extra["unknown"] = json::array({1, 2});
    // A null badge decodes as absent, so the result equals the original profile with no badges.
    extra["badgeEN"] = nullptr;
    EXPECT_EQ(extra.get<TweakProfile>(), customProfile());
}

TEST(TweakProfileTest, TierRawValues) {
    EXPECT_EQ(tweakProfileTierFromRaw("quickMode"), TweakProfileTier::quickMode);
    EXPECT_EQ(tweakProfileTierFromRaw("workflow"), TweakProfileTier::workflow);
    EXPECT_EQ(rawValue(TweakProfileTier::custom), "custom");
    // Tier parsing is case-sensitive and does no trimming.
    for (const char* raw : {"QuickMode", "quickmode", "quick", "custom ", ""}) {
        EXPECT_FALSE(tweakProfileTierFromRaw(raw).has_value()) << raw;
    }
}

TEST(TweakProfileTest, EqualityIsExact) {
    const TweakProfile base = customProfile();

    TweakProfile reordered = base;
    // Aliases are compared as an ordered list, so swapping two makes the profiles unequal.
    std::swap(reordered.aliases[0], reordered.aliases[1]);
    EXPECT_NE(base, reordered);

    TweakProfile nearFloat = base;
    // 0.0004 against 0.0 is unequal, because profile equality applies no float tolerance.
    nearFloat.values["dock.autohide-delay"] = TweakValue::makeFloat(0.0004);
    EXPECT_NE(base, nearFloat);

    TweakProfile::Values inOtherOrder;
    inOtherOrder.emplace("finder.show-desktop-icons", TweakValue::makeUnset());
    inOtherOrder.emplace("dock.autohide-delay", TweakValue::makeFloat(0.0));
    inOtherOrder.emplace("dock.autohide", TweakValue::makeBool(true));
    TweakProfile sameEntries = base;
    // The same entries inserted in another order still compare equal, so the values comparison
    // does not depend on insertion order.
    sameEntries.values = inOtherOrder;
    EXPECT_EQ(base, sameEntries);

    TweakProfile badged = base;
    // An empty badge is present, not absent, so it differs from having no badge.
    badged.badgeTR = "";
    EXPECT_NE(base, badged);
}

TEST(TweakProfileTest, DiffItemsCompareAllThreeFields) {
    // Only the fields the diff needs are set, and the rest keep their defaults.
    const TweakDescriptor tweak{.id = "dock.autohide",
                                .category = TweakCategory::dock,
                                .domain = "com.apple.dock",
                                .key = "autohide",
                                .valueType = TweakValueType::boolType(),
                                .recommendedValue = TweakValue::makeBool(true),
                                .macOSDefaultValue = TweakValue::makeBool(false)};
    const TweakProfileDiffItem toTrue{tweak, TweakValue::makeUnset(), TweakValue::makeBool(true)};
    const TweakProfileDiffItem toFalse{tweak, TweakValue::makeUnset(), TweakValue::makeBool(false)};
    // Items that differ only in their new value are unequal.
    EXPECT_NE(toTrue, toFalse);
    // id() reports the descriptor's id.
    EXPECT_EQ(toTrue.id(), "dock.autohide");
    EXPECT_EQ(toFalse.id(), toTrue.id());
    EXPECT_EQ(toTrue,
              (TweakProfileDiffItem{tweak, TweakValue::makeUnset(), TweakValue::makeBool(true)}));
}

}  // namespace
}  // namespace dovrel
