#include "dovrel/core/models/TweakBatchReport.h"

#include <algorithm>

namespace dovrel {

std::vector<std::string> TweakBatchReport::fdaBlockedDomains() const {
    std::vector<std::string> domains;
    for (const TweakSkippedItem& item : skipped) {
        if (item.requiresFullDiskAccess) {
            domains.push_back(item.domain);
        }
    }
    std::sort(domains.begin(), domains.end());
    domains.erase(std::unique(domains.begin(), domains.end()), domains.end());
    return domains;
}

}  // namespace dovrel
