/*
 * Turns the export envelope of one snapshot into a JSON object and back; unlike the profile
 * envelope it has no kind member. Decoding fills a fresh envelope and assigns it to the output
 * only once every member has been read, so a throw leaves the caller's envelope unchanged.
 */
#include "dovrel/core/store/TweakSnapshotExportEnvelope.h"

#include "dovrel/core/models/JsonFields.h"
#include "dovrel/core/store/TweakStoreCoding.h"

#include <nlohmann/json.hpp>

namespace dovrel {

void to_json(nlohmann::json& json, const TweakSnapshotExportEnvelope& envelope) {
    json = nlohmann::json::object();
    json["schemaVersion"] = envelope.schemaVersion;
    json["app"] = envelope.app;
    json["exportedAt"] = iso8601Text(envelope.exportedAt);
    json["snapshot"] = envelope.snapshot;
}

void from_json(const nlohmann::json& json, TweakSnapshotExportEnvelope& envelope) {
    using namespace json_fields;
    requireObject(json, "a snapshot export envelope");
    TweakSnapshotExportEnvelope read;
    read.schemaVersion = TweakStoreCoding::requireInteger(json, "schemaVersion");
    read.app = requireString(json, "app");
    read.exportedAt = TweakStoreCoding::requireStoreDate(json, "exportedAt");
    // Errors from decodeSnapshot travel as thrown; nothing here rewraps them.
    read.snapshot = TweakStoreCoding::decodeSnapshot(requireMember(json, "snapshot"));
    envelope = std::move(read);
}

}  // namespace dovrel
