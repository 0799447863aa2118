#pragma once

#include "pelmkit/core/suite/PelmSuiteApp.h"
#include "pelmkit/core/suite/PelmSuiteJSON.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelm {

// One application's live tile: a short headline of what it is doing, which the other members
// of the suite show while it is fresh.
struct PelmLiveActivityTile {
    // Colour class of the tile, in declaration order.
    enum class Tone { neutral, active, success, warning, danger };

    PelmSuiteApp app = PelmSuiteApp::dovrel;
    PelmSuiteDate timestamp;
    std::int32_t senderPID = 0;
    std::string titleEN;
    std::string titleTR;
    std::string primaryMetric;
    std::optional<std::string> secondaryMetric;
    std::optional<double> progress;  // 0 to 1
    std::string symbolName;
    Tone tone = Tone::neutral;
    std::int64_t priority = 0;  // higher comes first

    // A given progress is clamped into 0...1 (not-a-number becomes 0); no symbol name takes the
    // application's own.
    static PelmLiveActivityTile make(PelmSuiteApp app, PelmSuiteDate timestamp,
                                     std::int32_t senderPID, std::string titleEN,
                                     std::string titleTR, std::string primaryMetric,
                                     std::optional<std::string> secondaryMetric,
                                     std::optional<double> progress,
                                     std::optional<std::string> symbolName, Tone tone,
                                     std::int64_t priority);

    // The raw value of `app`.
    std::string id() const { return std::string(rawValue(app)); }

    bool isFresh(PelmSuiteDate now, double maxAgeSeconds) const;

    // Keys in field order; `secondaryMetric` and `progress` are left out without a value.
    // Throws PelmSuiteEncodingError for a progress that is not finite.
    PelmSuiteJSONObject toJSON() const;
    // Throws PelmSuiteDecodingError; unknown keys are ignored.
    static PelmLiveActivityTile fromJSON(const PelmSuiteJSONObject& json);

    friend bool operator==(const PelmLiveActivityTile&, const PelmLiveActivityTile&) = default;
};

std::string_view rawValue(PelmLiveActivityTile::Tone tone);
std::optional<PelmLiveActivityTile::Tone> liveTileToneFromRawValue(std::string_view raw);

}  // namespace pelm
