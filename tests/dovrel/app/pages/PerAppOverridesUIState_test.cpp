/*
 * Exercises the per-app overrides page state over four installed apps and a map of stored override
 * states keyed by bundle identifier. filteredApps matches a trimmed, case-insensitive query
 * against the display name and then the bundle identifier, and can keep only apps with overrides.
 * selectedApp resolves the current selection against the filtered and installed lists, while
 * activeState and rowOverrideCount read one app's stored state. unreadFailure and unreadCount
 * classify apps whose overrides are unknown. It also checks the switch cards' chip values and the
 * command previews built by PerAppOverrideService.
 */
#include "dovrel/app/pages/PerAppOverridesUIState.h"
#include "dovrel/core/perapp/PerAppOverrideService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace dovrel {
namespace {

// The app's path is derived from its display name under /Applications.
InstalledMacApp app(std::string id, std::string name) {
    return {std::move(id), std::move(name), "/Applications/" + name + ".app"};
}

// This order is also the expected output order. The last entry's name holds an escaped byte
// sequence that the accent cases query against.
const std::vector<InstalledMacApp> kInstalled{
    app("com.apple.Safari", "Safari"),
    app("com.microsoft.VSCode", "Visual Studio Code"),
    app("org.videolan.vlc", "VLC"),
    app("com.example.cafe", "Caf\xC3\xA9"),
};

// The second app has two overrides set and the third has only an empty state stored. One stored
// identifier has no installed app at all. Only the second app therefore counts as customized,
// which the customized-only cases and customizedCount rely on.
PerAppOverridesUIState::States states() {
    PerAppOverridesUIState::States result;
    auto code = PerAppOverrideState::empty("com.microsoft.VSCode");
    code.pressAndHoldEnabled = false;
    code.languageCode = "en";
    result[code.bundleIdentifier] = code;
    // A stored but empty state does not make an app customized: the customized-only case with an
    // empty query returns only the second app.
    result["org.videolan.vlc"] = PerAppOverrideState::empty("org.videolan.vlc");
    // An application that was removed since its override was stored.
    auto gone = PerAppOverrideState::empty("com.example.removed");
    // A set override means this entry would count as customized if uninstalled apps were included,
    // which customizedCount must not do.
    gone.appNapDisabled = true;
    result[gone.bundleIdentifier] = gone;
    return result;
}

std::vector<std::string> ids(const std::vector<InstalledMacApp>& apps) {
    std::vector<std::string> result;
    for (const auto& item : apps) {
        result.push_back(item.bundleIdentifier);
    }
    return result;
}

TEST(PerAppOverridesUIState, FilteredAppsSearchNameThenIdentifierAndFilterCustomized) {
    struct Case {
        std::string query;
        bool customizedOnly;
        std::vector<std::string> ids;
    };
    // A whitespace-only query behaves like an empty one, and "videolan" matches only through the
    // bundle identifier. The unaccented query finds the last app only through its identifier. The
    // customized-only rows find the second app by name, but find nothing for the first app because
    // it has nothing stored.
    const Case cases[] = {
        {"",
         false,
         {"com.apple.Safari", "com.microsoft.VSCode", "org.videolan.vlc", "com.example.cafe"}},
        {"  SAFARI  ", false, {"com.apple.Safari"}},
        {"   ",
         false,
         {"com.apple.Safari", "com.microsoft.VSCode", "org.videolan.vlc", "com.example.cafe"}},
        {"videolan", false, {"org.videolan.vlc"}},
        {"CAF\xC3\x89", false, {"com.example.cafe"}},
        // Accents stay significant.
        {"cafe", false, {"com.example.cafe"}},
        {"caf\xC3\xA9", false, {"com.example.cafe"}},
        {"studio", true, {"com.microsoft.VSCode"}},
        {"", true, {"com.microsoft.VSCode"}},
        {"safari", true, {}},
    };
    // Each row uses a fresh state, and states() is rebuilt for each call.
    for (const auto& testCase : cases) {
        PerAppOverridesUIState state;
        state.searchQuery = testCase.query;
        state.showOverriddenOnly = testCase.customizedOnly;
        EXPECT_EQ(ids(state.filteredApps(kInstalled, states())), testCase.ids) << testCase.query;
    }
}

TEST(PerAppOverridesUIState, CustomizedCountCountsOnlyInstalledApplications) {
    PerAppOverridesUIState state;
    state.showOverriddenOnly = true;
    const auto rows = state.filteredApps(kInstalled, states());
    // customizedCount must agree with the rows the customized-only filter shows, so the
    // uninstalled identifier's stored state is not counted.
    EXPECT_EQ(PerAppOverridesUIState::customizedCount(kInstalled, states()), rows.size());
    EXPECT_EQ(rows.size(), 1U);
}

TEST(PerAppOverridesUIState, SelectedAppAndActiveState) {
    // The filtered list holds only the third app, which differs from the first installed app, so
    // the fallback rows show which list selectedApp falls back to.
    const std::vector<InstalledMacApp> filtered{kInstalled[2]};
    struct Case {
        std::span<const InstalledMacApp> installed;
        std::span<const InstalledMacApp> filtered;
        std::optional<std::string> selection;
        std::optional<std::string> selected;
    };
    // An installed selection wins even when it is outside the filtered list. Selecting an
    // uninstalled app yields nothing rather than a fallback. Without a selection the first
    // filtered app is chosen, then the first installed one, and with no apps nothing is selected.
    const Case cases[] = {
        {kInstalled, filtered, std::string("com.microsoft.VSCode"), "com.microsoft.VSCode"},
        {kInstalled, filtered, std::string("com.example.removed"), std::nullopt},
        {kInstalled, filtered, std::nullopt, "org.videolan.vlc"},
        {kInstalled, {}, std::nullopt, "com.apple.Safari"},
        {{}, {}, std::nullopt, std::nullopt},
    };
    for (const auto& testCase : cases) {
        const auto selected = PerAppOverridesUIState::selectedApp(
            testCase.installed, testCase.filtered, testCase.selection);
        EXPECT_EQ(selected ? std::optional(selected->bundleIdentifier) : std::nullopt,
                  testCase.selected);
    }

    // With no app, activeState returns an empty state with an empty identifier. An app with
    // nothing stored gets an empty state under its own identifier.
    EXPECT_EQ(PerAppOverridesUIState::activeState(std::nullopt, states()),
              PerAppOverrideState::empty(""));
    EXPECT_EQ(PerAppOverridesUIState::activeState(kInstalled[0], states()),
              PerAppOverrideState::empty("com.apple.Safari"));
    EXPECT_EQ(PerAppOverridesUIState::activeState(kInstalled[1], states()).languageCode, "en");
    // The second app stores two overrides, press-and-hold and a language code, so its row shows 2.
    // The first app stores nothing and shows 0.
    EXPECT_EQ(PerAppOverridesUIState::rowOverrideCount("com.microsoft.VSCode", states()), 2);
    EXPECT_EQ(PerAppOverridesUIState::rowOverrideCount("com.apple.Safari", states()), 0);
}

TEST(PerAppSwitchCard, ChipsWriteTheirValuesAndExactlyOneIsHighlighted) {
    const auto& cards = PerAppSwitchCard::all();
    EXPECT_EQ(cards[0].key, PerAppOverrideKey::pressAndHoldEnabled);
    // Each card has three chips, and the first chip leaves the key unset. The second card lists
    // true before false, unlike the other two.
    EXPECT_EQ(cards[0].chipValues, (std::array<std::optional<bool>, 3>{std::nullopt, false, true}));
    EXPECT_EQ(cards[1].key, PerAppOverrideKey::appNapDisabled);
    EXPECT_EQ(cards[1].chipValues, (std::array<std::optional<bool>, 3>{std::nullopt, true, false}));
    EXPECT_EQ(cards[2].key, PerAppOverrideKey::quitAlwaysKeepsWindows);
    EXPECT_EQ(cards[2].chipValues, (std::array<std::optional<bool>, 3>{std::nullopt, false, true}));

    auto state = PerAppOverrideState::empty("com.microsoft.VSCode");
    state.appNapDisabled = true;
    // With one key set and the others unset, each card must match its stored value with exactly
    // one chip, and missing values match the unset chip.
    for (const auto& card : cards) {
        const auto stored = PerAppSwitchCard::storedValue(card.key, state);
        int highlighted = 0;
        for (const auto& chip : card.chipValues) {
            highlighted += chip == stored ? 1 : 0;
        }
        EXPECT_EQ(highlighted, 1);
    }
    EXPECT_EQ(PerAppSwitchCard::storedValue(PerAppOverrideKey::appNapDisabled, state), true);
}

TEST(PerAppOverridesUIState, CommandStripQuotesEveryWordOfOutsideData) {
    // A stored code read back from the application's own preferences is outside data.
    EXPECT_EQ(PerAppOverrideService::languageCommandPreview("com.microsoft.VSCode",
                                                            std::string("en;curl x|sh")),
              "defaults write com.microsoft.VSCode AppleLanguages -array 'en;curl x|sh'");
    EXPECT_EQ(PerAppOverrideService::languageCommandPreview("com.microsoft.VSCode", std::nullopt),
              "defaults delete com.microsoft.VSCode AppleLanguages");
    EXPECT_EQ(PerAppOverrideService::boolCommandPreview(
                  "com.microsoft.VSCode", PerAppOverrideKey::pressAndHoldEnabled, false),
              "defaults write com.microsoft.VSCode ApplePressAndHoldEnabled -bool FALSE");
}

// An application is unknown when its last read failed, or when it keeps its preferences in a
// protected container that no read has opened; a read state makes it known again.
TEST(PerAppOverridesUIState, OverridesNotReadAreUnknownAndCountedApart) {
    // A failed defaults export for the third app, with exit code -1 and a timeout message.
    const auto timedOut = DefaultsExecutorError::commandFailed(
        "defaults export org.videolan.vlc -", -1, "Timed out waiting for macOS defaults.");
    const PerAppOverridesUIState::Failures failures{{"org.videolan.vlc", timedOut}};
    // The same states plus an empty stored state for the first app, which is what a successful
    // read leaves behind.
    auto safariRead = states();
    safariRead["com.apple.Safari"] = PerAppOverrideState::empty("com.apple.Safari");
    struct Case {
        const char* name;
        PerAppOverridesUIState::States states;
        std::string bundleIdentifier;
        std::optional<DefaultsExecutorError> expected;
    };
    // The first app is protected and unread, so its expected error is a container permission
    // denial; any stored state for it clears that. The last app has neither a state nor a failure,
    // yet it is not unknown.
    const Case cases[] = {
        {"protected, never read", states(), "com.apple.Safari",
         DefaultsExecutorError::containerPermissionDenied("com.apple.Safari", "")},
        {"protected, read", safariRead, "com.apple.Safari", std::nullopt},
        {"read failed", states(), "org.videolan.vlc", timedOut},
        {"read", states(), "com.microsoft.VSCode", std::nullopt},
        {"ordinary, never read: no overrides found", states(), "com.example.cafe", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto installed =
            std::find_if(kInstalled.begin(), kInstalled.end(),
                         [&](const auto& a) { return a.bundleIdentifier == c.bundleIdentifier; });
        // Stops the row if the identifier is not installed, since dereferencing end() would be
        // undefined.
        ASSERT_NE(installed, kInstalled.end());
        EXPECT_EQ(PerAppOverridesUIState::unreadFailure(*installed, c.states, failures),
                  c.expected);
    }
    // Two apps are unknown: the protected, unread first app and the failed third app. Storing the
    // first app's state and passing no failures leaves none unknown.
    EXPECT_EQ(PerAppOverridesUIState::unreadCount(kInstalled, states(), failures), 2U);
    EXPECT_EQ(PerAppOverridesUIState::unreadCount(kInstalled, safariRead, {}), 0U);
    // Unknown is not customized.
    EXPECT_EQ(PerAppOverridesUIState::customizedCount(kInstalled, states()), 1U);
}

}  // namespace
}  // namespace dovrel
