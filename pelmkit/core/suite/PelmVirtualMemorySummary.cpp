/*
 * Derives percentages, totals and short display strings from a memory summary's stored fields. The
 * totals build on one another: Vimbrel capacity is pools plus sparse disks plus RAM disks,
 * allocated adds swap to that, and the effective figures add physical memory, each through
 * saturatingAdd. The three percentages share one clamp, and the text methods format bytes through
 * PelmByteFormatter.
 */
#include "pelmkit/core/suite/PelmVirtualMemorySummary.h"

#include "pelmkit/core/text/PelmByteFormatter.h"
#include "pelmkit/core/text/PelmSaturatingArithmetic.h"

#include <algorithm>
#include <charconv>

namespace pelm {
namespace {

// Example: part 3 of total 4 gives 75; part 5 of total 4 gives 100 instead of 125; a negative part
// gives 0.
double clampedPercent(std::int64_t part, std::int64_t total) {
    if (total <= 0) {
        return 0;
    }
    const double percent = static_cast<double>(part) / static_cast<double>(total) * 100;
    if (percent < 0) {
        return 0;
    }
    return percent >= 100 ? 100 : percent;
}

// A number with a fixed count of decimals and a unit letter; a full stop whatever the locale.
std::string withUnit(double value, int decimals, char unit) {
    // One byte of the buffer is held back so the unit letter always fits after the digits; the
    // string spans the digits plus that letter. Example: value 5.54 with 1 decimal and G gives
    // 5.5G.
    char text[64];
    const auto result =
        std::to_chars(text, text + sizeof text - 1, value, std::chars_format::fixed, decimals);
    *result.ptr = unit;
    return std::string(text, result.ptr + 1);
}

}  // namespace

bool PelmVirtualMemorySummary::isVimbrelVirtualExpansionActive() const {
    return activeDiskPoolCount > 0 || mountedSparseDiskCount > 0 || mountedRAMDiskCount > 0;
}

bool PelmVirtualMemorySummary::isAnyVirtualMemoryActive() const {
    return isVimbrelVirtualExpansionActive() || swapUsedBytes > 0;
}

bool PelmVirtualMemorySummary::isSwapActive() const {
    return swapUsedBytes > 0 || swapTotalBytes > 0;
}

double PelmVirtualMemorySummary::physicalUsedPercent() const {
    return clampedPercent(physicalUsedBytes, physicalTotalBytes);
}

double PelmVirtualMemorySummary::swapUsedPercent() const {
    return clampedPercent(swapUsedBytes, swapTotalBytes);
}

double PelmVirtualMemorySummary::virtualUsedPercent() const {
    return clampedPercent(totalVirtualUsedBytes(), totalVirtualAllocatedBytes());
}

std::int64_t PelmVirtualMemorySummary::totalVimbrelVirtualCapacityBytes() const {
    return saturatingAdd(saturatingAdd(diskPoolVirtualBytes, sparseDiskVirtualBytes),
                         ramDiskTotalBytes);
}

std::int64_t PelmVirtualMemorySummary::totalVirtualAllocatedBytes() const {
    // The larger of swap total and swap used is taken, so used swap above the reported total still
    // counts as allocated. Example: total 0 with 1 GB used adds 1 GB.
    return saturatingAdd(totalVimbrelVirtualCapacityBytes(),
                         std::max(swapTotalBytes, swapUsedBytes));
}

std::int64_t PelmVirtualMemorySummary::totalVirtualUsedBytes() const {
    // A RAM disk counts as wholly used.
    return saturatingAdd(
        saturatingAdd(saturatingAdd(swapUsedBytes, diskPoolActualDiskBytes), sparseDiskActualBytes),
        ramDiskTotalBytes);
}

std::int64_t PelmVirtualMemorySummary::totalEffectiveMemoryCapacityBytes() const {
    return saturatingAdd(physicalTotalBytes, totalVirtualAllocatedBytes());
}

std::int64_t PelmVirtualMemorySummary::totalEffectiveUsedBytes() const {
    return saturatingAdd(physicalUsedBytes, totalVirtualUsedBytes());
}

std::string PelmVirtualMemorySummary::virtualSpaceUsageText() const {
    if (totalVirtualAllocatedBytes() < 1) {
        return "0 B";
    }
    return PelmByteFormatter::format(totalVirtualUsedBytes()) + " / " +
           PelmByteFormatter::format(totalVirtualAllocatedBytes());
}

std::string PelmVirtualMemorySummary::compactBadgeText() const {
    std::vector<std::string> parts;
    if (activeDiskPoolCount >= 1) {
        parts.push_back("Pool " + PelmByteFormatter::format(diskPoolVirtualBytes));
    }
    if (mountedSparseDiskCount >= 1) {
        parts.push_back("vDisk " + PelmByteFormatter::format(sparseDiskVirtualBytes));
    }
    if (mountedRAMDiskCount >= 1) {
        parts.push_back("RAMDisk " + PelmByteFormatter::format(ramDiskTotalBytes));
    }
    // Swap with nothing used shows only when there is no other part, so idle swap next to a pool
    // leaves just the pool in the badge.
    if (swapUsedBytes >= 1) {
        parts.push_back("Swap " + PelmByteFormatter::format(swapUsedBytes));
    } else if (parts.empty() && swapTotalBytes >= 1) {
        parts.push_back("Swap 0 B / " + PelmByteFormatter::format(swapTotalBytes));
    }
    std::string text;
    for (const std::string& part : parts) {
        text += text.empty() ? part : " + " + part;
    }
    return text;
}

// Decimal units throughout. Example: 5.54e9 used bytes give 5.5G, 150e9 give 150G and 512e6 give
// 512M. With nothing used, a capacity under 10 GB keeps one decimal: 8e9 gives 8.0G and 64e9 gives
// 64G.
std::string PelmVirtualMemorySummary::compactVirtualUsedToken() const {
    constexpr double giga = 1000000000.0;
    constexpr double mega = 1000000.0;
    const std::int64_t used = totalVirtualUsedBytes();
    if (used > 0) {
        const double gigabytes = static_cast<double>(used) / giga;
        if (gigabytes >= 100) {
            return withUnit(gigabytes, 0, 'G');
        }
        if (gigabytes >= 1) {
            return withUnit(gigabytes, 1, 'G');
        }
        return withUnit(static_cast<double>(used) / mega, 0, 'M');
    }
    const std::int64_t capacity = totalVirtualAllocatedBytes();
    if (capacity < 1) {
        return "0G";
    }
    const double gigabytes = static_cast<double>(capacity) / giga;
    return withUnit(gigabytes, gigabytes < 10 ? 1 : 0, 'G');
}

}  // namespace pelm
