#pragma once

#include "dovrel/app/viewmodels/StudioSettings.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dovrel {

// StudioSettings in the preference store that the `defaults` stand-in keeps, under the running
// program's domain, as a Boolean and an array of strings (what `defaults read` shows for them).
class PreferenceStoreStudioSettings : public StudioSettings {
  public:
    // No root: the preference store's default root, looked up at each access.
    explicit PreferenceStoreStudioSettings(std::optional<std::filesystem::path> root = {});

    bool includeProtectedAppsInModes() const override;
    void setIncludeProtectedAppsInModes(bool include) override;
    std::vector<std::string> favoriteTweakIDs() const override;
    void setFavoriteTweakIDs(const std::vector<std::string>& ids) override;

  private:
    std::filesystem::path root() const;

    std::optional<std::filesystem::path> root_;
};

}  // namespace dovrel
