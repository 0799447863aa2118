/*
 * Keeps the Studio settings in a PelmUserDefaults store under the application domain, reading and
 * writing each value straight through with no cache. defaults() picks the store on each access: a
 * store given at construction is used throughout, and without one the shared store is fetched
 * every time.
 */
#include "dovrel/app/viewmodels/UserDefaultsStudioSettings.h"

#include <utility>

namespace dovrel {

using pelm::PelmUserDefaults;

UserDefaultsStudioSettings::UserDefaultsStudioSettings(std::shared_ptr<PelmUserDefaults> defaults)
    : defaults_(std::move(defaults)) {}

std::shared_ptr<PelmUserDefaults> UserDefaultsStudioSettings::defaults() const {
    return defaults_ ? defaults_ : PelmUserDefaults::shared();
}

// A key that was never written reads as false.
bool UserDefaultsStudioSettings::includeProtectedAppsInModes() const {
    return defaults()
        ->boolean(PelmUserDefaults::applicationDomain(), kIncludeProtectedAppsKey)
        .value_or(false);
}

void UserDefaultsStudioSettings::setIncludeProtectedAppsInModes(bool include) {
    defaults()->setBool(PelmUserDefaults::applicationDomain(), kIncludeProtectedAppsKey, include);
}

// A missing list reads as empty.
std::vector<std::string> UserDefaultsStudioSettings::favoriteTweakIDs() const {
    return defaults()
        ->stringArray(PelmUserDefaults::applicationDomain(), kFavoriteTweakIDsKey)
        .value_or(std::vector<std::string>{});
}

void UserDefaultsStudioSettings::setFavoriteTweakIDs(const std::vector<std::string>& ids) {
    defaults()->setStringArray(PelmUserDefaults::applicationDomain(), kFavoriteTweakIDsKey, ids);
}

}  // namespace dovrel
