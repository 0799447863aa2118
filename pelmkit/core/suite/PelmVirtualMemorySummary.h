#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pelm {

// The machine's memory in one value: physical memory, compression, swap and pressure, with what
// the memory sibling (Vimbrel) adds: disk pools, sparse disks, RAM disks and frozen applications.
// Built on demand by the telemetry bus; never stored. Fields are stored as given.
struct PelmVirtualMemorySummary {
    std::int64_t physicalTotalBytes = 0;
    std::int64_t physicalUsedBytes = 0;
    std::int64_t compressedBytes = 0;
    std::int64_t swapTotalBytes = 0;
    std::int64_t swapUsedBytes = 0;
    std::int64_t swapFileCount = 0;
    bool swapEncrypted = false;
    std::string pressureLevel;
    bool isVimbrelRunning = false;
    std::int64_t activeDiskPoolCount = 0;
    std::int64_t diskPoolVirtualBytes = 0;
    std::int64_t diskPoolActualDiskBytes = 0;
    std::vector<std::string> diskPoolNames;
    std::int64_t mountedSparseDiskCount = 0;
    std::int64_t sparseDiskVirtualBytes = 0;
    std::int64_t sparseDiskActualBytes = 0;
    std::vector<std::string> sparseDiskNames;
    std::int64_t mountedRAMDiskCount = 0;
    std::int64_t ramDiskTotalBytes = 0;
    std::vector<std::string> ramDiskNames;
    std::int64_t frozenAppCount = 0;
    std::vector<std::int32_t> frozenPIDs;
    std::int64_t reclaimedFromFrozenBytes = 0;

    bool isVimbrelVirtualExpansionActive() const;
    bool isAnyVirtualMemoryActive() const;
    bool isSwapActive() const;
    // Percentages clamped to 0...100; 0 for a total of 0 or less.
    double physicalUsedPercent() const;
    double swapUsedPercent() const;
    double virtualUsedPercent() const;
    // Sums saturate at the ends of the 64-bit range instead of wrapping.
    std::int64_t totalVimbrelVirtualCapacityBytes() const;
    std::int64_t totalVirtualAllocatedBytes() const;
    std::int64_t totalVirtualUsedBytes() const;
    std::int64_t totalEffectiveMemoryCapacityBytes() const;
    std::int64_t totalEffectiveUsedBytes() const;
    // "<used> / <allocated>", or "0 B" with nothing allocated.
    std::string virtualSpaceUsageText() const;
    // "Pool 64.00 GB + Swap 1.50 GB" and the like; empty when nothing is active.
    std::string compactBadgeText() const;
    // "512M", "5.5G", "150G"; the capacity ("8.0G", "64G", "0G") when nothing is used.
    std::string compactVirtualUsedToken() const;

    friend bool operator==(const PelmVirtualMemorySummary&,
                           const PelmVirtualMemorySummary&) = default;
};

}  // namespace pelm
