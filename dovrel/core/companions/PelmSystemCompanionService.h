#pragma once

#include "dovrel/core/models/TweakCategory.h"
#include "dovrel/core/companions/PelmSystemCompanion.h"

#include <memory>
#include <vector>

namespace dovrel {

// Turns a companion list into installation statuses and picks the companions worth suggesting.
class PelmSystemCompanionService {
  public:
    PelmSystemCompanionService(std::vector<PelmSystemCompanion> catalog,
                               std::shared_ptr<const PelmAppInstallationChecking> checker);

    const PelmAppInstallationChecking& checker() const { return *checker_; }
    const std::vector<PelmSystemCompanion>& catalog() const { return catalog_; }

    // One status per companion, in catalog order; touches the disk for each, so keep it off the
    // GUI thread.
    std::vector<PelmSystemCompanionStatus> scanStatuses() const;

    // The statuses of companions that are not installed, in the given order.
    static std::vector<PelmSystemCompanionStatus> uninstalled(
        const std::vector<PelmSystemCompanionStatus>& statuses);
    // The same, only those whose related categories include `category`.
    static std::vector<PelmSystemCompanionStatus> uninstalled(
        TweakCategory category, const std::vector<PelmSystemCompanionStatus>& statuses);

  private:
    std::shared_ptr<const PelmAppInstallationChecking> checker_;
    std::vector<PelmSystemCompanion> catalog_;
};

}  // namespace dovrel
