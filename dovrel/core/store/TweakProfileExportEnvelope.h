#pragma once

#include "dovrel/core/models/Iso8601Date.h"
#include "dovrel/core/models/TweakProfile.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>

namespace dovrel {

// The file a single exported custom profile travels in. Readers accept any schema version, app
// and kind text; every member is required.
struct TweakProfileExportEnvelope {
    std::int64_t schemaVersion = 1;
    std::string app = "Dovrel";
    std::string kind = "custom-profile";
    Timestamp exportedAt;
    TweakProfile profile;

    friend bool operator==(const TweakProfileExportEnvelope&,
                           const TweakProfileExportEnvelope&) = default;
};

// The date in the store's form only (UTC, whole seconds); a missing member or one of the wrong
// type throws DecodingError.
void to_json(nlohmann::json& json, const TweakProfileExportEnvelope& envelope);
void from_json(const nlohmann::json& json, TweakProfileExportEnvelope& envelope);

}  // namespace dovrel
