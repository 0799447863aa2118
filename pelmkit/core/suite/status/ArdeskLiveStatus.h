#pragma once

#include "pelmkit/core/suite/PelmSuiteJSON.h"

#include <cstdint>
#include <optional>
#include <string>

namespace pelm {

// The system-monitor sibling's readings ("ardesk-live.json"). Every field is stored as given.
struct ArdeskLiveStatus {
    PelmSuiteDate timestamp;
    std::int32_t senderPID = 0;
    double cpuTotalPercent = 0;
    double gpuTotalPercent = 0;
    double memoryUsedPercent = 0;
    std::int64_t swapUsedBytes = 0;
    std::optional<double> cpuTempCelsius;
    std::optional<double> gpuTempCelsius;
    std::optional<double> socTempCelsius;
    std::optional<std::int64_t> fanMaxRPM;
    std::optional<double> systemWatts;
    std::int64_t healthScore = 0;
    std::string thermalState;
    std::optional<std::int64_t> nvmeHealthPercent;

    // The processor's temperature, else the chip's, else the graphics processor's.
    std::optional<double> headlineTempCelsius() const;

    bool isFresh(PelmSuiteDate now, double maxAgeSeconds) const;

    PelmSuiteJSONObject toJSON() const;
    static ArdeskLiveStatus fromJSON(const PelmSuiteJSONObject& json);

    friend bool operator==(const ArdeskLiveStatus&, const ArdeskLiveStatus&) = default;
};

}  // namespace pelm
