#pragma once

#include "pelmkit/core/suite/PelmSuiteJSON.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pelm {

// One application's row of audio state in the audio sibling's status.
struct DelbracAudioAppItem {
    std::string id;  // the row's identity
    std::string bundleID;
    std::string appName;
    bool isPlayingAudio = false;
    bool isMuted = false;
    double volume = 0;   // 0 to 2
    float rmsLevel = 0;  // current signal level

    // The row's initializer: `volume` is kept within 0...2, a negative `rmsLevel` becomes 0.
    // Decoding and aggregate initialization store values as given.
    static DelbracAudioAppItem make(std::string id, std::string bundleID, std::string appName,
                                    bool isPlayingAudio, bool isMuted, double volume,
                                    float rmsLevel);

    PelmSuiteJSONObject toJSON() const;
    static DelbracAudioAppItem fromJSON(const PelmSuiteJSONObject& json);

    friend bool operator==(const DelbracAudioAppItem&, const DelbracAudioAppItem&) = default;
};

// The audio sibling's status ("delbrac-live.json").
struct DelbracLiveStatus {
    PelmSuiteDate timestamp;
    std::int32_t senderPID = 0;
    double masterVolume = 0;  // 0 to 1
    std::string outputDeviceName;
    std::vector<DelbracAudioAppItem> channels;  // in the publisher's order

    // The record's initializer: `masterVolume` is kept within 0...1.
    static DelbracLiveStatus make(PelmSuiteDate timestamp, std::int32_t senderPID,
                                  double masterVolume, std::string outputDeviceName,
                                  std::vector<DelbracAudioAppItem> channels);

    // Rows that play and are not muted.
    std::int64_t activePlayingCount() const;
    // Muted rows, playing or not.
    std::int64_t mutedCount() const;

    bool isFresh(PelmSuiteDate now, double maxAgeSeconds) const;

    PelmSuiteJSONObject toJSON() const;
    static DelbracLiveStatus fromJSON(const PelmSuiteJSONObject& json);

    friend bool operator==(const DelbracLiveStatus&, const DelbracLiveStatus&) = default;
};

}  // namespace pelm
