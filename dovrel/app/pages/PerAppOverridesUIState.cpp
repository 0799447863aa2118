#include "dovrel/app/pages/PerAppOverridesUIState.h"

#include "dovrel/app/viewmodels/PerAppCounts.h"
#include "dovrel/app/viewmodels/StudioQtText.h"

namespace dovrel {

namespace {

// Lower-cased with Unicode's locale-independent mapping; accents and width stay as they are.
QString lowered(const std::string& text) {
    return qText(text).toLower();
}

using PerAppCounts::hasOverride;

}  // namespace

std::vector<InstalledMacApp> PerAppOverridesUIState::filteredApps(
    std::span<const InstalledMacApp> installed, const States& states) const {
    const auto query = qText(searchQuery).trimmed().toLower();
    std::vector<InstalledMacApp> apps;
    for (const auto& app : installed) {
        if (showOverriddenOnly && !hasOverride(app.bundleIdentifier, states)) {
            continue;
        }
        if (!query.isEmpty() && !lowered(app.displayName).contains(query) &&
            !lowered(app.bundleIdentifier).contains(query)) {
            continue;
        }
        apps.push_back(app);
    }
    return apps;
}

std::size_t PerAppOverridesUIState::customizedCount(std::span<const InstalledMacApp> installed,
                                                    const States& states) {
    return PerAppCounts::customizedCount(installed, states);
}

std::optional<InstalledMacApp> PerAppOverridesUIState::selectedApp(
    std::span<const InstalledMacApp> installed, std::span<const InstalledMacApp> filtered,
    const std::optional<std::string>& selectedBundleID) {
    if (selectedBundleID) {
        for (const auto& app : installed) {
            if (app.bundleIdentifier == *selectedBundleID) {
                return app;
            }
        }
        return std::nullopt;
    }
    if (!filtered.empty()) {
        return filtered.front();
    }
    if (!installed.empty()) {
        return installed.front();
    }
    return std::nullopt;
}

PerAppOverrideState PerAppOverridesUIState::activeState(const std::optional<InstalledMacApp>& app,
                                                        const States& states) {
    if (!app) {
        return PerAppOverrideState::empty("");
    }
    const auto entry = states.find(app->bundleIdentifier);
    return entry != states.end() ? entry->second
                                 : PerAppOverrideState::empty(app->bundleIdentifier);
}

int PerAppOverridesUIState::rowOverrideCount(const std::string& bundleIdentifier,
                                             const States& states) {
    const auto entry = states.find(bundleIdentifier);
    return entry != states.end() ? entry->second.activeOverrideCount() : 0;
}

std::optional<DefaultsExecutorError> PerAppOverridesUIState::unreadFailure(
    const InstalledMacApp& app, const States& states, const Failures& failures) {
    return PerAppCounts::unreadFailure(app, states, failures);
}

std::size_t PerAppOverridesUIState::unreadCount(std::span<const InstalledMacApp> installed,
                                                const States& states, const Failures& failures) {
    return PerAppCounts::unreadCount(installed, states, failures);
}

const std::array<PerAppSwitchCard, 3>& PerAppSwitchCard::all() {
    static const std::array<PerAppSwitchCard, 3> cards{{
        {PerAppOverrideKey::pressAndHoldEnabled, {std::nullopt, false, true}},
        {PerAppOverrideKey::appNapDisabled, {std::nullopt, true, false}},
        {PerAppOverrideKey::quitAlwaysKeepsWindows, {std::nullopt, false, true}},
    }};
    return cards;
}

std::optional<bool> PerAppSwitchCard::storedValue(PerAppOverrideKey key,
                                                  const PerAppOverrideState& state) {
    switch (key) {
        case PerAppOverrideKey::pressAndHoldEnabled:
            return state.pressAndHoldEnabled;
        case PerAppOverrideKey::appNapDisabled:
            return state.appNapDisabled;
        case PerAppOverrideKey::quitAlwaysKeepsWindows:
            return state.quitAlwaysKeepsWindows;
        case PerAppOverrideKey::appleLanguages:
            break;
    }
    return std::nullopt;
}

}  // namespace dovrel
