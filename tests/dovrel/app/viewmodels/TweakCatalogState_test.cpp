#include "dovrel/app/viewmodels/TweakCatalogState.h"

#include "dovrel/app/viewmodels/TweakSearchFolding.h"
#include "dovrel/core/catalog/TweakCatalog.h"
#include "tests/support/ScopedTestHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace dovrel {
namespace {

using Kind = TweakSidebarDestination::Kind;

TweakDescriptor tweak(std::string id, TweakCategory category, TweakValue macOSDefault,
                      TweakValue recommended,
                      TweakSafetyLevel safety = TweakSafetyLevel::instantSafe,
                      std::string domain = "com.apple.dock") {
    TweakDescriptor descriptor;
    descriptor.id = std::move(id);
    descriptor.category = category;
    descriptor.titleEN = descriptor.id;
    descriptor.domain = std::move(domain);
    descriptor.key = "key";
    descriptor.macOSDefaultValue = std::move(macOSDefault);
    descriptor.recommendedValue = std::move(recommended);
    descriptor.safetyLevel = safety;
    return descriptor;
}

// A small catalog in category order: each tweak is there for one rule.
std::shared_ptr<const std::vector<TweakDescriptor>> smallCatalog() {
    auto size =
        tweak("dock.size", TweakCategory::dock, TweakValue::makeInt(64), TweakValue::makeInt(48));
    auto hide = tweak("dock.hide", TweakCategory::dock, TweakValue::makeBool(false),
                      TweakValue::makeBool(false), TweakSafetyLevel::restartsService);
    hide.titleEN = "Automatically hide the Dock";
    auto light = tweak("finder.light", TweakCategory::finder, TweakValue::makeFloat(0.0),
                       TweakValue::makeFloat(0.0));
    light.titleTR = "Işık göstergesi";
    auto icons = tweak("finder.icons", TweakCategory::finder, TweakValue::makeFloat(1.0),
                       TweakValue::makeFloat(1.0));
    icons.descriptionTR = "Masaüstü simge boyutu";
    auto safari =
        tweak("apps.safari", TweakCategory::apps, TweakValue::makeBool(false),
              TweakValue::makeBool(true), TweakSafetyLevel::instantSafe, "com.apple.Safari");
    auto guided = tweak("system.guided", TweakCategory::system, TweakValue::makeBool(false),
                        TweakValue::makeBool(true), TweakSafetyLevel::guidedManual);
    return std::make_shared<const std::vector<TweakDescriptor>>(
        std::vector<TweakDescriptor>{size, hide, light, icons, safari, guided});
}

std::vector<std::string> ids(const std::vector<const TweakDescriptor*>& tweaks) {
    std::vector<std::string> result;
    for (const auto* tweak : tweaks) {
        result.push_back(tweak->id);
    }
    return result;
}

class TweakCatalogStateTest : public ::testing::Test {
  protected:
    TweakCatalogStateTest() {
        state.catalog = smallCatalog();
        state.liveValuesLoaded = true;
    }

    const TweakDescriptor& find(const std::string& id) const {
        for (const auto& tweak : *state.catalog) {
            if (tweak.id == id) {
                return tweak;
            }
        }
        throw std::out_of_range(id);
    }

    TweakCatalogState state;
};

TEST_F(TweakCatalogStateTest, ModifiedRule) {
    const auto unset = TweakValue::makeUnset();
    struct Case {
        const char* name;
        std::string tweakId;
        std::optional<TweakValue> live;
        std::optional<TweakValue> baseline;
        bool includeProtected;
        bool modified;
    };
    const Case cases[] = {
        {"equal to the default", "dock.size", TweakValue::makeInt(64), {}, false, false},
        {"differs from the default", "dock.size", TweakValue::makeInt(48), {}, false, true},
        {"absent and absent before", "dock.size", unset, unset, false, false},
        {"absent now, a value before", "dock.size", unset, TweakValue::makeInt(48), false, true},
        {"back at its baseline", "dock.size", TweakValue::makeInt(48), TweakValue::makeInt(48),
         false, true},
        {"float within the tolerance", "finder.light", TweakValue::makeFloat(0.0004),
         TweakValue::makeFloat(0.0), false, false},
        {"float at the tolerance", "finder.light", TweakValue::makeFloat(0.0005),
         TweakValue::makeFloat(0.0), false, true},
        {"int where the default is a float",
         "finder.icons",
         TweakValue::makeInt(1),
         {},
         false,
         true},
        {"protected container left out",
         "apps.safari",
         TweakValue::makeBool(true),
         {},
         false,
         false},
        {"protected container included", "apps.safari", TweakValue::makeBool(true), {}, true, true},
        {"guided is never modified", "system.guided", TweakValue::makeBool(true), {}, true, false},
    };
    for (const auto& testCase : cases) {
        state.liveValues = {{"dock.hide", TweakValue::makeBool(false)}};
        state.originalBaseline.clear();
        if (testCase.live) {
            state.liveValues.insert_or_assign(testCase.tweakId, *testCase.live);
        }
        if (testCase.baseline) {
            state.originalBaseline.insert_or_assign(testCase.tweakId, *testCase.baseline);
        }
        state.includeProtectedAppsInModes = testCase.includeProtected;
        EXPECT_EQ(state.isModified(find(testCase.tweakId)), testCase.modified) << testCase.name;
    }
}

// Before the first reload nothing is known: no tweak is modified, none matches a profile (the
// Default one would match every value read as absent), and none is known to be at its
// recommendation.
TEST_F(TweakCatalogStateTest, NothingIsKnownBeforeTheFirstReload) {
    state.liveValuesLoaded = false;
    state.originalBaseline = {{"dock.size", TweakValue::makeInt(48)}};
    EXPECT_TRUE(state.modifiedTweaks().empty());
    EXPECT_EQ(state.modifiedCount(TweakCategory::dock), 0);
    EXPECT_EQ(state.unknownTweakIds(),
              (std::set<std::string>{"dock.size", "dock.hide", "finder.light", "finder.icons",
                                     "apps.safari"}));
    TweakProfile defaults;
    defaults.values = {{"dock.size", TweakValue::makeInt(64)},
                       {"dock.hide", TweakValue::makeBool(false)}};
    EXPECT_EQ(state.profileMatchProgress(defaults), (ProfileMatchProgress{0, 2}));
    state.statusFilter = TweakStatusFilter::modifiedOnly;
    EXPECT_TRUE(state.filteredTweaks().empty());
    // Never a guided one.
    state.statusFilter = TweakStatusFilter::differsFromRecommended;
    EXPECT_EQ(ids(state.filteredTweaks()),
              (std::vector<std::string>{"dock.size", "dock.hide", "finder.light", "finder.icons",
                                        "apps.safari"}));
}

// A protected container the reload left out holds an `unset` that stands for no read: its value
// is unknown, as a failed read's is, though nothing failed.
TEST_F(TweakCatalogStateTest, AValueTheReloadLeftOutIsUnknown) {
    state.liveValues = {{"apps.safari", TweakValue::makeUnset()},
                        {"dock.hide", TweakValue::makeBool(false)}};
    state.placeholderTweakIds = {"apps.safari", "system.guided"};
    state.includeProtectedAppsInModes = true;
    EXPECT_TRUE(state.isUnknown(find("apps.safari")));
    EXPECT_FALSE(state.isUnread(find("apps.safari")));
    EXPECT_FALSE(state.isModified(find("apps.safari")));
    EXPECT_FALSE(state.isUnknown(find("dock.hide")));
    // A guided tweak has no live value to know.
    EXPECT_FALSE(state.isUnknown(find("system.guided")));
    TweakProfile safari;
    safari.values = {{"apps.safari", TweakValue::makeBool(false)}};
    EXPECT_EQ(state.profileMatchProgress(safari), (ProfileMatchProgress{0, 1}));
}

// Whatever a card shows of a tweak comes from these inputs: only the tweaks whose inputs differ
// are named, every tweak when an input every tweak shares differs.
TEST_F(TweakCatalogStateTest, TheTweaksChangedSinceAreThoseWhoseInputsDiffer) {
    state.liveValues = {{"dock.size", TweakValue::makeInt(30)},
                        {"dock.hide", TweakValue::makeBool(false)}};
    const std::vector<std::string> every{"dock.size",    "dock.hide",   "finder.light",
                                         "finder.icons", "apps.safari", "system.guided"};
    struct Case {
        const char* name;
        std::function<void(TweakCatalogState&)> change;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"nothing", [](TweakCatalogState&) {}, {}},
        {"a live value",
         [](TweakCatalogState& s) { s.liveValues["dock.size"] = TweakValue::makeInt(40); },
         {"dock.size"}},
        {"a value read at last",
         [](TweakCatalogState& s) { s.liveValues["finder.light"] = TweakValue::makeFloat(0.5); },
         {"finder.light"}},
        {"a baseline entry",
         [](TweakCatalogState& s) { s.originalBaseline["dock.hide"] = TweakValue::makeBool(true); },
         {"dock.hide"}},
        {"a read that failed",
         [](TweakCatalogState& s) { s.unreadTweakIds = {"dock.hide"}; },
         {"dock.hide"}},
        {"a value left out",
         [](TweakCatalogState& s) { s.placeholderTweakIds = {"apps.safari"}; },
         {"apps.safari"}},
        {"a star",
         [](TweakCatalogState& s) { s.favoriteTweakIDs = {"finder.icons"}; },
         {"finder.icons"}},
        {"the search", [](TweakCatalogState& s) { s.searchQuery = "dock"; }, {}},
        {"the container setting",
         [](TweakCatalogState& s) { s.includeProtectedAppsInModes = true; }, every},
        {"the first load", [](TweakCatalogState& s) { s.liveValuesLoaded = false; }, every},
    };
    for (const Case& c : cases) {
        TweakCatalogState changed = state;
        c.change(changed);
        EXPECT_EQ(changed.tweaksChangedSince(state), c.expected) << c.name;
    }
}

TEST_F(TweakCatalogStateTest, DestinationsFiltersAndSearchCombine) {
    state.liveValues = {{"dock.size", TweakValue::makeInt(30)},
                        {"finder.light", TweakValue::makeFloat(0.5)}};
    state.favoriteTweakIDs = {"finder.icons", "dock.hide", "gone.tweak"};
    struct Case {
        const char* name;
        TweakSidebarDestination destination;
        std::optional<TweakSafetyLevel> safety;
        TweakStatusFilter status;
        std::string query;
        std::vector<std::string> expected;
    };
    const auto all = TweakSidebarDestination::all();
    const Case cases[] = {
        {"category keeps its own guided tweaks",
         TweakSidebarDestination::category(TweakCategory::system),
         {},
         TweakStatusFilter::all,
         "",
         {"system.guided"}},
        {"favourites in catalog order, unknown ids left out",
         TweakSidebarDestination::plain(Kind::favorites),
         {},
         TweakStatusFilter::all,
         "",
         {"dock.hide", "finder.icons"}},
        {"modified page",
         TweakSidebarDestination::plain(Kind::modified),
         {},
         TweakStatusFilter::all,
         "",
         {"dock.size", "finder.light"}},
        {"a non-catalog page lists the catalog",
         TweakSidebarDestination::plain(Kind::snapshots),
         {},
         TweakStatusFilter::modifiedOnly,
         "",
         {"dock.size", "finder.light"}},
        {"safety filter",
         all,
         TweakSafetyLevel::restartsService,
         TweakStatusFilter::all,
         "",
         {"dock.hide"}},
        {"differs from recommended",
         all,
         {},
         TweakStatusFilter::differsFromRecommended,
         "",
         {"dock.size", "finder.light", "apps.safari"}},
        {"dotless and dotted i meet a plain one",
         all,
         {},
         TweakStatusFilter::all,
         "  ISIK  ",
         {"finder.light"}},
        {"icon words stand for one another",
         all,
         {},
         TweakStatusFilter::all,
         "İkon",
         {"finder.icons"}},
        {"every token must match", all, {}, TweakStatusFilter::all, "dock  hide", {"dock.hide"}},
        {"category titles are searched",
         all,
         {},
         TweakStatusFilter::all,
         "FINDER",
         {"finder.light", "finder.icons"}},
        {"spaces only search nothing",
         TweakSidebarDestination::category(TweakCategory::dock),
         {},
         TweakStatusFilter::all,
         "   ",
         {"dock.size", "dock.hide"}},
        {"no match", all, {}, TweakStatusFilter::all, "zzz", {}},
    };
    for (const auto& testCase : cases) {
        state.selectedDestination = testCase.destination;
        state.safetyFilter = testCase.safety;
        state.statusFilter = testCase.status;
        state.searchQuery = testCase.query;
        EXPECT_EQ(ids(state.filteredTweaks()), testCase.expected) << testCase.name;
    }
}

TEST_F(TweakCatalogStateTest, ProfileProgressAndDiffCountOnlyWritableKnownTweaks) {
    TweakProfile profile;
    // The map orders the ids; the rows must follow it whatever the profile was built from.
    profile.values = {{"finder.light", TweakValue::makeFloat(0.5)},
                      {"dock.size", TweakValue::makeInt(64)},
                      {"dock.hide", TweakValue::makeBool(true)},
                      {"apps.safari", TweakValue::makeBool(true)},
                      {"system.guided", TweakValue::makeBool(false)},
                      {"no.such.tweak", TweakValue::makeBool(true)}};
    state.liveValues = {{"dock.hide", TweakValue::makeBool(false)},
                        {"apps.safari", TweakValue::makeBool(false)}};
    struct Case {
        bool includeProtected;
        ProfileMatchProgress progress;
        std::vector<std::string> diffIds;
    };
    const Case cases[] = {
        // dock.size is unset, so at its default 64; the guided one counts but is never a row.
        {false, {2, 4}, {"dock.hide", "finder.light"}},
        {true, {2, 5}, {"apps.safari", "dock.hide", "finder.light"}},
    };
    for (const auto& testCase : cases) {
        state.includeProtectedAppsInModes = testCase.includeProtected;
        EXPECT_EQ(state.profileMatchProgress(profile), testCase.progress);
        const auto rows = state.profileDiff(profile);
        std::vector<std::string> rowIds;
        for (const auto& row : rows) {
            rowIds.push_back(row.id());
        }
        EXPECT_EQ(rowIds, testCase.diffIds) << testCase.includeProtected;
    }
    const auto hideRow = state.profileDiff(profile).front();
    EXPECT_EQ(hideRow.currentValue, TweakValue::makeBool(false));
    EXPECT_EQ(hideRow.targetValue, TweakValue::makeBool(true));

    profile.values = {{"dock.hide", TweakValue::makeBool(false)}};
    EXPECT_TRUE(state.profileDiff(profile).empty());
    EXPECT_EQ(state.profileMatchProgress(TweakProfile{}), (ProfileMatchProgress{0, 0}));
}

// A tweak the engine could not read holds `unset` like one whose key is absent, but its value is
// unknown: never modified (even beside a baseline it would differ from), never matching a
// profile (so no profile is active on it), always a difference and never known to be at its
// recommendation.
TEST_F(TweakCatalogStateTest, AValueThatCouldNotBeReadIsNeitherModifiedNorMatching) {
    TweakProfile defaults;
    defaults.values = {{"dock.size", TweakValue::makeInt(64)},
                       {"dock.hide", TweakValue::makeBool(false)}};
    struct Case {
        const char* name;
        std::set<std::string> unread;
        bool sizeModified;
        ProfileMatchProgress progress;
        std::vector<std::string> diffIds;
        std::vector<std::string> offRecommendation;
    };
    const Case cases[] = {
        // Read as absent, dock.size is at its default 64, which the baseline says it was not.
        {"all read", {}, true, {2, 2}, {}, {"dock.size", "apps.safari"}},
        {"dock.size unread",
         {"dock.size"},
         false,
         {1, 2},
         {"dock.size"},
         {"dock.size", "apps.safari"}},
        {"both unread",
         {"dock.size", "dock.hide"},
         false,
         {0, 2},
         {"dock.hide", "dock.size"},
         {"dock.size", "dock.hide", "apps.safari"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state.liveValues = {{"dock.size", TweakValue::makeUnset()},
                            {"dock.hide", TweakValue::makeBool(false)}};
        if (c.unread.contains("dock.hide")) {
            state.liveValues["dock.hide"] = TweakValue::makeUnset();
        }
        state.originalBaseline = {{"dock.size", TweakValue::makeInt(48)}};
        state.unreadTweakIds = c.unread;
        EXPECT_EQ(state.isModified(find("dock.size")), c.sizeModified);
        EXPECT_EQ(state.isUnread(find("dock.size")), c.unread.contains("dock.size"));
        EXPECT_EQ(state.profileMatchProgress(defaults), c.progress);
        std::vector<std::string> rowIds;
        for (const auto& row : state.profileDiff(defaults)) {
            rowIds.push_back(row.id());
        }
        EXPECT_EQ(rowIds, c.diffIds);
        state.statusFilter = TweakStatusFilter::differsFromRecommended;
        EXPECT_EQ(ids(state.filteredTweaks()), c.offRecommendation);
        state.statusFilter = TweakStatusFilter::all;
    }
}

// The built-in profiles that set the screenshot folder name it "~/Desktop"; the executor stores
// it written out under the home. After a reload of exactly those values each such profile must
// be active with no difference row, and the folder neither modified nor "≠ Recommended".
TEST(TweakCatalogStateModes, AProfileIsActiveWhenTheScreenshotFolderWasStoredWrittenOut) {
    test_support::ScopedTestHome scopedHome;
    const std::string desktop = (scopedHome.home() / "Desktop").string();
    const TweakDescriptor* folder = TweakCatalog::tweak("screenshots.location");
    ASSERT_NE(folder, nullptr);
    int profilesWithTheFolder = 0;
    for (const TweakProfile& profile : TweakCatalog::profiles()) {
        const auto named = profile.values.find("screenshots.location");
        if (named == profile.values.end()) {
            continue;
        }
        SCOPED_TRACE(profile.id);
        ++profilesWithTheFolder;
        ASSERT_EQ(named->second, TweakValue::makeString("~/Desktop"));
        TweakCatalogState state;
        state.catalog = TweakCatalog::sharedAllTweaks();
        state.liveValuesLoaded = true;
        state.liveValues = profile.values;
        state.liveValues["screenshots.location"] = TweakValue::makeString(desktop);

        const ProfileMatchProgress progress = state.profileMatchProgress(profile);
        EXPECT_GT(progress.total, 0);
        EXPECT_EQ(progress.matched, progress.total);
        EXPECT_TRUE(state.profileDiff(profile).empty());
        EXPECT_FALSE(state.isModified(*folder));
        state.statusFilter = TweakStatusFilter::differsFromRecommended;
        state.selectedDestination = TweakSidebarDestination::category(TweakCategory::screenshots);
        const std::vector<std::string> differing = ids(state.filteredTweaks());
        EXPECT_EQ(std::count(differing.begin(), differing.end(), "screenshots.location"), 0);

        // Another folder is a real difference.
        state.liveValues["screenshots.location"] = TweakValue::makeString(desktop + "/Shots");
        EXPECT_EQ(state.profileMatchProgress(profile).matched, progress.total - 1);
        ASSERT_EQ(state.profileDiff(profile).size(), 1U);
        EXPECT_EQ(state.profileDiff(profile).front().id(), "screenshots.location");
    }
    EXPECT_GT(profilesWithTheFolder, 0);
}

TEST_F(TweakCatalogStateTest, TogglingTwiceLeavesTheFavouritesAsTheyWere) {
    state.favoriteTweakIDs = {"gone.tweak", "dock.size"};
    state.toggleFavorite("apps.safari");
    EXPECT_EQ(state.sortedFavoriteTweakIDs(),
              (std::vector<std::string>{"apps.safari", "dock.size", "gone.tweak"}));
    state.toggleFavorite("apps.safari");
    EXPECT_EQ(state.sortedFavoriteTweakIDs(),
              (std::vector<std::string>{"dock.size", "gone.tweak"}));
}

TEST(TweakSearchFolding, FoldsTurkishLettersCaseAndDiacritics) {
    struct Case {
        std::string text;
        std::string folded;
    };
    const Case cases[] = {
        {"  ISIK\n", "isik"},
        {"ışık", "isik"},
        {"İkon", "ikon"},
        {"Şeffaf Görünüm", "seffaf gorunum"},
        {"Ünlü", "unlu"},
        {"", ""},
        // Plain ASCII skips the diacritics; decomposed marks are still removed.
        {"Dock AutoHide-Delay 0.5", "dock autohide-delay 0.5"},
        {"  \t ", ""},
        {"Gore\xCC\x81v", "gorev"},
        {"ICON i\xCC\x87", "icon i"},
    };
    for (const auto& [text, folded] : cases) {
        EXPECT_EQ(foldForSearch(text), folded) << text;
    }
}

}  // namespace
}  // namespace dovrel
