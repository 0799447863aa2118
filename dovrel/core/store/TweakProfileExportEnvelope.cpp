/*
 * Turns the export envelope of one custom profile into a JSON object and back. Decoding reads
 * every member into a fresh envelope and assigns it to the output only at the end, so a throw
 * leaves the caller's envelope as it was.
 */
#include "dovrel/core/store/TweakProfileExportEnvelope.h"

#include "dovrel/core/models/JsonFields.h"
#include "dovrel/core/store/TweakStoreCoding.h"

#include <nlohmann/json.hpp>

namespace dovrel {

void to_json(nlohmann::json& json, const TweakProfileExportEnvelope& envelope) {
    json = nlohmann::json::object();
    json["schemaVersion"] = envelope.schemaVersion;
    json["app"] = envelope.app;
    json["kind"] = envelope.kind;
    json["exportedAt"] = iso8601Text(envelope.exportedAt);
    json["profile"] = envelope.profile;
}

void from_json(const nlohmann::json& json, TweakProfileExportEnvelope& envelope) {
    using namespace json_fields;
    requireObject(json, "a custom-profile export envelope");
    TweakProfileExportEnvelope read;
    read.schemaVersion = TweakStoreCoding::requireInteger(json, "schemaVersion");
    read.app = requireString(json, "app");
    read.kind = requireString(json, "kind");
    read.exportedAt = TweakStoreCoding::requireStoreDate(json, "exportedAt");
    const nlohmann::json& profile = requireMember(json, "profile");
    // Only a DecodingError from the profile itself is rethrown as EnvelopeRecordError, keeping its
    // kind and text; any other exception passes through unchanged.
    try {
        read.profile = profile.get<TweakProfile>();
    } catch (const DecodingError& error) {
        throw TweakStoreCoding::EnvelopeRecordError(error.kind(), error.what());
    }
    envelope = std::move(read);
}

}  // namespace dovrel
