#include "dovrel/app/viewmodels/FullDiskAccessBanner.h"

#include <algorithm>
#include <set>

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
        skippedCount = static_cast<int>(refusedTweaks.size());
    } else if (!report.applied.empty()) {
        blockedDomains.clear();
        skippedCount = 0;
    }
}

void FullDiskAccessBanner::record(const std::vector<std::string>& domains, int count) {
    std::set<std::string> merged(blockedDomains.begin(), blockedDomains.end());
    merged.insert(domains.begin(), domains.end());
    blockedDomains.assign(merged.begin(), merged.end());
    skippedCount = std::max(skippedCount, count);
}

}  // namespace dovrel
