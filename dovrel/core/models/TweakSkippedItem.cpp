/*
 * Converts TweakSkippedItem to and from a flat JSON object of four members, all of them required
 * when reading. Reading builds the whole item before assigning it, so a failure leaves the target
 * unchanged.
 */
#include "dovrel/core/models/TweakSkippedItem.h"

#include "dovrel/core/models/JsonFields.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace dovrel {

namespace {

template <class Json>
TweakSkippedItem readItem(const Json& json) {
    using namespace json_fields;
    requireObject(json, "a skipped item");
    TweakSkippedItem item;
    item.tweakId = requireString(json, "tweakId");
    item.domain = requireString(json, "domain");
    item.reason = requireString(json, "reason");
    item.requiresFullDiskAccess = requireBool(json, "requiresFullDiskAccess");
    return item;
}

}  // namespace

template <pelm::PelmJSONValue Json>
void to_json(Json& json, const TweakSkippedItem& item) {
    Json built = Json::object();
    built["tweakId"] = item.tweakId;
    built["domain"] = item.domain;
    built["reason"] = item.reason;
    built["requiresFullDiskAccess"] = item.requiresFullDiskAccess;
    // The target is replaced whole by the new object, never merged into.
    json = std::move(built);
}

template <pelm::PelmJSONValue Json>
void from_json(const Json& json, TweakSkippedItem& item) {
    item = readItem(json);
}

// Instantiated only for nlohmann::json and nlohmann::ordered_json.
template void to_json(nlohmann::json&, const TweakSkippedItem&);
template void to_json(nlohmann::ordered_json&, const TweakSkippedItem&);
template void from_json(const nlohmann::json&, TweakSkippedItem&);
template void from_json(const nlohmann::ordered_json&, TweakSkippedItem&);

}  // namespace dovrel
