#include "pelmkit/core/ai/PelmAIModelSyncMeta.h"

#include "pelmkit/core/suite/PelmSuiteJSON.h"
#include "pelmkit/core/text/PelmRawValueTable.h"

#include <nlohmann/json.hpp>

#include <array>

namespace pelm {
namespace {

constexpr std::array<std::string_view, 3> originRaws{"remote", "localCache", "bundled"};

std::optional<std::string> optionalText(const nlohmann::json& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || found->is_null()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

}  // namespace

std::string_view rawValue(PelmAICatalogOrigin origin) {
    return rowOf(originRaws, origin);
}

std::optional<PelmAICatalogOrigin> aiCatalogOriginFromRawValue(std::string_view raw) {
    return caseForRaw<PelmAICatalogOrigin>(originRaws, raw);
}

void to_json(nlohmann::json& json, const PelmAIModelSyncMeta& meta) {
    json = nlohmann::json::object();
    const auto putPresent = [&json](const char* key, const std::optional<std::string>& value) {
        if (value) {
            json[key] = *value;
        }
    };
    putPresent("etag", meta.etag);
    putPresent("lastSyncedAt", meta.lastSyncedAt);
    putPresent("lastCheckedAt", meta.lastCheckedAt);
    json["sourceUrl"] = meta.sourceUrl;
    putPresent("catalogVersion", meta.catalogVersion);
    json["origin"] = std::string(rawValue(meta.origin));
}

void from_json(const nlohmann::json& json, PelmAIModelSyncMeta& meta) {
    if (!json.is_object()) {
        throw nlohmann::json::type_error::create(302, "a sync record must be an object", &json);
    }
    meta.etag = optionalText(json, "etag");
    meta.lastSyncedAt = optionalText(json, "lastSyncedAt");
    meta.lastCheckedAt = optionalText(json, "lastCheckedAt");
    meta.sourceUrl = json.at("sourceUrl").get<std::string>();
    meta.catalogVersion = optionalText(json, "catalogVersion");
    meta.origin = suiteCaseFromRawValue(json.at("origin"), aiCatalogOriginFromRawValue, "origin");
}

}  // namespace pelm
