#pragma once

#include "dovrel/core/models/Iso8601Date.h"
#include "dovrel/core/models/TweakSnapshot.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>

namespace dovrel {

// The file a single exported snapshot travels in. Readers accept any schema version and app
// text; every member is required.
struct TweakSnapshotExportEnvelope {
    std::int64_t schemaVersion = 1;
    std::string app = "Dovrel";
    Timestamp exportedAt;
    TweakSnapshot snapshot;

    friend bool operator==(const TweakSnapshotExportEnvelope&,
                           const TweakSnapshotExportEnvelope&) = default;
};

// Dates in the store's form only (UTC, whole seconds); a missing member or one of the wrong type
// throws DecodingError.
void to_json(nlohmann::json& json, const TweakSnapshotExportEnvelope& envelope);
void from_json(const nlohmann::json& json, TweakSnapshotExportEnvelope& envelope);

}  // namespace dovrel
