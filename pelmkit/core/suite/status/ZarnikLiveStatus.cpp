/*
 * Turns the process sibling's status into a JSON object and back, and judges whether its publisher
 * is still current. toJSON and fromJSON use the same key names. Every key is read as required
 * except activeFocusProfileName, which toJSON writes only when a value is present.
 */
#include "pelmkit/core/suite/status/ZarnikLiveStatus.h"

#include "pelmkit/core/suite/PelmSuiteFiles.h"

namespace pelm {

// Freshness depends on both the timestamp and the sender's PID; the decision itself is left to
// PelmSuiteFiles::isPublisherFresh.
bool ZarnikLiveStatus::isFresh(PelmSuiteDate now, double maxAgeSeconds) const {
    return PelmSuiteFiles::isPublisherFresh(timestamp, senderPID, now, maxAgeSeconds);
}

PelmSuiteJSONObject ZarnikLiveStatus::toJSON() const {
    PelmSuiteJSONObject json = PelmSuiteJSONObject::object();
    json["timestamp"] = encodeSuiteDate(timestamp);
    json["senderPID"] = senderPID;
    json["totalProcessCount"] = totalProcessCount;
    json["unresponsiveCount"] = unresponsiveCount;
    json["problematicCount"] = problematicCount;
    json["unresponsiveAppNames"] = unresponsiveAppNames;
    json["memoryLeakCount"] = memoryLeakCount;
    json["autoFrozenPIDs"] = autoFrozenPIDs;
    // An absent profile name leaves the key out entirely rather than writing a null.
    if (activeFocusProfileName) {
        json["activeFocusProfileName"] = *activeFocusProfileName;
    }
    json["reclaimedFocusBytes"] = reclaimedFocusBytes;
    json["listeningPortCount"] = listeningPortCount;
    return json;
}

ZarnikLiveStatus ZarnikLiveStatus::fromJSON(const PelmSuiteJSONObject& json) {
    const PelmSuiteJSONReader reader(json);
    ZarnikLiveStatus status;
    status.timestamp = reader.requiredDate("timestamp");
    status.senderPID = reader.requiredInt32("senderPID");
    status.totalProcessCount = reader.requiredInt64("totalProcessCount");
    status.unresponsiveCount = reader.requiredInt64("unresponsiveCount");
    status.problematicCount = reader.requiredInt64("problematicCount");
    status.unresponsiveAppNames = reader.requiredStringArray("unresponsiveAppNames");
    status.memoryLeakCount = reader.requiredInt64("memoryLeakCount");
    status.autoFrozenPIDs = reader.requiredInt32Array("autoFrozenPIDs");
    // The one optional read: a missing key gives an absent name, while every other field goes
    // through a required accessor.
    status.activeFocusProfileName = reader.optionalString("activeFocusProfileName");
    status.reclaimedFocusBytes = reader.requiredInt64("reclaimedFocusBytes");
    status.listeningPortCount = reader.requiredInt64("listeningPortCount");
    return status;
}

}  // namespace pelm
