#pragma once

#include "dovrel/core/engine/SystemDefaultsExecutor.h"
#include "dovrel/core/engine/TweakEngine.h"
#include "dovrel/core/models/WarningSink.h"
#include "dovrel/core/store/TweakSnapshotStore.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace dovrel {

// The snapshot store, the system defaults executor and the tweak engine of one process, built the
// same way for both front ends: the store over the default folder, the engine over the whole
// catalog, both sharing the one executor and store. Each part is made on first use: building the
// engine reads the baseline, and a command that never needs it must not pay for that at start-up.
// Safe to call from any thread; the parts live as long as the assembly.
class TweakEngineAssembly {
  public:
    // Records the store keeps in history.json before dropping the oldest.
    static constexpr std::int64_t kHistoryLimit = 500;

    // `warn` hears the warnings of the store and of the engine alike; without it each writes its
    // own to standard error.
    explicit TweakEngineAssembly(WarningSink warn = {});

    // From now on the warnings of the store and of the engine go to `warn` (an empty one: back to
    // what the constructor was given). A front end that is built after its engine (the windowed
    // application's view model) takes them over this way.
    void setWarningSink(WarningSink warn);

    TweakEngineAssembly(const TweakEngineAssembly&) = delete;
    TweakEngineAssembly& operator=(const TweakEngineAssembly&) = delete;

    std::shared_ptr<TweakSnapshotStore> store();
    std::shared_ptr<SystemDefaultsExecutor> executor();
    // Made with the store and the executor above.
    std::shared_ptr<TweakEngine> engine();

  private:
    std::shared_ptr<TweakSnapshotStore> storeLocked();
    std::shared_ptr<SystemDefaultsExecutor> executorLocked();

    // What the store and the engine are given: it passes each warning to the current sink, or,
    // while there is none, to `fallback` (their own standard-error default).
    WarningSink relayedWarnings(WarningSink fallback) const;

    struct WarningRelay {
        std::mutex mutex;
        WarningSink initial;
        WarningSink current;
    };
    const std::shared_ptr<WarningRelay> relay_ = std::make_shared<WarningRelay>();
    std::mutex mutex_;
    std::shared_ptr<SystemDefaultsExecutor> executor_;
    std::shared_ptr<TweakSnapshotStore> store_;
    std::shared_ptr<TweakEngine> engine_;
};

}  // namespace dovrel
