#include "pelmkit/core/suite/status/MarlivoLiveStatus.h"

#include "pelmkit/core/suite/PelmSuiteFiles.h"

#include <algorithm>
#include <utility>

namespace pelm {

MarlivoLiveStatus MarlivoLiveStatus::make(PelmSuiteDate timestamp, std::int32_t senderPID,
                                          std::string title, std::string artist, std::string album,
                                          std::string qualityBadge, bool isPlaying,
                                          double elapsedSeconds, double durationSeconds,
                                          double volume) {
    return MarlivoLiveStatus{timestamp,
                             senderPID,
                             std::move(title),
                             std::move(artist),
                             std::move(album),
                             std::move(qualityBadge),
                             isPlaying,
                             elapsedSeconds >= 0 ? elapsedSeconds : 0,
                             durationSeconds >= 0 ? durationSeconds : 0,
                             std::min(std::max(volume, 0.0), 1.0)};
}

double MarlivoLiveStatus::progress() const {
    if (!(durationSeconds > 0)) {
        return 0;
    }
    const double fraction = elapsedSeconds / durationSeconds;
    if (fraction < 0) {
        return 0;
    }
    return fraction >= 1 ? 1 : fraction;
}

bool MarlivoLiveStatus::isFresh(PelmSuiteDate now, double maxAgeSeconds) const {
    return PelmSuiteFiles::isPublisherFresh(timestamp, senderPID, now, maxAgeSeconds);
}

PelmSuiteJSONObject MarlivoLiveStatus::toJSON() const {
    PelmSuiteJSONObject json = PelmSuiteJSONObject::object();
    json["timestamp"] = encodeSuiteDate(timestamp);
    json["senderPID"] = senderPID;
    json["title"] = title;
    json["artist"] = artist;
    json["album"] = album;
    json["qualityBadge"] = qualityBadge;
    json["isPlaying"] = isPlaying;
    json["elapsedSeconds"] = finiteForEncoding(elapsedSeconds, "elapsedSeconds");
    json["durationSeconds"] = finiteForEncoding(durationSeconds, "durationSeconds");
    json["volume"] = finiteForEncoding(volume, "volume");
    return json;
}

MarlivoLiveStatus MarlivoLiveStatus::fromJSON(const PelmSuiteJSONObject& json) {
    const PelmSuiteJSONReader reader(json);
    return MarlivoLiveStatus{
        reader.requiredDate("timestamp"),         reader.requiredInt32("senderPID"),
        reader.requiredString("title"),           reader.requiredString("artist"),
        reader.requiredString("album"),           reader.requiredString("qualityBadge"),
        reader.requiredBool("isPlaying"),         reader.requiredDouble("elapsedSeconds"),
        reader.requiredDouble("durationSeconds"), reader.requiredDouble("volume")};
}

}  // namespace pelm
