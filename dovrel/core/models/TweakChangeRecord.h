#pragma once

#include "dovrel/core/models/Iso8601Date.h"
#include "dovrel/core/models/TweakValue.h"
#include "dovrel/core/models/Uuid.h"
#include "pelmkit/core/text/PelmJSONValue.h"

#include <string>

namespace dovrel {

// One entry of the change history.
struct TweakChangeRecord {
    Uuid id;
    std::string tweakId;
    TweakValue previousValue;  // unset when the key was absent
    TweakValue newValue;       // unset when the key was deleted
    Timestamp timestamp;
    // What made the change: "manual", "rollback", "profile:<id>", ...
    std::string source;

    friend bool operator==(const TweakChangeRecord&, const TweakChangeRecord&) = default;
};

// The timestamp is written as ISO-8601 text in UTC to the whole second.
template <pelm::PelmJSONValue Json>
void to_json(Json& json, const TweakChangeRecord& record);
template <pelm::PelmJSONValue Json>
void from_json(const Json& json, TweakChangeRecord& record);

}  // namespace dovrel
