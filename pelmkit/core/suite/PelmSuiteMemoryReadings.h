#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pelm {

// Where the memory figures are read from; tests point them at folders of their own.
struct PelmVirtualMemorySources {
    std::filesystem::path procRoot = "/proc";  // meminfo, swaps, pressure/memory
    std::filesystem::path sysRoot = "/sys";    // block/<device>/dm/uuid of swap devices
    // Where the memory sibling mounts its sparse-bundle pools, "/Volumes/<name>".
    std::filesystem::path volumesRoot = "/Volumes";
    // None: ${XDG_CACHE_HOME:-~/.cache}.
    std::optional<std::filesystem::path> cachesDirectory;
    // None: the user's Application Support folder.
    std::optional<std::filesystem::path> applicationSupportDirectory;
};

// What the kernel tells about memory and swap.
struct PelmKernelMemoryReading {
    std::int64_t physicalTotal = 0;
    std::int64_t physicalUsed = 0;
    std::int64_t compressed = 0;
    std::int64_t swapTotal = 0;
    std::int64_t swapUsed = 0;
    bool swapEncrypted = false;
    std::string pressureLevel = "normal";  // "normal", "warning" or "critical"

    friend bool operator==(const PelmKernelMemoryReading&,
                           const PelmKernelMemoryReading&) = default;
};

// The memory sibling's sparse-bundle pools that are mounted.
struct PelmSparseDiskReading {
    std::int64_t count = 0;
    std::int64_t totalCapacityBytes = 0;
    std::int64_t usedBytes = 0;
    std::vector<std::string> names;

    friend bool operator==(const PelmSparseDiskReading&, const PelmSparseDiskReading&) = default;
};

namespace PelmSuiteMemoryReadings {

// Physical memory from /proc/meminfo (used = total - available; compressed = the zswap pool),
// swap from /proc/swaps, pressure from /proc/pressure/memory. Every source that cannot be read
// falls back: used and compressed 0, no swap, "normal". Swap counts as encrypted only when
// there is swap and every swap area is a dm-crypt device; when that cannot be established it
// is reported as not encrypted.
PelmKernelMemoryReading readKernelMemoryAndSwap(const PelmVirtualMemorySources& sources);

// Looks for "*.sparsebundle" in "<Caches>/Vimbrel/Pools" and in the sibling's custom pool folder
// (its "Vimbrel/config.json" in Application Support, key "customPoolDirectory"), and counts each
// name once when "<volumes root>/<name>" is mounted with a capacity above 0.
PelmSparseDiskReading detectMountedVimbrelSparseDisks(const PelmVirtualMemorySources& sources);

}  // namespace PelmSuiteMemoryReadings

}  // namespace pelm
