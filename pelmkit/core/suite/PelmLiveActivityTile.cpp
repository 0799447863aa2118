/*
 * Builds, checks and serialises one application's live tile. make assembles a tile from caller
 * values, clamping progress and filling a missing symbol name from the application's own. toJSON
 * and fromJSON map the tile to and from a JSON object keyed by field name, storing the application
 * and the tone as raw-value strings. The tone name table serves both directions, so its order must
 * match the Tone enumeration.
 */
#include "pelmkit/core/suite/PelmLiveActivityTile.h"

#include "pelmkit/core/suite/PelmSuiteFiles.h"
#include "pelmkit/core/text/PelmRawValueTable.h"

#include <array>
#include <cmath>
#include <utility>

namespace pelm {
namespace {

using Tone = PelmLiveActivityTile::Tone;

// In declaration order of Tone.
constexpr std::array<std::string_view, 5> kToneNames{"neutral", "active", "success", "warning",
                                                     "danger"};

double clampedProgress(double value) {
    if (std::isnan(value) || value < 0) {
        return 0;
    }
    return value > 1 ? 1 : value;
}

}  // namespace

std::string_view rawValue(Tone tone) {
    // A tone cast from a number no case has reads as the neutral one.
    const auto index = static_cast<std::size_t>(tone);
    return index < kToneNames.size() ? kToneNames[index] : kToneNames.front();
}

std::optional<Tone> liveTileToneFromRawValue(std::string_view raw) {
    // Searches kToneNames, the table rawValue reads from, so encoding and decoding share one list
    // of names.
    return caseForRaw<Tone>(kToneNames, raw);
}

PelmLiveActivityTile PelmLiveActivityTile::make(PelmSuiteApp app, PelmSuiteDate timestamp,
                                                std::int32_t senderPID, std::string titleEN,
                                                std::string titleTR, std::string primaryMetric,
                                                std::optional<std::string> secondaryMetric,
                                                std::optional<double> progress,
                                                std::optional<std::string> symbolName, Tone tone,
                                                std::int64_t priority) {
    PelmLiveActivityTile tile;
    tile.app = app;
    tile.timestamp = timestamp;
    tile.senderPID = senderPID;
    tile.titleEN = std::move(titleEN);
    tile.titleTR = std::move(titleTR);
    tile.primaryMetric = std::move(primaryMetric);
    tile.secondaryMetric = std::move(secondaryMetric);
    // Only a progress that was given is clamped; an absent one stays absent, so toJSON leaves the
    // key out.
    if (progress) {
        tile.progress = clampedProgress(*progress);
    }
    // The qualified pelm::symbolName is needed here because the parameter named symbolName hides
    // the free function that reads the application's symbol.
    tile.symbolName = symbolName ? std::move(*symbolName) : std::string(pelm::symbolName(app));
    tile.tone = tone;
    tile.priority = priority;
    return tile;
}

bool PelmLiveActivityTile::isFresh(PelmSuiteDate now, double maxAgeSeconds) const {
    return PelmSuiteFiles::isPublisherFresh(timestamp, senderPID, now, maxAgeSeconds);
}

PelmSuiteJSONObject PelmLiveActivityTile::toJSON() const {
    PelmSuiteJSONObject json = PelmSuiteJSONObject::object();
    json["app"] = std::string(rawValue(app));
    json["timestamp"] = encodeSuiteDate(timestamp);
    json["senderPID"] = senderPID;
    json["titleEN"] = titleEN;
    json["titleTR"] = titleTR;
    json["primaryMetric"] = primaryMetric;
    if (secondaryMetric) {
        json["secondaryMetric"] = *secondaryMetric;
    }
    if (progress) {
        // A progress assigned directly to the field never went through make's clamping, so it is
        // checked here before it is written.
        json["progress"] = finiteForEncoding(*progress, "progress");
    }
    json["symbolName"] = symbolName;
    json["tone"] = std::string(rawValue(tone));
    json["priority"] = priority;
    return json;
}

PelmLiveActivityTile PelmLiveActivityTile::fromJSON(const PelmSuiteJSONObject& json) {
    const PelmSuiteJSONReader reader(json);
    PelmLiveActivityTile tile;
    // An "app" string that names no application throws a decoding error of its own; a missing key
    // is left to the reader.
    const std::optional<PelmSuiteApp> app = suiteAppFromRawValue(reader.requiredString("app"));
    if (!app) {
        throw PelmSuiteDecodingError("app: unknown suite application");
    }
    tile.app = *app;
    tile.timestamp = reader.requiredDate("timestamp");
    tile.senderPID = reader.requiredInt32("senderPID");
    tile.titleEN = reader.requiredString("titleEN");
    tile.titleTR = reader.requiredString("titleTR");
    tile.primaryMetric = reader.requiredString("primaryMetric");
    tile.secondaryMetric = reader.optionalString("secondaryMetric");
    // Unlike make, decoding keeps progress as written and does not clamp it into 0 to 1.
    tile.progress = reader.optionalDouble("progress");
    tile.symbolName = reader.requiredString("symbolName");
    const std::optional<Tone> tone = liveTileToneFromRawValue(reader.requiredString("tone"));
    if (!tone) {
        throw PelmSuiteDecodingError("tone: unknown tone");
    }
    tile.tone = *tone;
    tile.priority = reader.requiredInt64("priority");
    return tile;
}

}  // namespace pelm
