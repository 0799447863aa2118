#pragma once

#include "dovrel/core/perapp/PerAppOverrideState.h"

#include <optional>
#include <string>

namespace dovrel {

// The road through which the front ends read and change one application's overrides. Every
// identifier must be a bundle identifier (PerAppOverrideService::validateBundleIdentifier); the
// changes throw DefaultsExecutorError. Implementations hold no state and may be used from any
// thread; callers run one change per application at a time.
class PerAppDefaultsExecuting {
  public:
    virtual ~PerAppDefaultsExecuting() = default;

    // The overrides as stored; a domain nobody wrote has none. A read that did not happen throws
    // DefaultsExecutorError with its reason (a refused identifier, a protected container that
    // stays closed without Full Disk Access, a time-out, a failed command): an application whose
    // preferences were not read must not pass for one without overrides.
    virtual PerAppOverrideState readState(const std::string& bundleIdentifier) const = 0;
    // No code removes the override.
    virtual void setLanguage(const std::optional<std::string>& code,
                             const std::string& bundleIdentifier) const = 0;
    // No value removes the override.
    virtual void setBoolOverride(std::optional<bool> value, PerAppOverrideKey key,
                                 const std::string& bundleIdentifier) const = 0;
    // Removes the four keys in key order and stops at the first failure.
    virtual void resetAllOverrides(const std::string& bundleIdentifier) const = 0;
};

}  // namespace dovrel
