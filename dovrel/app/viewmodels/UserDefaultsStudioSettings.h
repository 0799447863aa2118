#pragma once

#include "dovrel/app/viewmodels/StudioSettings.h"
#include "pelmkit/core/system/PelmUserDefaults.h"

#include <memory>
#include <string>
#include <vector>

namespace dovrel {

// StudioSettings in the kit's user defaults, under the running program's domain, as a Boolean
// and a list of texts (in the programs, the preference store, where `defaults read` shows them).
class UserDefaultsStudioSettings : public StudioSettings {
  public:
    // No store: the process-wide one, looked up at each access.
    explicit UserDefaultsStudioSettings(std::shared_ptr<pelm::PelmUserDefaults> defaults = nullptr);

    bool includeProtectedAppsInModes() const override;
    void setIncludeProtectedAppsInModes(bool include) override;
    std::vector<std::string> favoriteTweakIDs() const override;
    void setFavoriteTweakIDs(const std::vector<std::string>& ids) override;

  private:
    std::shared_ptr<pelm::PelmUserDefaults> defaults() const;

    std::shared_ptr<pelm::PelmUserDefaults> defaults_;
};

}  // namespace dovrel
