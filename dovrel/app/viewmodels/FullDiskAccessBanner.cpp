/*
 * Keeps the banner's domain list ascending and without duplicates, and keeps its refused set, one
 * entry per item. A batch report replaces both parts at once, while a single refusal is merged
 * into them.
 */
#include "dovrel/app/viewmodels/FullDiskAccessBanner.h"

#include <algorithm>
#include <utility>

namespace dovrel {

void FullDiskAccessBanner::update(const TweakBatchReport& report) {
    auto domains = report.fdaBlockedDomains();
    if (!domains.empty()) {
        // A tweak a batch reported twice is still one tweak the user has to unlock.
        std::set<std::string> refusedTweaks;
        for (const auto& item : report.skipped) {
            if (item.requiresFullDiskAccess) {
                refusedTweaks.insert(item.tweakId);
            }
        }
        blockedDomains = std::move(domains);
        refused = std::move(refusedTweaks);
    } else if (!report.applied.empty()) {
        blockedDomains.clear();
        refused.clear();
    }
}

void FullDiskAccessBanner::record(const std::string& domain, const std::string& refusedItem) {
    // Inserting at the lower bound keeps the list ascending, and a domain that is already present
    // is not added a second time.
    if (const auto at = std::lower_bound(blockedDomains.begin(), blockedDomains.end(), domain);
        at == blockedDomains.end() || *at != domain) {
        blockedDomains.insert(at, domain);
    }
    refused.insert(refusedItem);
}

}  // namespace dovrel
