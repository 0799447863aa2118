#pragma once

#include "pelmkit/core/ai/PelmAIDiscoveredLocalModel.h"
#include "pelmkit/core/ai/PelmAIModelCatalogDocument.h"
#include "pelmkit/core/ai/PelmAIModelRegistry.h"
#include "pelmkit/core/ai/PelmAIModelSyncMeta.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace pelm {

// What views of the suite watch to show the model catalog: the document, its sync record, the
// models found in local servers and whether a refresh runs. It holds no catalog logic: refresh()
// drives the registry and publishes what it returns. Safe from any thread.
class PelmAIModelCatalogStore {
  public:
    enum class Property {
        document,
        meta,
        discoveredLocalModels,
        isSyncing,
    };
    // Called just before a property is set, also when the new value equals the old one, on the
    // thread that sets it and without the store's lock held.
    using ChangeObserver = std::function<void(Property)>;

    static constexpr const char* defaultOllamaBaseURL = "http://127.0.0.1:11434";
    static constexpr const char* defaultLMStudioBaseURL = "http://127.0.0.1:1234/v1";

    // Reads the shipped fallback now; loads no cache and asks no server. The local servers are
    // asked at the two addresses given.
    explicit PelmAIModelCatalogStore(std::shared_ptr<PelmAIModelRegistry> registry,
                                     std::string ollamaBaseURL = defaultOllamaBaseURL,
                                     std::string lmStudioBaseURL = defaultLMStudioBaseURL);

    // Over PelmAIModelRegistry::shared().
    static PelmAIModelCatalogStore& shared();

    PelmAIModelCatalogDocument document() const;
    PelmAIModelSyncMeta meta() const;
    std::vector<PelmAIDiscoveredLocalModel> discoveredLocalModels() const;
    bool isSyncing() const;

    void setChangeObserver(ChangeObserver observer);

    // Loads the registry's catalog, syncs it (`force` skips freshness and the conditional
    // request) and, with `discoverLocal`, asks the local servers. A call made while one runs
    // returns at once without waiting for it.
    void refresh(bool force, bool discoverLocal);

  private:
    // Announces the change, then makes it.
    template <class Field, class Value>
    void publish(Property property, Field& field, Value value);

    std::shared_ptr<PelmAIModelRegistry> registry_;
    std::string ollamaBaseURL_;
    std::string lmStudioBaseURL_;
    mutable std::mutex lock_;
    ChangeObserver observer_;
    PelmAIModelCatalogDocument document_;
    PelmAIModelSyncMeta meta_;
    std::vector<PelmAIDiscoveredLocalModel> discoveredLocalModels_;
    // Held for a whole refresh; a refresh that cannot take it at once is dropped.
    std::mutex refreshing_;
    std::atomic<bool> isSyncing_ = false;
};

}  // namespace pelm
