#pragma once

#include "dovrel/core/models/TweakBatchReport.h"

#include <string>
#include <vector>

namespace dovrel {

// What the Studio's Full Disk Access banner shows: the protected container domains that writes
// could not reach, and how many tweaks were left unwritten for that reason. A batch's report
// replaces it; single refusals add to it.
struct FullDiskAccessBanner {
    std::vector<std::string> blockedDomains;  // ascending, without duplicates
    int skippedCount = 0;

    // A batch that skipped protected tweaks shows them (each refused tweak counted once); one
    // that applied something and skipped none clears the banner; otherwise it stays.
    void update(const TweakBatchReport& report);
    // One refused change: its domains join the list, the count never goes down.
    void record(const std::vector<std::string>& domains, int count);

    friend bool operator==(const FullDiskAccessBanner&, const FullDiskAccessBanner&) = default;
};

}  // namespace dovrel
