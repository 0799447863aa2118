#include "pelmkit/core/suite/status/VimbrelLiveStatus.h"

#include "pelmkit/core/text/PelmSaturatingArithmetic.h"
#include "pelmkit/core/suite/PelmSuiteFiles.h"

#include <cmath>
#include <utility>

namespace pelm {

VimbrelOffloadLiveProgress VimbrelOffloadLiveProgress::make(
    PelmSuiteDate timestamp, bool isRunning, bool isCompletedSummary, std::int64_t stepIndex,
    std::int64_t totalSteps, double fractionCompleted, std::string phaseTitleEN,
    std::string phaseTitleTR, std::string detailEN, std::string detailTR,
    std::int64_t allocatedBytes, std::int64_t targetBytes, std::vector<std::string> frozenAppNames,
    std::string livePressure) {
    double fraction = fractionCompleted >= 0 ? fractionCompleted : 0;  // NaN fails the test
    if (fraction > 1) {
        fraction = 1;
    }
    return VimbrelOffloadLiveProgress{timestamp,
                                      isRunning,
                                      isCompletedSummary,
                                      stepIndex,
                                      totalSteps > 1 ? totalSteps : 1,
                                      fraction,
                                      std::move(phaseTitleEN),
                                      std::move(phaseTitleTR),
                                      std::move(detailEN),
                                      std::move(detailTR),
                                      allocatedBytes,
                                      targetBytes,
                                      std::move(frozenAppNames),
                                      std::move(livePressure)};
}

PelmSuiteJSONObject VimbrelOffloadLiveProgress::toJSON() const {
    PelmSuiteJSONObject json = PelmSuiteJSONObject::object();
    json["timestamp"] = encodeSuiteDate(timestamp);
    json["isRunning"] = isRunning;
    json["isCompletedSummary"] = isCompletedSummary;
    json["stepIndex"] = stepIndex;
    json["totalSteps"] = totalSteps;
    json["fractionCompleted"] = finiteForEncoding(fractionCompleted, "fractionCompleted");
    json["phaseTitleEN"] = phaseTitleEN;
    json["phaseTitleTR"] = phaseTitleTR;
    json["detailEN"] = detailEN;
    json["detailTR"] = detailTR;
    json["allocatedBytes"] = allocatedBytes;
    json["targetBytes"] = targetBytes;
    json["frozenAppNames"] = frozenAppNames;
    json["livePressure"] = livePressure;
    return json;
}

VimbrelOffloadLiveProgress VimbrelOffloadLiveProgress::fromJSON(const PelmSuiteJSONObject& json) {
    const PelmSuiteJSONReader reader(json);
    VimbrelOffloadLiveProgress progress;
    progress.timestamp = reader.requiredDate("timestamp");
    progress.isRunning = reader.requiredBool("isRunning");
    progress.isCompletedSummary = reader.requiredBool("isCompletedSummary");
    progress.stepIndex = reader.requiredInt64("stepIndex");
    progress.totalSteps = reader.requiredInt64("totalSteps");
    progress.fractionCompleted = reader.requiredDouble("fractionCompleted");
    progress.phaseTitleEN = reader.requiredString("phaseTitleEN");
    progress.phaseTitleTR = reader.requiredString("phaseTitleTR");
    progress.detailEN = reader.requiredString("detailEN");
    progress.detailTR = reader.requiredString("detailTR");
    progress.allocatedBytes = reader.requiredInt64("allocatedBytes");
    progress.targetBytes = reader.requiredInt64("targetBytes");
    progress.frozenAppNames = reader.requiredStringArray("frozenAppNames");
    progress.livePressure = reader.requiredString("livePressure");
    return progress;
}

bool VimbrelLiveStatus::hasVirtualDiskExpansion() const {
    return activeDiskPoolCount > 0 || mountedSparseDiskCount > 0 || mountedRAMDiskCount > 0;
}

std::int64_t VimbrelLiveStatus::totalVirtualPoolCapacityBytes() const {
    return saturatingAdd(diskPoolVirtualBytes, sparseDiskVirtualBytes);
}

std::int64_t VimbrelLiveStatus::totalVirtualDiskActualBytes() const {
    return saturatingAdd(diskPoolActualDiskBytes, sparseDiskActualBytes);
}

bool VimbrelLiveStatus::isFresh(PelmSuiteDate now, double maxAgeSeconds) const {
    return PelmSuiteFiles::isPublisherFresh(timestamp, senderPID, now, maxAgeSeconds);
}

PelmSuiteJSONObject VimbrelLiveStatus::toJSON() const {
    PelmSuiteJSONObject json = PelmSuiteJSONObject::object();
    json["timestamp"] = encodeSuiteDate(timestamp);
    json["senderPID"] = senderPID;
    json["physicalTotalBytes"] = physicalTotalBytes;
    json["physicalUsedBytes"] = physicalUsedBytes;
    json["compressedBytes"] = compressedBytes;
    json["usedPercent"] = finiteForEncoding(usedPercent, "usedPercent");
    json["swapTotalBytes"] = swapTotalBytes;
    json["swapUsedBytes"] = swapUsedBytes;
    json["swapFileCount"] = swapFileCount;
    json["swapEncrypted"] = swapEncrypted;
    json["pressureLevel"] = pressureLevel;
    json["healthScore"] = healthScore;
    json["activeDiskPoolCount"] = activeDiskPoolCount;
    json["diskPoolVirtualBytes"] = diskPoolVirtualBytes;
    json["diskPoolActualDiskBytes"] = diskPoolActualDiskBytes;
    json["diskPoolNames"] = diskPoolNames;
    json["mountedSparseDiskCount"] = mountedSparseDiskCount;
    json["sparseDiskVirtualBytes"] = sparseDiskVirtualBytes;
    json["sparseDiskActualBytes"] = sparseDiskActualBytes;
    json["sparseDiskNames"] = sparseDiskNames;
    json["mountedRAMDiskCount"] = mountedRAMDiskCount;
    json["ramDiskTotalBytes"] = ramDiskTotalBytes;
    json["ramDiskNames"] = ramDiskNames;
    json["frozenAppCount"] = frozenAppCount;
    json["frozenPIDs"] = frozenPIDs;
    json["reclaimedFromFrozenBytes"] = reclaimedFromFrozenBytes;
    if (offloadProgress) {
        json["offloadProgress"] = offloadProgress->toJSON();
    }
    return json;
}

VimbrelLiveStatus VimbrelLiveStatus::fromJSON(const PelmSuiteJSONObject& json) {
    const PelmSuiteJSONReader reader(json);
    VimbrelLiveStatus status;
    status.timestamp = reader.requiredDate("timestamp");
    status.senderPID = reader.requiredInt32("senderPID");
    status.physicalTotalBytes = reader.requiredInt64("physicalTotalBytes");
    status.physicalUsedBytes = reader.requiredInt64("physicalUsedBytes");
    status.compressedBytes = reader.requiredInt64("compressedBytes");
    status.usedPercent = reader.requiredDouble("usedPercent");
    status.swapTotalBytes = reader.requiredInt64("swapTotalBytes");
    status.swapUsedBytes = reader.requiredInt64("swapUsedBytes");
    status.swapFileCount = reader.requiredInt64("swapFileCount");
    status.swapEncrypted = reader.requiredBool("swapEncrypted");
    status.pressureLevel = reader.requiredString("pressureLevel");
    status.healthScore = reader.requiredInt64("healthScore");
    status.activeDiskPoolCount = reader.requiredInt64("activeDiskPoolCount");
    status.diskPoolVirtualBytes = reader.requiredInt64("diskPoolVirtualBytes");
    status.diskPoolActualDiskBytes = reader.requiredInt64("diskPoolActualDiskBytes");
    status.diskPoolNames = reader.requiredStringArray("diskPoolNames");
    status.mountedSparseDiskCount = reader.requiredInt64("mountedSparseDiskCount");
    status.sparseDiskVirtualBytes = reader.requiredInt64("sparseDiskVirtualBytes");
    status.sparseDiskActualBytes = reader.requiredInt64("sparseDiskActualBytes");
    status.sparseDiskNames = reader.requiredStringArray("sparseDiskNames");
    status.mountedRAMDiskCount = reader.requiredInt64("mountedRAMDiskCount");
    status.ramDiskTotalBytes = reader.requiredInt64("ramDiskTotalBytes");
    status.ramDiskNames = reader.requiredStringArray("ramDiskNames");
    status.frozenAppCount = reader.requiredInt64("frozenAppCount");
    status.frozenPIDs = reader.requiredInt32Array("frozenPIDs");
    status.reclaimedFromFrozenBytes = reader.requiredInt64("reclaimedFromFrozenBytes");
    if (const PelmSuiteJSONObject* progress = reader.optionalObject("offloadProgress")) {
        status.offloadProgress = VimbrelOffloadLiveProgress::fromJSON(*progress);
    }
    return status;
}

}  // namespace pelm
