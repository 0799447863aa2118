#include "dovrel/core/models/TweakChangeRecord.h"

#include "dovrel/core/models/JsonFields.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace dovrel {

namespace {

template <class Json>
void writeRecord(Json& json, const TweakChangeRecord& record) {
    Json built = Json::object();
    built["id"] = record.id;
    built["tweakId"] = record.tweakId;
    built["previousValue"] = record.previousValue;
    built["newValue"] = record.newValue;
    built["timestamp"] = iso8601Text(record.timestamp);
    built["source"] = record.source;
    json = std::move(built);
}

template <class Json>
TweakChangeRecord readRecord(const Json& json) {
    using namespace json_fields;
    requireObject(json, "a change record");
    TweakChangeRecord record;
    record.id = requireMember(json, "id").template get<Uuid>();
    record.tweakId = requireString(json, "tweakId");
    record.previousValue = requireMember(json, "previousValue").template get<TweakValue>();
    record.newValue = requireMember(json, "newValue").template get<TweakValue>();
    record.timestamp = requireDate(json, "timestamp");
    record.source = requireString(json, "source");
    return record;
}

}  // namespace

void to_json(nlohmann::json& json, const TweakChangeRecord& record) {
    writeRecord(json, record);
}
void from_json(const nlohmann::json& json, TweakChangeRecord& record) {
    record = readRecord(json);
}
void to_json(nlohmann::ordered_json& json, const TweakChangeRecord& record) {
    writeRecord(json, record);
}
void from_json(const nlohmann::ordered_json& json, TweakChangeRecord& record) {
    record = readRecord(json);
}

}  // namespace dovrel
