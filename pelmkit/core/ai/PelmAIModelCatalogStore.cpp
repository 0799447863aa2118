#include "pelmkit/core/ai/PelmAIModelCatalogStore.h"

#include <utility>

namespace pelm {

PelmAIModelCatalogStore::PelmAIModelCatalogStore(std::shared_ptr<PelmAIModelRegistry> registry,
                                                 std::string ollamaBaseURL,
                                                 std::string lmStudioBaseURL)
    : registry_(std::move(registry)),
      ollamaBaseURL_(std::move(ollamaBaseURL)),
      lmStudioBaseURL_(std::move(lmStudioBaseURL)),
      document_(PelmAIModelRegistry::loadBundledFallback()),
      // The default address, not the resolved one: nothing has been asked yet.
      meta_{.sourceUrl = std::string(PelmAIModelRegistry::defaultCatalogURL),
            .origin = PelmAICatalogOrigin::bundled} {}

PelmAIModelCatalogStore& PelmAIModelCatalogStore::shared() {
    // The registry lives for the whole process, so the store may hold it without owning it.
    static PelmAIModelCatalogStore store(std::shared_ptr<PelmAIModelRegistry>(
        &PelmAIModelRegistry::shared(), [](PelmAIModelRegistry*) {}));
    return store;
}

PelmAIModelCatalogDocument PelmAIModelCatalogStore::document() const {
    const std::lock_guard guard(lock_);
    return document_;
}

PelmAIModelSyncMeta PelmAIModelCatalogStore::meta() const {
    const std::lock_guard guard(lock_);
    return meta_;
}

std::vector<PelmAIDiscoveredLocalModel> PelmAIModelCatalogStore::discoveredLocalModels() const {
    const std::lock_guard guard(lock_);
    return discoveredLocalModels_;
}

bool PelmAIModelCatalogStore::isSyncing() const {
    return isSyncing_;
}

void PelmAIModelCatalogStore::setChangeObserver(ChangeObserver observer) {
    const std::lock_guard guard(lock_);
    observer_ = std::move(observer);
}

template <class Field, class Value>
void PelmAIModelCatalogStore::publish(Property property, Field& field, Value value) {
    ChangeObserver observer;
    {
        const std::lock_guard guard(lock_);
        observer = observer_;
    }
    if (observer) {
        observer(property);
    }
    const std::lock_guard guard(lock_);
    field = std::move(value);
}

void PelmAIModelCatalogStore::refresh(bool force, bool discoverLocal) {
    // The only guard: a refresh asked for during another is dropped, not queued.
    std::unique_lock refreshing(refreshing_, std::try_to_lock);
    if (!refreshing.owns_lock()) {
        return;
    }
    publish(Property::isSyncing, isSyncing_, true);
    try {
        const PelmAIModelRegistry::Current current = registry_->loadCurrent();
        publish(Property::document, document_, current.document);
        publish(Property::meta, meta_, current.meta);

        PelmAIModelRegistry::SyncResult synced = registry_->syncIfNeeded(force);
        publish(Property::document, document_, std::move(synced.document));
        publish(Property::meta, meta_, std::move(synced.meta));

        if (discoverLocal) {
            publish(Property::discoveredLocalModels, discoveredLocalModels_,
                    registry_->discoverLocalModels(ollamaBaseURL_, lmStudioBaseURL_));
        }
    } catch (...) {
        // The registry reports nothing, but an observer or a lack of memory may throw; a flag
        // left set would drop every later refresh.
        isSyncing_ = false;
        throw;
    }
    publish(Property::isSyncing, isSyncing_, false);
}

}  // namespace pelm
