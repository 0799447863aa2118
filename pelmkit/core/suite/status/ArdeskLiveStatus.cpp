/*
 * Ardesk's status record: a headline temperature picked from its sensors, a freshness check handed
 * to the shared publisher rule, and its JSON round trip. toJSON writes optional fields only when
 * they are set and passes every double through finiteForEncoding, while fromJSON reads the same
 * keys back, the required ones through the reader's required accessors.
 */
#include "pelmkit/core/suite/status/ArdeskLiveStatus.h"

#include "pelmkit/core/suite/PelmSuiteFiles.h"

namespace pelm {

// Preference order is CPU, then SoC, then GPU. Example: no CPU reading, SoC 61 and GPU 70 give 61.
// The result is absent only when all three are absent.
std::optional<double> ArdeskLiveStatus::headlineTempCelsius() const {
    if (cpuTempCelsius) {
        return cpuTempCelsius;
    }
    if (socTempCelsius) {
        return socTempCelsius;
    }
    return gpuTempCelsius;
}

bool ArdeskLiveStatus::isFresh(PelmSuiteDate now, double maxAgeSeconds) const {
    return PelmSuiteFiles::isPublisherFresh(timestamp, senderPID, now, maxAgeSeconds);
}

PelmSuiteJSONObject ArdeskLiveStatus::toJSON() const {
    PelmSuiteJSONObject json = PelmSuiteJSONObject::object();
    json["timestamp"] = encodeSuiteDate(timestamp);
    json["senderPID"] = senderPID;
    json["cpuTotalPercent"] = finiteForEncoding(cpuTotalPercent, "cpuTotalPercent");
    json["gpuTotalPercent"] = finiteForEncoding(gpuTotalPercent, "gpuTotalPercent");
    json["memoryUsedPercent"] = finiteForEncoding(memoryUsedPercent, "memoryUsedPercent");
    json["swapUsedBytes"] = swapUsedBytes;
    // An absent optional leaves its key out of the object entirely.
    if (cpuTempCelsius) {
        json["cpuTempCelsius"] = finiteForEncoding(*cpuTempCelsius, "cpuTempCelsius");
    }
    if (gpuTempCelsius) {
        json["gpuTempCelsius"] = finiteForEncoding(*gpuTempCelsius, "gpuTempCelsius");
    }
    if (socTempCelsius) {
        json["socTempCelsius"] = finiteForEncoding(*socTempCelsius, "socTempCelsius");
    }
    // fanMaxRPM, healthScore and nvmeHealthPercent are integers, so they skip the finiteness check
    // that every double goes through.
    if (fanMaxRPM) {
        json["fanMaxRPM"] = *fanMaxRPM;
    }
    if (systemWatts) {
        json["systemWatts"] = finiteForEncoding(*systemWatts, "systemWatts");
    }
    json["healthScore"] = healthScore;
    json["thermalState"] = thermalState;
    if (nvmeHealthPercent) {
        json["nvmeHealthPercent"] = *nvmeHealthPercent;
    }
    return json;
}

// Each required field is read with an accessor of its own type and width, senderPID for instance
// as a 32-bit integer.
ArdeskLiveStatus ArdeskLiveStatus::fromJSON(const PelmSuiteJSONObject& json) {
    const PelmSuiteJSONReader reader(json);
    ArdeskLiveStatus status;
    status.timestamp = reader.requiredDate("timestamp");
    status.senderPID = reader.requiredInt32("senderPID");
    status.cpuTotalPercent = reader.requiredDouble("cpuTotalPercent");
    status.gpuTotalPercent = reader.requiredDouble("gpuTotalPercent");
    status.memoryUsedPercent = reader.requiredDouble("memoryUsedPercent");
    status.swapUsedBytes = reader.requiredInt64("swapUsedBytes");
    status.cpuTempCelsius = reader.optionalDouble("cpuTempCelsius");
    status.gpuTempCelsius = reader.optionalDouble("gpuTempCelsius");
    status.socTempCelsius = reader.optionalDouble("socTempCelsius");
    status.fanMaxRPM = reader.optionalInt64("fanMaxRPM");
    status.systemWatts = reader.optionalDouble("systemWatts");
    status.healthScore = reader.requiredInt64("healthScore");
    status.thermalState = reader.requiredString("thermalState");
    status.nvmeHealthPercent = reader.optionalInt64("nvmeHealthPercent");
    return status;
}

}  // namespace pelm
