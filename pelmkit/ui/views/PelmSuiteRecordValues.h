#pragma once

#include "pelmkit/core/suite/PelmVirtualMemorySummary.h"
#include "pelmkit/core/suite/status/VimbrelLiveStatus.h"

#include <QVariantMap>

#include <cstdint>

namespace pelm {

// Suite records handed to the views from QML as maps with the records' field names. Numbers
// from outside are clamped into range before they become integers: not-a-number gives 0.
namespace PelmSuiteRecordValues {

std::int64_t clampedInteger(double value);
// The percentage of a fraction, rounded half away from zero and clamped into the 64-bit range.
std::int64_t roundedPercent(double fraction);

VimbrelOffloadLiveProgress offloadProgress(const QVariantMap& map);
PelmVirtualMemorySummary virtualMemorySummary(const QVariantMap& map);

}  // namespace PelmSuiteRecordValues

}  // namespace pelm
