/*
 * Checks the seven built-in profiles: their order and bilingual metadata, the value sets they
 * apply, and finding a profile by id or alias. The defaults profile is checked against every
 * executable tweak's factory value. The other profiles are checked by value count plus the exact
 * entries that differ from each tweak's recommended value. Lookup tests cover trimming, case
 * folding, Unicode spellings, and getting back the same addresses that profiles() holds. builtIn
 * fetches a profile by exact id, so tests do not depend on list positions.
 */
#include "dovrel/core/catalog/TweakCatalog.h"

#include "pelmkit/core/text/PelmUnicode.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace dovrel {
namespace {

// Scans profiles() for an exact id and returns a reference into that list. An unknown id throws
// out_of_range, which gtest reports as a failure of the running test.
const TweakProfile& builtIn(const char* id) {
    for (const TweakProfile& profile : TweakCatalog::profiles()) {
        if (profile.id == id) {
            return profile;
        }
    }
    throw std::out_of_range(std::string("no built-in profile ") + id);
}

TEST(TweakProfilesTest, SevenProfilesWithTheirMetadata) {
    struct Case {
        const char* id;
        const char* nameEN;
        const char* nameTR;
        const char* shortEN;
        const char* shortTR;
        std::optional<std::string> badgeEN;
        std::optional<std::string> badgeTR;
        const char* symbol;
        TweakProfileTier tier;
        std::vector<std::string> aliases;
    };
    // Cases follow the expected order of profiles() and are paired with it by index. This pins the
    // four quick modes ahead of the three workflows, and each alias list in its exact order.
    const Case cases[] = {
        {"defaults",
         "Default (macOS Factory)",
         "Default (macOS Varsayılanı)",
         "Default",
         "Default",
         "FACTORY",
         "FABRİKA",
         "arrow.counterclockwise.circle.fill",
         TweakProfileTier::quickMode,
         {"default", "factory", "varsayilan", "varsayılan", "reset"}},
        {"recommended",
         "Recommended (Balanced Daily)",
         "Önerilen (Dengeli Günlük)",
         "Recommended",
         "Önerilen",
         "BALANCED",
         "ÖNERİLEN",
         "sparkles",
         TweakProfileTier::quickMode,
         {"onerilen", "önerilen", "balanced", "daily"}},
        {"pro-performance",
         "Pro Performance",
         "Pro Performans",
         "Pro Perf",
         "Pro Performans",
         "PRO",
         "PRO",
         "bolt.fill",
         TweakProfileTier::quickMode,
         {"pro", "performance", "performans", "pro-performans", "power", "turbo"}},
        {"ultra-producer",
         "Ultra Producer Mode",
         "Ultra Yapımcı Modu",
         "Ultra Producer",
         "Ultra Yapımcı",
         "ULTRA",
         "ULTRA",
         "flame.fill",
         TweakProfileTier::quickMode,
         {"ultra", "producer", "yapimci", "yapımcı", "ultra-yapimci", "ultra-yapımcı",
          "pro-creator"}},
        {"developer",
         "Developer Speed",
         "Geliştirici Hızı",
         "Developer",
         "Geliştirici",
         std::nullopt,
         std::nullopt,
         "bolt.horizontal.circle.fill",
         TweakProfileTier::workflow,
         {"dev", "gelistirici"}},
        {"minimal",
         "Clean Minimal Desktop",
         "Sade Minimal Masaüstü",
         "Minimal",
         "Minimal",
         std::nullopt,
         std::nullopt,
         "sparkles.rectangle.stack.fill",
         TweakProfileTier::workflow,
         {"clean", "zen", "sade"}},
        {"creator",
         "Creator & Recording",
         "İçerik Üretici & Kayıt",
         "Creator",
         "Kayıt",
         std::nullopt,
         std::nullopt,
         "video.badge.checkmark",
         TweakProfileTier::workflow,
         {"recording", "demo", "studio", "kayit"}},
    };
    const std::vector<TweakProfile>& profiles = TweakCatalog::profiles();
    // ASSERT first, because the loop indexes both the profiles and the cases.
    ASSERT_EQ(profiles.size(), std::size(cases));
    for (std::size_t index = 0; index < profiles.size(); ++index) {
        const Case& c = cases[index];
        const TweakProfile& profile = profiles[index];
        SCOPED_TRACE(c.id);
        EXPECT_EQ(profile.id, c.id);
        EXPECT_EQ(profile.nameEN, c.nameEN);
        EXPECT_EQ(profile.nameTR, c.nameTR);
        EXPECT_EQ(profile.shortLabelEN, c.shortEN);
        EXPECT_EQ(profile.shortLabelTR, c.shortTR);
        EXPECT_EQ(profile.badgeEN, c.badgeEN);
        EXPECT_EQ(profile.badgeTR, c.badgeTR);
        EXPECT_EQ(profile.symbolName, c.symbol);
        EXPECT_EQ(profile.tier, c.tier);
        EXPECT_EQ(profile.aliases, c.aliases);
        EXPECT_FALSE(profile.descriptionEN.empty());
        EXPECT_FALSE(profile.descriptionTR.empty());
    }
    EXPECT_EQ(builtIn("defaults").descriptionEN,
              "Resets every executable Dovrel setting cleanly back to Apple's standard "
              "out-of-the-box macOS defaults.");
    EXPECT_EQ(builtIn("creator").descriptionEN,
              "Stage-ready setup for screen demos & tutorials: hidden Desktop clutter, shadowless "
              "PNG captures, muted UI sound effects, no crash or Photos popups, and smooth Scale "
              "animations.");
    EXPECT_EQ(builtIn("pro-performance").descriptionEN,
              "Power-user speed between Recommended and Ultra: instant Finder & sheet transitions, "
              "dotfiles & POSIX path, Column View, fast key repeat without autocorrect, 24h clock "
              "with seconds, CPU Dock meter & Xcode 12 jobs — while keeping Desktop icons, media "
              "keys, UI sounds, and battery-friendly App Nap intact.");
}

TEST(TweakProfilesTest, DefaultsIsEveryExecutableTweakAtItsFactoryValue) {
    const TweakProfile& defaults = builtIn("defaults");
    const std::vector<TweakDescriptor>& executable = TweakCatalog::executableTweaks();
    // 193 is the executable tweak count. Together with every executable id being present below,
    // this means the profile holds no other ids.
    ASSERT_EQ(defaults.values.size(), 193U);
    for (const TweakDescriptor& tweak : executable) {
        ASSERT_TRUE(defaults.values.contains(tweak.id)) << tweak.id;
        EXPECT_EQ(defaults.values.at(tweak.id), tweak.macOSDefaultValue) << tweak.id;
        EXPECT_FALSE(defaults.values.at(tweak.id).isUnset()) << tweak.id;
    }
    // Guided rows have no factory value to reset to, so they stay out of the defaults profile.
    EXPECT_FALSE(defaults.values.contains("privacy.guided-firewall"));
}

TEST(TweakProfilesTest, EveryValueNamesAnExecutableTweakAndFitsIt) {
    for (const TweakProfile& profile : TweakCatalog::profiles()) {
        // Every profile, defaults included, may only name existing, non-guided tweaks, with set
        // values that fit the tweak's type.
        for (const auto& [id, value] : profile.values) {
            SCOPED_TRACE(profile.id + " / " + id);
            const TweakDescriptor* tweak = TweakCatalog::tweak(id);
            ASSERT_NE(tweak, nullptr);
            EXPECT_NE(tweak->safetyLevel, TweakSafetyLevel::guidedManual);
            EXPECT_FALSE(value.isUnset());
            EXPECT_TRUE(value.isValid(tweak->valueType));
            // Same inclusive bounds as the catalog test, applied to profile values.
            if (tweak->numericRange) {
                const std::optional<double> number = value.floatValue();
                ASSERT_TRUE(number.has_value());
                EXPECT_GE(*number, tweak->numericRange->min);
                EXPECT_LE(*number, tweak->numericRange->max);
            }
        }
    }
}

TEST(TweakProfilesTest, ValueCountsAndTheValuesThatDifferFromTheRecommendation) {
    using Overrides = std::map<std::string, TweakValue>;
    struct Case {
        const char* id;
        std::size_t count;
        Overrides overrides;  // the entries whose value is not the tweak's recommended one
    };
    // recommended has 90 entries, and only three of them differ from the tweaks' own recommended
    // values. developer's 54 entries all match those values.
    const Case cases[] = {
        {"recommended",
         90,
         {{"finder.show-desktop-icons", TweakValue::makeBool(true)},
          {"windows.resize-time", TweakValue::makeFloat(0.05)},
          {"windows.expose-duration", TweakValue::makeFloat(0.12)}}},
        {"pro-performance",
         135,
         {{"dock.autohide-time-modifier", TweakValue::makeFloat(0.1)},
          {"finder.show-desktop-icons", TweakValue::makeBool(true)},
          {"windows.springing-delay", TweakValue::makeFloat(0.08)},
          {"input.initial-key-repeat", TweakValue::makeInt(13)},
          {"menubar.clock-flash-separators", TweakValue::makeBool(false)},
          {"menubar.status-item-spacing", TweakValue::makeInt(6)},
          {"menubar.status-item-padding", TweakValue::makeInt(4)}}},
        {"ultra-producer",
         142,
         {{"dock.autohide-time-modifier", TweakValue::makeFloat(0.08)},
          {"screenshots.include-date", TweakValue::makeBool(true)},
          {"windows.springing-delay", TweakValue::makeFloat(0.05)},
          {"windows.expose-duration", TweakValue::makeFloat(0.08)},
          {"windows.stage-manager-hide-widgets", TweakValue::makeBool(true)},
          {"windows.edge-space-delay", TweakValue::makeFloat(0.1)},
          {"input.key-repeat", TweakValue::makeInt(1)},
          {"input.initial-key-repeat", TweakValue::makeInt(12)},
          {"input.trackpad-speed", TweakValue::makeFloat(2.25)},
          {"input.mouse-speed", TweakValue::makeFloat(2.0)},
          {"input.fn-standard-keys", TweakValue::makeBool(true)},
          {"menubar.clock-flash-separators", TweakValue::makeBool(false)},
          {"menubar.status-item-spacing", TweakValue::makeInt(6)},
          {"menubar.status-item-padding", TweakValue::makeInt(4)},
          {"perf.window-open-anim", TweakValue::makeBool(false)},
          {"perf.app-nap", TweakValue::makeBool(true)},
          {"apps.activity-monitor-update", TweakValue::makeInt(1)},
          {"developer.xcode-max-tasks", TweakValue::makeInt(16)},
          {"developer.crash-reporter", TweakValue::makeString("none")},
          {"system.sound-ui-effects", TweakValue::makeInt(0)}}},
        {"developer", 54, {}},
        {"minimal",
         20,
         {{"dock.autohide-time-modifier", TweakValue::makeFloat(0.2)},
          {"finder.show-hidden-files", TweakValue::makeBool(false)},
          {"windows.stage-manager-hide-widgets", TweakValue::makeBool(true)},
          {"menubar.clock-seconds", TweakValue::makeBool(false)},
          {"menubar.clock-show-date", TweakValue::makeInt(2)}}},
        {"creator",
         22,
         {{"finder.show-hidden-files", TweakValue::makeBool(false)},
          {"screenshots.include-date", TweakValue::makeBool(true)},
          {"windows.expose-duration", TweakValue::makeFloat(0.15)},
          {"windows.stage-manager-hide-widgets", TweakValue::makeBool(true)},
          {"menubar.clock-seconds", TweakValue::makeBool(false)},
          {"menubar.clock-flash-separators", TweakValue::makeBool(false)},
          {"developer.crash-reporter", TweakValue::makeString("none")},
          {"system.sound-ui-effects", TweakValue::makeInt(0)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const TweakProfile& profile = builtIn(c.id);
        EXPECT_EQ(profile.values.size(), c.count);
        Overrides overrides;
        for (const auto& [id, value] : profile.values) {
            const TweakDescriptor* tweak = TweakCatalog::tweak(id);
            // A missing tweak is skipped here. EveryValueNamesAnExecutableTweakAndFitsIt already
            // fails on such an entry.
            if (tweak != nullptr && value != tweak->recommendedValue) {
                overrides.emplace(id, value);
            }
        }
        // The maps must match in keys and values, so a new differing entry fails just as a changed
        // override does.
        EXPECT_EQ(overrides, c.overrides);
    }
}

TEST(TweakProfilesTest, ProfileValuesThatTheTablesSingleOut) {
    const TweakProfile& ultra = builtIn("ultra-producer");
    for (const char* id : {"perf.app-nap", "perf.window-open-anim", "developer.crash-reporter",
                           "system.sound-ui-effects"}) {
        const TweakDescriptor& tweak = *TweakCatalog::tweak(id);
        // These four ultra-producer values must differ from both the recommendation and the
        // factory value.
        EXPECT_NE(ultra.values.at(id), tweak.recommendedValue) << id;
        EXPECT_NE(ultra.values.at(id), tweak.macOSDefaultValue) << id;
    }
    const TweakProfile& recommended = builtIn("recommended");
    // The tweak recommends hiding Desktop icons, but the recommended profile shows them, as its
    // override table above also records.
    EXPECT_EQ(TweakCatalog::tweak("finder.show-desktop-icons")->recommendedValue,
              TweakValue::makeBool(false));
    EXPECT_EQ(recommended.values.at("finder.show-desktop-icons"), TweakValue::makeBool(true));
}

TEST(TweakProfilesTest, LookupByNameOrAlias) {
    struct Case {
        const char* name;
        const char* expected;  // nullptr: no profile
    };
    // Input is trimmed of spaces, tabs and newlines and matched without regard to case against ids
    // and aliases. " Turbo\n" becomes the pro-performance alias turbo, and "DEFAULTS" becomes the
    // id defaults. A space is not read as a hyphen, so "pro performance" misses, and blank input
    // finds nothing.
    const Case cases[] = {
        {" Turbo\n", "pro-performance"},
        {"DEFAULTS", "defaults"},
        {"VARSAYILAN", "defaults"},
        {"Yapımcı", "ultra-producer"},
        {"YAPIMCI", "ultra-producer"},
        {"yapi\xCC\x87mci", nullptr},  // a dotted i is not the dotless one
        {"zen", "minimal"},
        {"studio", "creator"},
        {"\tpro-creator ", "ultra-producer"},
        {"O\xCC\x88NERI\xCC\x87LEN", nullptr},  // Turkish capitals lower-case to other letters
        {"o\xCC\x88nerilen", "recommended"},    // canonically equivalent to "önerilen"
        {"ultra-yapi\xCC\x87mci", nullptr},
        {"creator", "creator"},
        {"", nullptr},
        {"   ", nullptr},
        {"custom", nullptr},
        {"pro performance", nullptr},
    };
    for (const Case& c : cases) {
        const TweakProfile* found = TweakCatalog::profile(c.name);
        if (c.expected == nullptr) {
            EXPECT_EQ(found, nullptr) << c.name << " found " << (found ? found->id : "");
        } else {
            ASSERT_NE(found, nullptr) << c.name;
            EXPECT_EQ(found->id, c.expected) << c.name;
        }
    }
}

TEST(TweakProfilesTest, NamesAreLowerCaseAndNeverCollide) {
    std::set<std::string> names;
    for (const TweakProfile& profile : TweakCatalog::profiles()) {
        // Lower-casing must leave each id and alias unchanged, so the stored names are already in
        // the form that lookup compares against.
        EXPECT_EQ(pelm::unicode::lowercased(profile.id), profile.id);
        // Ids and aliases share one set, so an alias equal to any other profile's id or alias
        // fails.
        EXPECT_TRUE(names.insert(profile.id).second) << profile.id;
        for (const std::string& alias : profile.aliases) {
            EXPECT_EQ(pelm::unicode::lowercased(alias), alias);
            EXPECT_TRUE(names.insert(alias).second) << alias;
            // Lookup must return the address of the profile inside profiles(), not an equal object
            // elsewhere.
            EXPECT_EQ(TweakCatalog::profile(alias), &profile) << alias;
        }
        EXPECT_EQ(TweakCatalog::profile(profile.id), &profile);
    }
}

TEST(TweakProfilesTest, QuickModesAndWorkflowsSplitTheList) {
    std::vector<std::string> quick;
    // Quick modes must carry both badges, and workflows neither.
    for (const TweakProfile& profile : TweakCatalog::quickModeProfiles()) {
        EXPECT_TRUE(profile.isQuickMode());
        EXPECT_TRUE(profile.badgeEN && profile.badgeTR);
        quick.push_back(profile.id);
    }
    std::vector<std::string> workflow;
    for (const TweakProfile& profile : TweakCatalog::workflowProfiles()) {
        // Workflow profiles are neither quick modes nor custom.
        EXPECT_FALSE(profile.isQuickMode() || profile.isCustom());
        EXPECT_FALSE(profile.badgeEN || profile.badgeTR);
        workflow.push_back(profile.id);
    }
    // Both lists keep the order of profiles().
    EXPECT_EQ(quick, (std::vector<std::string>{"defaults", "recommended", "pro-performance",
                                               "ultra-producer"}));
    EXPECT_EQ(workflow, (std::vector<std::string>{"developer", "minimal", "creator"}));
}

}  // namespace
}  // namespace dovrel
