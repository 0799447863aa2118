/*
 * Holds a companion list and a shared installation checker, and asks that checker once per
 * companion for where it is installed. The result is a list of statuses. The two static
 * uninstalled overloads then filter any status list the caller already has, keeping its order: one
 * keeps every companion that is not installed, the other keeps only those tied to one tweak
 * category. scanStatuses is the only step that queries the checker.
 */
#include "dovrel/core/companions/PelmSystemCompanionService.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace dovrel {

PelmSystemCompanionService::PelmSystemCompanionService(
    std::vector<PelmSystemCompanion> catalog,
    std::shared_ptr<const PelmAppInstallationChecking> checker)
    : checker_(std::move(checker)), catalog_(std::move(catalog)) {
    // The check runs after the member initializers, so it tests the pointer that was moved in.
    // Without it, checker() and every later scan would dereference a null pointer.
    if (!checker_) {
        throw std::invalid_argument("PelmSystemCompanionService needs an installation checker");
    }
}

std::vector<PelmSystemCompanionStatus> PelmSystemCompanionService::scanStatuses() const {
    std::vector<PelmSystemCompanionStatus> statuses;
    // There is exactly one status per companion, so reserving the catalog size avoids any
    // regrowth; an empty catalog gives an empty list.
    statuses.reserve(catalog_.size());
    for (const PelmSystemCompanion& companion : catalog_) {
        statuses.push_back(PelmSystemCompanionStatus{
            .companion = companion, .installedURL = checker_->installedURL(companion)});
    }
    return statuses;
}

std::vector<PelmSystemCompanionStatus> PelmSystemCompanionService::uninstalled(
    const std::vector<PelmSystemCompanionStatus>& statuses) {
    std::vector<PelmSystemCompanionStatus> result;
    // Duplicates and order pass through unchanged; an empty input gives an empty result.
    std::copy_if(statuses.begin(), statuses.end(), std::back_inserter(result),
                 [](const PelmSystemCompanionStatus& status) { return !status.isInstalled(); });
    return result;
}

std::vector<PelmSystemCompanionStatus> PelmSystemCompanionService::uninstalled(
    TweakCategory category, const std::vector<PelmSystemCompanionStatus>& statuses) {
    std::vector<PelmSystemCompanionStatus> result;
    std::copy_if(statuses.begin(), statuses.end(), std::back_inserter(result),
                 [category](const PelmSystemCompanionStatus& status) {
                     // A companion whose related list is empty never matches here, even when it is
                     // not installed.
                     const auto& related = status.companion.relatedCategories;
                     return !status.isInstalled() &&
                            std::find(related.begin(), related.end(), category) != related.end();
                 });
    return result;
}

}  // namespace dovrel
