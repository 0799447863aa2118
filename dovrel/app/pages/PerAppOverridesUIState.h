#pragma once

#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "dovrel/core/perapp/InstalledMacApp.h"
#include "dovrel/core/perapp/PerAppOverrideState.h"

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace dovrel {

// The per-application page's own state (the list's search and its Customized filter) and the
// rules that pick the rows, the selected application and the state its cards show.
struct PerAppOverridesUIState {
    using States = std::map<std::string, PerAppOverrideState>;
    using Failures = std::map<std::string, DefaultsExecutorError>;

    std::string searchQuery;
    bool showOverriddenOnly = false;

    // The installed applications in their order, narrowed to those with an override when the
    // filter is on, then to those whose name or bundle identifier contains the trimmed,
    // lower-cased query.
    std::vector<InstalledMacApp> filteredApps(std::span<const InstalledMacApp> installed,
                                              const States& states) const;

    // The Customized pill: installed applications with at least one override, so the count
    // matches the rows the pill shows (a removed application's stored state does not count); the
    // scan's summary counts alike (PerAppCounts).
    static std::size_t customizedCount(std::span<const InstalledMacApp> installed,
                                       const States& states);

    // The explicit selection when it is installed (none when it is not), else the first
    // filtered application, else the first installed one.
    static std::optional<InstalledMacApp> selectedApp(
        std::span<const InstalledMacApp> installed, std::span<const InstalledMacApp> filtered,
        const std::optional<std::string>& selectedBundleID);

    // What the cards show: the application's stored state, an empty one of its identifier, or,
    // with no application, an empty one with an empty identifier.
    static PerAppOverrideState activeState(const std::optional<InstalledMacApp>& app,
                                           const States& states);

    static int rowOverrideCount(const std::string& bundleIdentifier, const States& states);

    // Why the application's overrides are unknown, none when they are known: its last read did
    // not happen, or its preferences lie in a protected container that no read has opened. Such
    // an application counts neither as customized nor as one without overrides.
    static std::optional<DefaultsExecutorError> unreadFailure(const InstalledMacApp& app,
                                                              const States& states,
                                                              const Failures& failures);
    static std::size_t unreadCount(std::span<const InstalledMacApp> installed, const States& states,
                                   const Failures& failures);
};

// One of the three switch cards: its key and the value each of its three chips writes, in chip
// order. App Nap's chips run true before false: "Disable App Nap" writes NSAppSleepDisabled true.
struct PerAppSwitchCard {
    PerAppOverrideKey key;
    std::array<std::optional<bool>, 3> chipValues;

    static const std::array<PerAppSwitchCard, 3>& all();
    static std::optional<bool> storedValue(PerAppOverrideKey key, const PerAppOverrideState& state);
};

}  // namespace dovrel
