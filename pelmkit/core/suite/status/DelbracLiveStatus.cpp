#include "pelmkit/core/suite/status/DelbracLiveStatus.h"

#include "pelmkit/core/suite/PelmSuiteFiles.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

namespace pelm {
namespace {

// A float written with the fewest digits that read back as the same float ("0.2", not the
// double expansion "0.20000000298023224").
double shortestDouble(float value) {
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    if (error != std::errc()) {
        return static_cast<double>(value);
    }
    // Read back with from_chars: std::stod follows the process locale, and under a decimal-comma
    // one (a Turkish desktop) it stopped at the point and gave 0 for "0.2".
    double shortest = static_cast<double>(value);
    std::from_chars(text, end, shortest);
    return shortest;
}

}  // namespace

DelbracAudioAppItem DelbracAudioAppItem::make(std::string id, std::string bundleID,
                                              std::string appName, bool isPlayingAudio,
                                              bool isMuted, double volume, float rmsLevel) {
    return DelbracAudioAppItem{std::move(id),
                               std::move(bundleID),
                               std::move(appName),
                               isPlayingAudio,
                               isMuted,
                               std::max(std::min(volume, 2.0), 0.0),
                               rmsLevel >= 0 ? rmsLevel : 0.0F};
}

PelmSuiteJSONObject DelbracAudioAppItem::toJSON() const {
    PelmSuiteJSONObject json = PelmSuiteJSONObject::object();
    json["id"] = id;
    json["bundleID"] = bundleID;
    json["appName"] = appName;
    json["isPlayingAudio"] = isPlayingAudio;
    json["isMuted"] = isMuted;
    json["volume"] = finiteForEncoding(volume, "volume");
    json["rmsLevel"] = shortestDouble(
        static_cast<float>(finiteForEncoding(static_cast<double>(rmsLevel), "rmsLevel")));
    return json;
}

DelbracAudioAppItem DelbracAudioAppItem::fromJSON(const PelmSuiteJSONObject& json) {
    const PelmSuiteJSONReader reader(json);
    return DelbracAudioAppItem{
        reader.requiredString("id"),      reader.requiredString("bundleID"),
        reader.requiredString("appName"), reader.requiredBool("isPlayingAudio"),
        reader.requiredBool("isMuted"),   reader.requiredDouble("volume"),
        reader.requiredFloat("rmsLevel")};
}

DelbracLiveStatus DelbracLiveStatus::make(PelmSuiteDate timestamp, std::int32_t senderPID,
                                          double masterVolume, std::string outputDeviceName,
                                          std::vector<DelbracAudioAppItem> channels) {
    return DelbracLiveStatus{timestamp, senderPID, std::max(std::min(masterVolume, 1.0), 0.0),
                             std::move(outputDeviceName), std::move(channels)};
}

std::int64_t DelbracLiveStatus::activePlayingCount() const {
    return std::count_if(channels.begin(), channels.end(), [](const DelbracAudioAppItem& row) {
        return row.isPlayingAudio && !row.isMuted;
    });
}

std::int64_t DelbracLiveStatus::mutedCount() const {
    return std::count_if(channels.begin(), channels.end(),
                         [](const DelbracAudioAppItem& row) { return row.isMuted; });
}

bool DelbracLiveStatus::isFresh(PelmSuiteDate now, double maxAgeSeconds) const {
    return PelmSuiteFiles::isPublisherFresh(timestamp, senderPID, now, maxAgeSeconds);
}

PelmSuiteJSONObject DelbracLiveStatus::toJSON() const {
    PelmSuiteJSONObject json = PelmSuiteJSONObject::object();
    json["timestamp"] = encodeSuiteDate(timestamp);
    json["senderPID"] = senderPID;
    json["masterVolume"] = finiteForEncoding(masterVolume, "masterVolume");
    json["outputDeviceName"] = outputDeviceName;
    PelmSuiteJSONObject rows = PelmSuiteJSONObject::array();
    for (const DelbracAudioAppItem& row : channels) {
        rows.push_back(row.toJSON());
    }
    json["channels"] = std::move(rows);
    return json;
}

DelbracLiveStatus DelbracLiveStatus::fromJSON(const PelmSuiteJSONObject& json) {
    const PelmSuiteJSONReader reader(json);
    DelbracLiveStatus status;
    status.timestamp = reader.requiredDate("timestamp");
    status.senderPID = reader.requiredInt32("senderPID");
    status.masterVolume = reader.requiredDouble("masterVolume");
    status.outputDeviceName = reader.requiredString("outputDeviceName");
    for (const PelmSuiteJSONObject& row : reader.requiredArray("channels")) {
        status.channels.push_back(DelbracAudioAppItem::fromJSON(row));
    }
    return status;
}

}  // namespace pelm
