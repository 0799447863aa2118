#pragma once

#include <string>
#include <vector>

namespace dovrel {

// The Studio's own two user defaults (the application's domain of the preference store): whether
// batch operations include protected application containers, and the starred tweaks. Writes are
// fire-and-forget: a failure is reported, never thrown. Safe from any thread.
class StudioSettings {
  public:
    static constexpr const char* kIncludeProtectedAppsKey = "dovrel.includeProtectedAppsInModes";
    static constexpr const char* kFavoriteTweakIDsKey = "dovrel.favoriteTweakIDs";

    virtual ~StudioSettings() = default;

    // False when absent.
    virtual bool includeProtectedAppsInModes() const = 0;
    virtual void setIncludeProtectedAppsInModes(bool include) = 0;
    // Empty when absent.
    virtual std::vector<std::string> favoriteTweakIDs() const = 0;
    virtual void setFavoriteTweakIDs(const std::vector<std::string>& ids) = 0;
};

}  // namespace dovrel
