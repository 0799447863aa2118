#pragma once

#include "pelmkit/core/suite/PelmSuiteJSON.h"

#include <cstdint>
#include <string>

namespace pelm {

// The music sibling's status: the track being played ("marlivo-live.json").
struct MarlivoLiveStatus {
    PelmSuiteDate timestamp;
    std::int32_t senderPID = 0;
    std::string title;
    std::string artist;
    std::string album;
    std::string qualityBadge;
    bool isPlaying = false;
    double elapsedSeconds = 0;
    double durationSeconds = 0;
    double volume = 0;  // 0 to 1

    // The record's initializer: negative times become 0, `volume` is kept within 0...1.
    // Decoding and aggregate initialization store values as given.
    static MarlivoLiveStatus make(PelmSuiteDate timestamp, std::int32_t senderPID,
                                  std::string title, std::string artist, std::string album,
                                  std::string qualityBadge, bool isPlaying, double elapsedSeconds,
                                  double durationSeconds, double volume);

    // The position as a fraction 0...1 of the track; 0 without a duration.
    double progress() const;

    bool isFresh(PelmSuiteDate now, double maxAgeSeconds) const;

    PelmSuiteJSONObject toJSON() const;
    static MarlivoLiveStatus fromJSON(const PelmSuiteJSONObject& json);

    friend bool operator==(const MarlivoLiveStatus&, const MarlivoLiveStatus&) = default;
};

}  // namespace pelm
