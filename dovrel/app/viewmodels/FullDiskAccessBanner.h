#pragma once

#include "dovrel/core/models/TweakBatchReport.h"

#include <set>
#include <string>
#include <vector>

namespace dovrel {

// What the Studio's Full Disk Access banner shows: the protected container domains that writes
// could not reach, and what was left unwritten for that reason. A batch's report replaces it;
// single refusals add to it.
struct FullDiskAccessBanner {
    std::vector<std::string> blockedDomains;  // ascending, without duplicates
    // What was left unwritten, each once however often it was refused: a tweak by its id, a
    // per-application override by its application's domain.
    std::set<std::string> refused;

    // How many tweaks and applications are waiting for the access.
    int skippedCount() const { return static_cast<int>(refused.size()); }
    // A batch that skipped protected tweaks shows them; one that applied something and skipped
    // none clears the banner; otherwise it stays.
    void update(const TweakBatchReport& report);
    // One refused change: its domain joins the list and what it could not write is counted,
    // once, beside what was refused before.
    void record(const std::string& domain, const std::string& refusedItem);

    friend bool operator==(const FullDiskAccessBanner&, const FullDiskAccessBanner&) = default;
};

}  // namespace dovrel
