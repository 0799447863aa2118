/*
 * Converts TweakSnapshot to and from JSON: an id, a name, a creation date as ISO-8601 text,
 * optional notes, and an object mapping tweak id to TweakValue. Reading builds a whole snapshot
 * before assigning it, and writing replaces the target with a freshly built object.
 */
#include "dovrel/core/models/TweakSnapshot.h"

#include "dovrel/core/models/JsonFields.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace dovrel {

namespace {

template <class Json>
TweakSnapshot readSnapshot(const Json& json) {
    using namespace json_fields;
    requireObject(json, "a snapshot");
    TweakSnapshot snapshot;
    snapshot.id = requireMember(json, "id").template get<Uuid>();
    snapshot.name = requireString(json, "name");
    snapshot.createdAt = requireDate(json, "createdAt");
    snapshot.notes = optionalString(json, "notes");
    const Json& entries = requireMember(json, "entries");
    if (!entries.is_object()) {
        throw typeMismatch("entries", "an object");
    }
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
        // Unlike a profile's values, an entry's decoding error is passed on as it is, without the
        // tweak id in its message. An unset entry stays in the map, standing for a key that was
        // absent.
        snapshot.entries.emplace(entry.key(), entry.value().template get<TweakValue>());
    }
    return snapshot;
}

}  // namespace

template <pelm::PelmJSONValue Json>
void to_json(Json& json, const TweakSnapshot& snapshot) {
    Json built = Json::object();
    built["id"] = snapshot.id;
    built["name"] = snapshot.name;
    built["createdAt"] = iso8601Text(snapshot.createdAt);
    // Notes are written only when present.
    if (snapshot.notes) {
        built["notes"] = *snapshot.notes;
    }
    Json entries = Json::object();
    for (const auto& [tweakId, value] : snapshot.entries) {
        entries[tweakId] = value;
    }
    built["entries"] = std::move(entries);
    json = std::move(built);
}

template <pelm::PelmJSONValue Json>
void from_json(const Json& json, TweakSnapshot& snapshot) {
    snapshot = readSnapshot(json);
}

template void to_json(nlohmann::json&, const TweakSnapshot&);
template void to_json(nlohmann::ordered_json&, const TweakSnapshot&);
template void from_json(const nlohmann::json&, TweakSnapshot&);
template void from_json(const nlohmann::ordered_json&, TweakSnapshot&);

}  // namespace dovrel
