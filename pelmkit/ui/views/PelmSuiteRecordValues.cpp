/*
 * Turns QML-supplied maps into the suite's offload-progress and virtual-memory summary records,
 * field by field under the records' own names. Every integer field passes through a double and
 * clampedInteger, so a missing key, a non-number or not-a-number becomes 0, and infinities or huge
 * values stop at ±9.2e18. Text fields go through QString and list fields through QStringList.
 * roundedPercent turns a 0...1 fraction into a whole percentage with the same clamping.
 */
#include "pelmkit/ui/views/PelmSuiteRecordValues.h"

#include <QStringList>

#include <cmath>
#include <string>
#include <vector>

namespace pelm::PelmSuiteRecordValues {

namespace {

// The largest doubles that still convert into the 64-bit range.
constexpr double kLargest = 9.2e18;

std::int64_t integer(const QVariantMap& map, const char* key) {
    return clampedInteger(map.value(QString::fromLatin1(key)).toDouble());
}

std::string text(const QVariantMap& map, const char* key) {
    return map.value(QString::fromLatin1(key)).toString().toStdString();
}

std::vector<std::string> texts(const QVariantMap& map, const char* key) {
    std::vector<std::string> out;
    for (const QString& item : map.value(QString::fromLatin1(key)).toStringList()) {
        out.push_back(item.toStdString());
    }
    return out;
}

}  // namespace

// Infinities map to the matching end of the range, and not-a-number, being neither above nor below
// zero, maps to 0. Finite values are clamped before the cast, because casting a double outside the
// 64-bit range is undefined.
std::int64_t clampedInteger(double value) {
    if (!std::isfinite(value)) {
        return value > 0 ? static_cast<std::int64_t>(kLargest)
                         : (value < 0 ? -static_cast<std::int64_t>(kLargest) : 0);
    }
    return static_cast<std::int64_t>(std::clamp(value, -kLargest, kLargest));
}

// NaN is tested first because clamp and round would carry it through. Example: 0.4567 becomes
// 45.67 and rounds to 46, while 0.125 gives 12.5 and rounds away from zero to 13.
std::int64_t roundedPercent(double fraction) {
    if (std::isnan(fraction)) {
        return 0;
    }
    return clampedInteger(std::round(std::clamp(fraction * 100, -kLargest, kLargest)));
}

VimbrelOffloadLiveProgress offloadProgress(const QVariantMap& map) {
    VimbrelOffloadLiveProgress progress;
    progress.isRunning = map.value(QStringLiteral("isRunning")).toBool();
    progress.isCompletedSummary = map.value(QStringLiteral("isCompletedSummary")).toBool();
    progress.stepIndex = integer(map, "stepIndex");
    progress.totalSteps = integer(map, "totalSteps");
    // The fraction is taken as given, neither clamped nor rounded.
    progress.fractionCompleted = map.value(QStringLiteral("fractionCompleted")).toDouble();
    progress.phaseTitleEN = text(map, "phaseTitleEN");
    progress.phaseTitleTR = text(map, "phaseTitleTR");
    progress.detailEN = text(map, "detailEN");
    progress.detailTR = text(map, "detailTR");
    progress.allocatedBytes = integer(map, "allocatedBytes");
    progress.targetBytes = integer(map, "targetBytes");
    progress.livePressure = text(map, "livePressure");
    return progress;
}

PelmVirtualMemorySummary virtualMemorySummary(const QVariantMap& map) {
    PelmVirtualMemorySummary s;
    s.physicalTotalBytes = integer(map, "physicalTotalBytes");
    s.physicalUsedBytes = integer(map, "physicalUsedBytes");
    s.compressedBytes = integer(map, "compressedBytes");
    s.swapTotalBytes = integer(map, "swapTotalBytes");
    s.swapUsedBytes = integer(map, "swapUsedBytes");
    s.swapFileCount = integer(map, "swapFileCount");
    s.swapEncrypted = map.value(QStringLiteral("swapEncrypted")).toBool();
    s.pressureLevel = text(map, "pressureLevel");
    s.isVimbrelRunning = map.value(QStringLiteral("isVimbrelRunning")).toBool();
    s.activeDiskPoolCount = integer(map, "activeDiskPoolCount");
    s.diskPoolVirtualBytes = integer(map, "diskPoolVirtualBytes");
    s.diskPoolActualDiskBytes = integer(map, "diskPoolActualDiskBytes");
    s.diskPoolNames = texts(map, "diskPoolNames");
    s.mountedSparseDiskCount = integer(map, "mountedSparseDiskCount");
    s.sparseDiskVirtualBytes = integer(map, "sparseDiskVirtualBytes");
    s.sparseDiskActualBytes = integer(map, "sparseDiskActualBytes");
    s.sparseDiskNames = texts(map, "sparseDiskNames");
    s.mountedRAMDiskCount = integer(map, "mountedRAMDiskCount");
    s.ramDiskTotalBytes = integer(map, "ramDiskTotalBytes");
    s.ramDiskNames = texts(map, "ramDiskNames");
    s.frozenAppCount = integer(map, "frozenAppCount");
    s.reclaimedFromFrozenBytes = integer(map, "reclaimedFromFrozenBytes");
    return s;
}

}  // namespace pelm::PelmSuiteRecordValues
