#include "dovrel/core/models/TweakChangeRecord.h"

#include "dovrel/core/models/JsonFields.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace dovrel {

namespace {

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

template <pelm::PelmJSONValue Json>
void to_json(Json& json, const TweakChangeRecord& record) {
    Json built = Json::object();
    built["id"] = record.id;
    built["tweakId"] = record.tweakId;
    built["previousValue"] = record.previousValue;
    built["newValue"] = record.newValue;
    built["timestamp"] = iso8601Text(record.timestamp);
    built["source"] = record.source;
    json = std::move(built);
}

template <pelm::PelmJSONValue Json>
void from_json(const Json& json, TweakChangeRecord& record) {
    record = readRecord(json);
}

template void to_json(nlohmann::json&, const TweakChangeRecord&);
template void to_json(nlohmann::ordered_json&, const TweakChangeRecord&);
template void from_json(const nlohmann::json&, TweakChangeRecord&);
template void from_json(const nlohmann::ordered_json&, TweakChangeRecord&);

}  // namespace dovrel
