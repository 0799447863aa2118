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

    // Never fails: an identifier that is refused, a protected application or a failed read gives
    // the empty state.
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
