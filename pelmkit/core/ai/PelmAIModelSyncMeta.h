#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace pelm {

// Where the current catalog document came from.
enum class PelmAICatalogOrigin {
    remote,
    localCache,
    bundled,
};

std::string_view rawValue(PelmAICatalogOrigin origin);
std::optional<PelmAICatalogOrigin> aiCatalogOriginFromRawValue(std::string_view raw);

// The sync record kept beside the cached catalog, "sync-meta.json". Times are ISO-8601 text
// with whole seconds in UTC ("2025-03-01T09:30:00Z").
struct PelmAIModelSyncMeta {
    // Of the last download; sent back in "If-None-Match".
    std::optional<std::string> etag;
    // When a new document last arrived.
    std::optional<std::string> lastSyncedAt;
    // When a check last succeeded; freshness counts from it.
    std::optional<std::string> lastCheckedAt;
    std::string sourceUrl;
    std::optional<std::string> catalogVersion;
    PelmAICatalogOrigin origin = PelmAICatalogOrigin::bundled;

    friend bool operator==(const PelmAIModelSyncMeta&, const PelmAIModelSyncMeta&) = default;
};

// "sourceUrl" and "origin" are required, the others may be missing or null; absent ones are not
// written. Throws nlohmann::json::exception for anything else.
void to_json(nlohmann::json& json, const PelmAIModelSyncMeta& meta);
void from_json(const nlohmann::json& json, PelmAIModelSyncMeta& meta);

}  // namespace pelm
