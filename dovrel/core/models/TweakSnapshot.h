#pragma once

#include "dovrel/core/models/Iso8601Date.h"
#include "dovrel/core/models/TweakValue.h"
#include "dovrel/core/models/Uuid.h"
#include "pelmkit/core/text/PelmJSONValue.h"

#include <map>
#include <optional>
#include <string>

namespace dovrel {

// A named copy of the values of all tweaks at one moment, to be restored later.
struct TweakSnapshot {
    Uuid id;
    std::string name;
    Timestamp createdAt;
    std::optional<std::string> notes;
    // Tweak id to the value it had; unset for a key that was absent.
    std::map<std::string, TweakValue> entries;

    friend bool operator==(const TweakSnapshot&, const TweakSnapshot&) = default;
};

// The date is written as ISO-8601 text in UTC to the whole second (the form of the snapshot
// store's documents), so a fraction of a second does not survive a round trip.
template <pelm::PelmJSONValue Json>
void to_json(Json& json, const TweakSnapshot& snapshot);
template <pelm::PelmJSONValue Json>
void from_json(const Json& json, TweakSnapshot& snapshot);

}  // namespace dovrel
