#pragma once

#include "dovrel/app/viewmodels/StudioSettings.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

// StudioSettings in memory, remembering how often each was written.
class InMemoryStudioSettings : public dovrel::StudioSettings {
  public:
    bool includeProtectedAppsInModes() const override {
        std::lock_guard lock(mutex_);
        return include_;
    }
    void setIncludeProtectedAppsInModes(bool include) override {
        std::lock_guard lock(mutex_);
        include_ = include;
        ++includeWrites_;
    }
    std::vector<std::string> favoriteTweakIDs() const override {
        std::lock_guard lock(mutex_);
        return favorites_;
    }
    void setFavoriteTweakIDs(const std::vector<std::string>& ids) override {
        std::lock_guard lock(mutex_);
        favorites_ = ids;
        ++favoriteWrites_;
    }

    int includeWrites() const {
        std::lock_guard lock(mutex_);
        return includeWrites_;
    }
    int favoriteWrites() const {
        std::lock_guard lock(mutex_);
        return favoriteWrites_;
    }

  private:
    mutable std::mutex mutex_;
    bool include_ = false;
    std::vector<std::string> favorites_;
    int includeWrites_ = 0;
    int favoriteWrites_ = 0;
};

}  // namespace test_support
