#pragma once

#include "dovrel/core/perapp/PerAppOverrideState.h"
#include "pelmkit/core/localization/PelmLanguage.h"

#include <exception>
#include <optional>
#include <string>

namespace dovrel {

// A per-application change refused before anything was written: the override's key in the
// application's domain is also a tweak of the catalog (System Settings' own window restoration is
// `system.resume-apps`). Written here it would leave no baseline and no record, so a later
// rollback of the tweak would land on this value instead of the original.
class PerAppCatalogTweakError : public std::exception {
  public:
    PerAppCatalogTweakError(std::string bundleIdentifier, PerAppOverrideKey key,
                            std::string tweakId);

    const std::string& bundleIdentifier() const { return bundleIdentifier_; }
    PerAppOverrideKey key() const { return key_; }
    const std::string& tweakId() const { return tweakId_; }

    std::string errorDescription(std::optional<pelm::PelmLanguage> language = std::nullopt) const;
    const char* what() const noexcept override;

  private:
    std::string bundleIdentifier_;
    PerAppOverrideKey key_;
    std::string tweakId_;
    mutable std::string whatText_;
};

}  // namespace dovrel
