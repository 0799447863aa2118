/*
 * Derives each count by walking the installed list and asking one per-application test of each
 * entry, so stored states of applications outside that list never add to either count.
 */
#include "dovrel/app/viewmodels/PerAppCounts.h"

namespace dovrel::PerAppCounts {

bool hasOverride(const std::string& bundleIdentifier, const States& states) {
    const auto entry = states.find(bundleIdentifier);
    // An application with no stored state counts as having no override.
    return entry != states.end() && entry->second.hasAnyOverride();
}

std::size_t customizedCount(std::span<const InstalledMacApp> installed, const States& states) {
    std::size_t count = 0;
    for (const auto& app : installed) {
        count += hasOverride(app.bundleIdentifier, states) ? 1 : 0;
    }
    return count;
}

std::optional<DefaultsExecutorError> unreadFailure(const InstalledMacApp& app, const States& states,
                                                   const Failures& failures) {
    // A recorded read failure is returned first, even when a state is also stored.
    if (const auto failure = failures.find(app.bundleIdentifier); failure != failures.end()) {
        return failure->second;
    }
    // The failure is made up only when no state is stored, so a protected application that was
    // read successfully counts as known.
    if (app.requiresFullDiskAccess() && states.count(app.bundleIdentifier) == 0) {
        return DefaultsExecutorError::containerPermissionDenied(app.bundleIdentifier, {});
    }
    return std::nullopt;
}

std::size_t unreadCount(std::span<const InstalledMacApp> installed, const States& states,
                        const Failures& failures) {
    std::size_t count = 0;
    for (const auto& app : installed) {
        count += unreadFailure(app, states, failures) ? 1 : 0;
    }
    return count;
}

}  // namespace dovrel::PerAppCounts
