#pragma once

#include "pelmkit/core/ai/PelmAIDiscoveredLocalModel.h"
#include "pelmkit/core/ai/PelmAIModelCatalogDocument.h"
#include "pelmkit/core/ai/PelmAIModelSyncMeta.h"
#include "pelmkit/core/net/PelmHTTPSession.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelm {

// How long a request of the registry may take in all (however steadily a peer keeps sending) and
// how much it reads of its peers.
struct PelmAIModelRegistryLimits {
    std::chrono::milliseconds catalogTimeout{std::chrono::seconds(8)};
    std::chrono::milliseconds discoveryTimeout{1400};
    // The catalog is stored in a file every application of the suite reads.
    std::size_t maximumCatalogSize = 8 * 1024 * 1024;
    // Any local user can bind a local server's port while the server is not running. A real
    // list of installed models is a few kilobytes; what a larger reply holds is not read, and
    // each server adds at most so many models, so that the work after the transfer stays small.
    std::size_t maximumDiscoveryReplySize = 1024 * 1024;
    std::size_t maximumDiscoveredModels = 1000;
};

// Loads, caches, downloads and stores the model catalog: from memory, else the cache folder
// ("models.json" and "sync-meta.json", shared by the suite's applications), else the fallback
// shipped with the kit, else an empty built-in document; and finds the models installed in the
// local servers. Never throws: every failure keeps the last good document. Safe from any
// thread; its state is guarded, but no lock is held while a peer is asked, so two syncs may
// overlap and the one that ends last wins.
class PelmAIModelRegistry {
  public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    static constexpr std::string_view defaultCatalogURL =
        "https://www.fennimor.com/api/v1/ai/models.json";
    static constexpr std::string_view catalogURLDefaultsKey = "com.fennimor.aiModelsURL";
    static constexpr std::string_view catalogURLEnvironmentVariable = "FENNIMOR_AI_MODELS_URL";

    struct Current {
        PelmAIModelCatalogDocument document;
        PelmAIModelSyncMeta meta;
    };
    struct SyncResult {
        PelmAIModelCatalogDocument document;
        PelmAIModelSyncMeta meta;
        // A newly downloaded document was adopted.
        bool updated = false;
    };

    // Without a folder: Application Support/Fennimor/AI. Nothing is created until a write.
    PelmAIModelRegistry(std::optional<std::filesystem::path> cacheDirectory,
                        std::optional<std::string> remoteURLOverride,
                        std::shared_ptr<PelmHTTPSession> session, Clock clock = {},
                        PelmAIModelRegistryLimits limits = {});

    // Default folder, no override, the libcurl session.
    static PelmAIModelRegistry& shared();

    // The first of `override`, FENNIMOR_AI_MODELS_URL and the user default that is not blank,
    // trimmed; else defaultCatalogURL. Read afresh on every call.
    static std::string resolvedCatalogURL(const std::optional<std::string>& override);
    // The document shipped with the kit, or the built-in empty one when it does not decode.
    static PelmAIModelCatalogDocument loadBundledFallback();
    // `resourceBytes` decoded, or the built-in empty document ("fallback", six hours, no rows).
    static PelmAIModelCatalogDocument fallbackFrom(std::optional<std::string_view> resourceBytes);

    std::filesystem::path modelsFileURL() const;
    std::filesystem::path metaFileURL() const;

    Current loadCurrent();
    SyncResult syncIfNeeded(bool force);
    std::vector<PelmAIDiscoveredLocalModel> discoverLocalModels(const std::string& ollamaBaseURL,
                                                                const std::string& lmStudioBaseURL);

  private:
    Current loadCurrentLocked();
    bool isFresh(const Current& current) const;
    struct CatalogReply {
        PelmHTTPResponse response;
        // The request asked with the entity tag (If-None-Match).
        bool conditional = false;
    };
    std::optional<CatalogReply> fetchCatalog(const std::string& url, const Current& current,
                                             bool force) const;
    void persistMeta(const PelmAIModelSyncMeta& meta) const;
    // False when the file could not be written (it then stays as it was).
    bool persistAtomic(std::string_view data, const std::filesystem::path& target) const;
    std::vector<PelmAIDiscoveredLocalModel> askOllama(const std::string& baseURL,
                                                      const PelmAIModelCatalogDocument& document);
    std::vector<PelmAIDiscoveredLocalModel> askLMStudio(const std::string& baseURL,
                                                        const PelmAIModelCatalogDocument& document);
    std::optional<PelmSuiteJSONObject> askLocalServer(const std::string& url) const;

    std::filesystem::path cacheDirectory_;
    std::optional<std::string> remoteURLOverride_;
    std::shared_ptr<PelmHTTPSession> session_;
    Clock clock_;
    PelmAIModelRegistryLimits limits_;
    std::mutex lock_;
    std::optional<Current> inMemory_;
};

}  // namespace pelm
