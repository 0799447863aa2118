/*
 * Lazily builds one snapshot store, one defaults executor and one tweak engine, each at most once,
 * under mutex_. The engine receives the same executor and store that store() and executor()
 * return. The store and the engine never hold a sink directly: each gets a relay lambda that reads
 * the sink current at call time, so setWarningSink can redirect their warnings after they exist.
 */
#include "dovrel/core/engine/TweakEngineAssembly.h"

#include "dovrel/core/catalog/TweakCatalog.h"

#include <optional>
#include <utility>

namespace dovrel {

TweakEngineAssembly::TweakEngineAssembly(WarningSink warn) {
    relay_->initial = std::move(warn);
    // current starts as the constructor's sink, which an empty setWarningSink restores; if that is
    // empty too, each relay falls back to its own default.
    relay_->current = relay_->initial;
}

void TweakEngineAssembly::setWarningSink(WarningSink warn) {
    std::lock_guard lock(relay_->mutex);
    relay_->current = warn ? std::move(warn) : relay_->initial;
}

WarningSink TweakEngineAssembly::relayedWarnings(WarningSink fallback) const {
    // The lambda holds relay_ by shared_ptr, so it stays usable even if a store or engine holding
    // it outlives the assembly.
    return [relay = relay_, fallback = std::move(fallback)](const std::string& message) {
        WarningSink sink;
        {
            std::lock_guard lock(relay->mutex);
            // Copied under the lock so a concurrent setWarningSink cannot replace the sink
            // mid-call.
            sink = relay->current;
        }
        // Called outside the lock: a sink may take its time, or set another sink.
        (sink ? sink : fallback)(message);
    };
}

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
    // Uses the Locked helpers because mutex_ is already held; calling store() or executor() here
    // would lock the non-recursive mutex twice.
    if (!engine_) {
        engine_ = std::make_shared<TweakEngine>(
            TweakCatalog::sharedAllTweaks(), executorLocked(), storeLocked(),
            relayedWarnings(standardErrorWarningSink("dovrel: ")));
    }
    return engine_;
}

std::shared_ptr<TweakSnapshotStore> TweakEngineAssembly::storeLocked() {
    if (!store_) {
        TweakSnapshotStore::Options options;
        options.warn = relayedWarnings(standardErrorWarningSink("warning: "));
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
