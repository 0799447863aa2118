#pragma once

#include "dovrel/core/models/TweakCategory.h"
#include "dovrel/core/models/TweakChangeRecord.h"
#include "dovrel/core/models/TweakSkippedItem.h"

#include <string>
#include <vector>

namespace dovrel {

// The outcome of applying many values at once (a profile, a category, a snapshot, the baseline).
struct TweakBatchReport {
    std::vector<TweakChangeRecord> applied;  // in the order they were written
    std::vector<TweakSkippedItem> skipped;
    std::vector<TweakServiceTarget> restartedTargets;

    // The distinct domains of the skipped items that need Full Disk Access, ascending by byte order
    // (letter case counts); empty when none does.
    std::vector<std::string> fdaBlockedDomains() const;

    friend bool operator==(const TweakBatchReport&, const TweakBatchReport&) = default;
};

}  // namespace dovrel
