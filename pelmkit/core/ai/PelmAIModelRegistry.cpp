#include "pelmkit/core/ai/PelmAIModelRegistry.h"

#include "pelmkit/core/ai/PelmAIModelCatalogResource.h"
#include "pelmkit/core/feedback/PelmFeedbackService.h"
#include "pelmkit/core/files/PelmApplicationSupport.h"
#include "pelmkit/core/files/PelmAtomicFile.h"
#include "pelmkit/core/files/PelmFileContents.h"
#include "pelmkit/core/net/PelmCurlHTTPSession.h"
#include "pelmkit/core/net/PelmURLComponents.h"
#include "pelmkit/core/system/PelmConfiguredSetting.h"
#include "pelmkit/core/text/PelmOutsideJSON.h"
#include "pelmkit/core/text/PelmSaturatingArithmetic.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace pelm {
namespace {

constexpr std::chrono::seconds shortestFreshness{300};
// A check stamped further ahead than this was made under a wrong clock (perhaps by another
// application sharing the file) and must not hold off checks until that moment comes.
constexpr std::chrono::minutes clockSkewAllowance{5};

std::optional<PelmAIModelSyncMeta> storedMeta(const std::filesystem::path& file,
                                              std::size_t maximumSize) {
    try {
        const std::optional<std::string> bytes = readRegularFileContents(file, maximumSize);
        return bytes ? std::optional(parseOutsideJSONOrThrow(*bytes).get<PelmAIModelSyncMeta>())
                     : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A document worth using: it decodes and lists at least one model.
std::optional<PelmAIModelCatalogDocument> usableDocument(std::string_view bytes) {
    const std::optional<PelmSuiteJSONObject> json = parseSuiteJSON(bytes);
    if (!json) {
        return std::nullopt;
    }
    try {
        PelmAIModelCatalogDocument document = PelmAIModelCatalogDocument::decode(*json);
        return document.models.empty() ? std::nullopt : std::optional(std::move(document));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<PelmAIModelCatalogDocument> cachedDocument(const std::filesystem::path& file,
                                                         std::size_t maximumSize) {
    try {
        const std::optional<std::string> bytes = readRegularFileContents(file, maximumSize);
        return bytes ? usableDocument(*bytes) : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The array under `key` when it is made only of objects; one member of another kind spoils the
// whole list. Read in place rather than copied.
const PelmSuiteJSONObject* objectList(const PelmSuiteJSONObject& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || !found->is_array() ||
        !std::ranges::all_of(
            *found, [](const PelmSuiteJSONObject& member) { return member.is_object(); })) {
        return nullptr;
    }
    return &*found;
}

std::optional<std::string> nonEmptyText(const PelmSuiteJSONObject& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || !found->is_string() ||
        found->get_ref<const std::string&>().empty()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

// A size as Ollama reports it: the whole part of a number that fits; true and false count as 1
// and 0, as the platform's number bridging reads them.
std::optional<std::int64_t> reportedSize(const PelmSuiteJSONObject& model) {
    const auto found = model.find("size");
    if (found == model.end()) {
        return std::nullopt;
    }
    if (found->is_boolean()) {
        return found->get<bool>() ? 1 : 0;
    }
    if (found->is_number_unsigned()) {
        const std::uint64_t value = found->get<std::uint64_t>();
        return value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? std::optional<std::int64_t>(static_cast<std::int64_t>(value))
                   : std::nullopt;
    }
    if (found->is_number_integer()) {
        return found->get<std::int64_t>();
    }
    return found->is_number_float() ? truncatedInt64(found->get<double>()) : std::nullopt;
}

std::optional<PelmAIModelSpec> catalogMatch(const PelmAIModelCatalogDocument& document,
                                            const std::string& prefix, const std::string& name) {
    std::optional<PelmAIModelSpec> match = document.model(prefix + name);
    return match ? match : document.model(name);
}

PelmAIModelSyncMeta freshMeta(std::string sourceUrl, const PelmAIModelCatalogDocument& document,
                              PelmAICatalogOrigin origin) {
    return PelmAIModelSyncMeta{.sourceUrl = std::move(sourceUrl),
                               .catalogVersion = document.catalogVersion,
                               .origin = origin};
}

}  // namespace

PelmAIModelRegistry::PelmAIModelRegistry(std::optional<std::filesystem::path> cacheDirectory,
                                         std::optional<std::string> remoteURLOverride,
                                         std::shared_ptr<PelmHTTPSession> session, Clock clock,
                                         PelmAIModelRegistryLimits limits)
    : cacheDirectory_(cacheDirectory ? std::move(*cacheDirectory) : fennimorDirectory() / "AI"),
      remoteURLOverride_(std::move(remoteURLOverride)),
      session_(std::move(session)),
      clock_(clock ? std::move(clock) : [] { return std::chrono::system_clock::now(); }),
      limits_(limits) {}

PelmAIModelRegistry& PelmAIModelRegistry::shared() {
    static PelmAIModelRegistry registry(std::nullopt, std::nullopt,
                                        std::make_shared<PelmCurlHTTPSession>());
    return registry;
}

std::string PelmAIModelRegistry::resolvedCatalogURL(const std::optional<std::string>& override) {
    return configuredSetting(override, catalogURLEnvironmentVariable, catalogURLDefaultsKey)
        .value_or(std::string(defaultCatalogURL));
}

PelmAIModelCatalogDocument PelmAIModelRegistry::loadBundledFallback() {
    return fallbackFrom(bundledCatalogResource());
}

PelmAIModelCatalogDocument PelmAIModelRegistry::fallbackFrom(
    std::optional<std::string_view> resourceBytes) {
    if (resourceBytes) {
        if (const std::optional<PelmSuiteJSONObject> json = parseSuiteJSON(*resourceBytes)) {
            try {
                return PelmAIModelCatalogDocument::decode(*json);
            } catch (const std::exception&) {
            }
        }
    }
    return PelmAIModelCatalogDocument{
        .schemaVersion = 1,
        .catalogVersion = "fallback",
        .updatedAt = encodeSuiteDate(std::chrono::system_clock::now()),
        .ttlSeconds = 21600,
        .source = std::string(defaultCatalogURL),
    };
}

std::filesystem::path PelmAIModelRegistry::modelsFileURL() const {
    return cacheDirectory_ / "models.json";
}

std::filesystem::path PelmAIModelRegistry::metaFileURL() const {
    return cacheDirectory_ / "sync-meta.json";
}

PelmAIModelRegistry::Current PelmAIModelRegistry::loadCurrent() {
    const std::lock_guard guard(lock_);
    return loadCurrentLocked();
}

PelmAIModelRegistry::Current PelmAIModelRegistry::loadCurrentLocked() {
    if (inMemory_) {
        return *inMemory_;
    }
    const std::optional<PelmAIModelSyncMeta> stored =
        storedMeta(metaFileURL(), limits_.maximumCatalogSize);
    const std::string url = resolvedCatalogURL(remoteURLOverride_);
    if (std::optional<PelmAIModelCatalogDocument> cached =
            cachedDocument(modelsFileURL(), limits_.maximumCatalogSize)) {
        PelmAIModelSyncMeta meta =
            stored ? *stored : freshMeta(url, *cached, PelmAICatalogOrigin::localCache);
        inMemory_ = Current{std::move(*cached), std::move(meta)};
    } else {
        PelmAIModelCatalogDocument fallback = loadBundledFallback();
        PelmAIModelSyncMeta meta = freshMeta(url, fallback, PelmAICatalogOrigin::bundled);
        inMemory_ = Current{std::move(fallback), std::move(meta)};
    }
    return *inMemory_;
}

bool PelmAIModelRegistry::isFresh(const Current& current) const {
    if (!current.meta.lastCheckedAt) {
        return false;
    }
    const std::optional<PelmSuiteDate> checkedAt = decodeSuiteDate(*current.meta.lastCheckedAt);
    const auto now = clock_();
    if (!checkedAt || *checkedAt > now + clockSkewAllowance) {
        return false;
    }
    const auto threshold = std::max<std::chrono::seconds>(
        std::chrono::seconds(current.document.ttlSeconds), shortestFreshness);
    return now - *checkedAt < threshold;
}

std::optional<PelmAIModelRegistry::CatalogReply> PelmAIModelRegistry::fetchCatalog(
    const std::string& url, const Current& current, bool force) const {
    PelmHTTPRequest request{.url = url};
    request.headers = {{"Accept", "application/json"}, {"User-Agent", "PelmKit-AICatalog/1.0"}};
    // The tag belongs to the address it came from: another catalog host could otherwise answer
    // 304 for a document it never sent.
    const std::optional<std::string>& etag = current.meta.etag;
    const bool conditional = !force && etag && !etag->empty() && current.meta.sourceUrl == url;
    if (conditional) {
        request.headers.emplace_back("If-None-Match", *etag);
    }
    request.timeout = limits_.catalogTimeout;
    request.totalTimeout = limits_.catalogTimeout;
    request.maximumBodySize = limits_.maximumCatalogSize;
    try {
        PelmHTTPResponse response = session_->send(request);
        if (!response.statusCode) {
            return std::nullopt;
        }
        return CatalogReply{std::move(response), conditional};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

PelmAIModelRegistry::SyncResult PelmAIModelRegistry::syncIfNeeded(bool force) {
    const Current current = loadCurrent();
    const std::string url = resolvedCatalogURL(remoteURLOverride_);
    const SyncResult unchanged{current.document, current.meta, false};
    // https only, or http to this machine: the body lands in a file every suite application
    // trusts.
    if ((!force && isFresh(current)) || !PelmFeedbackService::isAcceptedAddress(url)) {
        return unchanged;
    }
    const std::string checkedAt = encodeSuiteDate(clock_());
    const std::optional<CatalogReply> reply = fetchCatalog(url, current, force);
    if (!reply) {
        return unchanged;
    }
    const PelmHTTPResponse* response = &reply->response;
    // "Not modified" answers a question only a request with an entity tag asks; to any other it
    // says nothing about the document this address serves, and the old one must not pass for it.
    if (*response->statusCode == 304 && reply->conditional) {
        PelmAIModelSyncMeta meta = current.meta;
        meta.lastCheckedAt = checkedAt;
        meta.sourceUrl = url;
        persistMeta(meta);
        const std::lock_guard guard(lock_);
        inMemory_ = Current{current.document, meta};
        return SyncResult{current.document, meta, false};
    }
    if (!isSuccessStatus(*response->statusCode)) {
        return unchanged;
    }
    std::optional<PelmAIModelCatalogDocument> document = usableDocument(response->body);
    if (!document) {
        return unchanged;
    }
    const std::optional<std::string> etag = headerValue(response->headers, "ETag");
    const PelmAIModelSyncMeta meta{
        .etag = etag ? etag : current.meta.etag,
        .lastSyncedAt = checkedAt,
        .lastCheckedAt = checkedAt,
        .sourceUrl = url,
        .catalogVersion = document->catalogVersion,
        .origin = PelmAICatalogOrigin::remote,
    };
    // A record naming a document that never reached the disk would pair, after a restart, the
    // new entity tag with the old file, and every 304 would then keep the old catalog.
    if (persistAtomic(response->body, modelsFileURL())) {
        persistMeta(meta);
    }
    const std::lock_guard guard(lock_);
    inMemory_ = Current{*document, meta};
    return SyncResult{std::move(*document), meta, true};
}

void PelmAIModelRegistry::persistMeta(const PelmAIModelSyncMeta& meta) const {
    persistAtomic(nlohmann::json(meta).dump(2), metaFileURL());
}

// Failures go no further than the result: the file on disk stays as it was and the caller goes
// on with the document in memory.
bool PelmAIModelRegistry::persistAtomic(std::string_view data,
                                        const std::filesystem::path& target) const {
    std::error_code error;
    createDirectoriesKeepingFennimorPrivate(cacheDirectory_, error);
    if (error) {
        return false;
    }
    PelmAtomicFile::Options options;
    options.naming = PelmAtomicFile::TemporaryNaming::uuidShaped;
    options.permissions = 0644;
    PelmAtomicFile::replace(target, data, options, error);
    return !error;
}

std::vector<PelmAIDiscoveredLocalModel> PelmAIModelRegistry::discoverLocalModels(
    const std::string& ollamaBaseURL, const std::string& lmStudioBaseURL) {
    const PelmAIModelCatalogDocument document = loadCurrent().document;
    std::vector<PelmAIDiscoveredLocalModel> found = askOllama(ollamaBaseURL, document);
    std::vector<PelmAIDiscoveredLocalModel> lmStudio = askLMStudio(lmStudioBaseURL, document);
    found.insert(found.end(), std::make_move_iterator(lmStudio.begin()),
                 std::make_move_iterator(lmStudio.end()));
    return found;
}

std::vector<PelmAIDiscoveredLocalModel> PelmAIModelRegistry::askOllama(
    const std::string& baseURL, const PelmAIModelCatalogDocument& document) {
    std::vector<PelmAIDiscoveredLocalModel> found;
    const std::optional<PelmSuiteJSONObject> reply =
        askLocalServer(withoutSurroundingSlashes(baseURL) + "/api/tags");
    const PelmSuiteJSONObject* models = reply ? objectList(*reply, "models") : nullptr;
    if (models == nullptr) {
        return found;
    }
    for (const PelmSuiteJSONObject& model : *models) {
        if (found.size() == limits_.maximumDiscoveredModels) {
            break;
        }
        const std::optional<std::string> name = nonEmptyText(model, "name");
        if (!name) {
            continue;
        }
        std::optional<PelmAIModelSpec> match = catalogMatch(document, "ollama/", *name);
        std::string displayName = match ? match->displayName : *name + " (Ollama)";
        found.push_back({"ollama/" + *name, "ollama", *name, std::move(displayName),
                         reportedSize(model), std::move(match)});
    }
    return found;
}

std::vector<PelmAIDiscoveredLocalModel> PelmAIModelRegistry::askLMStudio(
    const std::string& baseURL, const PelmAIModelCatalogDocument& document) {
    std::vector<PelmAIDiscoveredLocalModel> found;
    const std::optional<PelmSuiteJSONObject> reply =
        askLocalServer(withoutSurroundingSlashes(baseURL) + "/models");
    const PelmSuiteJSONObject* models = reply ? objectList(*reply, "data") : nullptr;
    if (models == nullptr) {
        return found;
    }
    for (const PelmSuiteJSONObject& model : *models) {
        if (found.size() == limits_.maximumDiscoveredModels) {
            break;
        }
        const std::optional<std::string> id = nonEmptyText(model, "id");
        if (!id) {
            continue;
        }
        std::optional<PelmAIModelSpec> match = catalogMatch(document, "lmstudio/", *id);
        std::string displayName = match ? match->displayName : *id + " (LM Studio)";
        found.push_back({"lmstudio/" + *id, "lmstudio", *id, std::move(displayName), std::nullopt,
                         std::move(match)});
    }
    return found;
}

// The JSON object a local server answers with; absent when the address is none, nothing
// answers in time, the status is no success, the body is too large or no JSON object. Port
// 11434 is fixed, so whoever binds it while Ollama is not running answers here: the deadline
// holds against a peer that drips its reply, the size cap against one that sends a huge list,
// and the depth cap against one nested too deep.
std::optional<PelmSuiteJSONObject> PelmAIModelRegistry::askLocalServer(
    const std::string& url) const {
    if (!PelmURLComponents::parse(url)) {
        return std::nullopt;
    }
    PelmHTTPRequest request{.url = url};
    request.timeout = limits_.discoveryTimeout;
    request.totalTimeout = limits_.discoveryTimeout;
    request.maximumBodySize = limits_.maximumDiscoveryReplySize;
    try {
        const PelmHTTPResponse response = session_->send(request);
        if (!response.statusCode || !isSuccessStatus(*response.statusCode)) {
            return std::nullopt;
        }
        std::optional<PelmSuiteJSONObject> json = parseSuiteJSON(response.body);
        if (!json || !json->is_object()) {
            return std::nullopt;
        }
        return json;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace pelm
