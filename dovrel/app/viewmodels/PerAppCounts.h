#pragma once

#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "dovrel/core/perapp/InstalledMacApp.h"
#include "dovrel/core/perapp/PerAppOverrideState.h"

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>

// How many installed applications have overrides and how many are unknown: one count for the
// scan's summary, the page's Customized pill and its list, so that they never disagree.
namespace dovrel::PerAppCounts {

using States = std::map<std::string, PerAppOverrideState>;
using Failures = std::map<std::string, DefaultsExecutorError>;

bool hasOverride(const std::string& bundleIdentifier, const States& states);

// Installed applications with at least one override (a removed application's stored state does
// not count).
std::size_t customizedCount(std::span<const InstalledMacApp> installed, const States& states);

// Why the application's overrides are unknown, none when they are known: its last read did not
// happen, or its preferences lie in a protected container that no read has opened. Such an
// application counts neither as customized nor as one without overrides.
std::optional<DefaultsExecutorError> unreadFailure(const InstalledMacApp& app, const States& states,
                                                   const Failures& failures);
std::size_t unreadCount(std::span<const InstalledMacApp> installed, const States& states,
                        const Failures& failures);

}  // namespace dovrel::PerAppCounts
