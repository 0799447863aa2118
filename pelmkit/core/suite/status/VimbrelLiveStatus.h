#pragma once

#include "pelmkit/core/suite/PelmSuiteJSON.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelm {

// The progress of one memory offload run of the memory sibling (Vimbrel).
struct VimbrelOffloadLiveProgress {
    PelmSuiteDate timestamp;
    bool isRunning = false;
    bool isCompletedSummary = false;
    std::int64_t stepIndex = 0;
    std::int64_t totalSteps = 1;
    double fractionCompleted = 0;
    std::string phaseTitleEN;
    std::string phaseTitleTR;
    std::string detailEN;
    std::string detailTR;
    std::int64_t allocatedBytes = 0;
    std::int64_t targetBytes = 0;
    std::vector<std::string> frozenAppNames;
    std::string livePressure;

    // The record's initializer: `totalSteps` is at least 1, `fractionCompleted` is kept within
    // 0...1 (not-a-number becomes 0). Decoding and aggregate initialization store values as given.
    static VimbrelOffloadLiveProgress make(PelmSuiteDate timestamp, bool isRunning,
                                           bool isCompletedSummary, std::int64_t stepIndex,
                                           std::int64_t totalSteps, double fractionCompleted,
                                           std::string phaseTitleEN, std::string phaseTitleTR,
                                           std::string detailEN, std::string detailTR,
                                           std::int64_t allocatedBytes, std::int64_t targetBytes,
                                           std::vector<std::string> frozenAppNames,
                                           std::string livePressure);

    PelmSuiteJSONObject toJSON() const;
    static VimbrelOffloadLiveProgress fromJSON(const PelmSuiteJSONObject& json);

    friend bool operator==(const VimbrelOffloadLiveProgress&,
                           const VimbrelOffloadLiveProgress&) = default;
};

// The memory sibling's view of memory and of its own expansions ("vimbrel-live.json").
// Every field is stored as given.
struct VimbrelLiveStatus {
    PelmSuiteDate timestamp;
    std::int32_t senderPID = 0;
    std::int64_t physicalTotalBytes = 0;
    std::int64_t physicalUsedBytes = 0;
    std::int64_t compressedBytes = 0;
    double usedPercent = 0;
    std::int64_t swapTotalBytes = 0;
    std::int64_t swapUsedBytes = 0;
    std::int64_t swapFileCount = 0;
    bool swapEncrypted = false;
    std::string pressureLevel;
    std::int64_t healthScore = 0;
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
    std::optional<VimbrelOffloadLiveProgress> offloadProgress;

    bool hasVirtualDiskExpansion() const;
    // Pools and sparse disks (not RAM disks); sums saturate instead of wrapping.
    std::int64_t totalVirtualPoolCapacityBytes() const;
    std::int64_t totalVirtualDiskActualBytes() const;

    bool isFresh(PelmSuiteDate now, double maxAgeSeconds) const;

    // Throws PelmSuiteEncodingError for a floating-point field that is not finite.
    PelmSuiteJSONObject toJSON() const;
    // Throws PelmSuiteDecodingError.
    static VimbrelLiveStatus fromJSON(const PelmSuiteJSONObject& json);

    friend bool operator==(const VimbrelLiveStatus&, const VimbrelLiveStatus&) = default;
};

}  // namespace pelm
