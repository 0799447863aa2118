#include "dovrel/core/engine/TweakEngineAssembly.h"

#include "dovrel/core/catalog/TweakCatalog.h"

#include <optional>
#include <utility>

namespace dovrel {

TweakEngineAssembly::TweakEngineAssembly(WarningSink warn) : warn_(std::move(warn)) {}

std::shared_ptr<TweakSnapshotStore> TweakEngineAssembly::store() {
    std::lock_guard lock(mutex_);
    return storeLocked();
}

std::shared_ptr<SystemDefaultsExecutor> TweakEngineAssembly::executor() {
    std::lock_guard lock(mutex_);
    return executorLocked();
}

std::shared_ptr<TweakEngine> TweakEngineAssembly::engine() {
    std::lock_guard lock(mutex_);
    if (!engine_) {
        engine_ = std::make_shared<TweakEngine>(TweakCatalog::sharedAllTweaks(), executorLocked(),
                                                storeLocked(), warn_);
    }
    return engine_;
}

std::shared_ptr<TweakSnapshotStore> TweakEngineAssembly::storeLocked() {
    if (!store_) {
        TweakSnapshotStore::Options options;
        options.warn = warn_;
        store_ =
            std::make_shared<TweakSnapshotStore>(std::nullopt, kHistoryLimit, std::move(options));
    }
    return store_;
}

std::shared_ptr<SystemDefaultsExecutor> TweakEngineAssembly::executorLocked() {
    if (!executor_) {
        executor_ = std::make_shared<SystemDefaultsExecutor>();
    }
    return executor_;
}

}  // namespace dovrel
