#pragma once

#include "dovrel/core/models/Iso8601Date.h"
#include "dovrel/core/models/TweakValue.h"
#include "dovrel/core/models/Uuid.h"

#include <nlohmann/json_fwd.hpp>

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
void to_json(nlohmann::json& json, const TweakChangeRecord& record);
void from_json(const nlohmann::json& json, TweakChangeRecord& record);
void to_json(nlohmann::ordered_json& json, const TweakChangeRecord& record);
void from_json(const nlohmann::ordered_json& json, TweakChangeRecord& record);

}  // namespace dovrel
