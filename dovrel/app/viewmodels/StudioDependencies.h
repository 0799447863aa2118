#pragma once

#include "dovrel/app/viewmodels/StudioClipboard.h"
#include "dovrel/app/viewmodels/StudioDialogs.h"
#include "dovrel/app/viewmodels/StudioSettings.h"
#include "dovrel/app/viewmodels/StudioTimer.h"
#include "dovrel/app/viewmodels/StudioWorkspace.h"
#include "dovrel/core/companions/PelmSystemCompanionService.h"
#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "dovrel/core/engine/SystemDefaultsExecutor.h"
#include "dovrel/core/engine/TweakEngine.h"
#include "dovrel/core/engine/TweakEngineAssembly.h"
#include "dovrel/core/hotcorners/HotCornersService.h"
#include "dovrel/core/models/Iso8601Date.h"
#include "dovrel/core/perapp/InstalledMacApp.h"
#include "dovrel/core/perapp/PerAppDefaultsExecuting.h"
#include "dovrel/core/perapp/PerAppOverrideState.h"
#include "dovrel/core/store/TweakSnapshotStore.h"
#include "pelmkit/core/localization/PelmLanguage.h"
#include "pelmkit/core/log/PelmAppLogger.h"
#include "pelmkit/core/suite/PelmSuiteTelemetryBus.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace dovrel {

// What the per-application page's scan found.
struct InstalledAppsScan {
    std::vector<InstalledMacApp> apps;  // by name
    // Applications with at least one override, and every protected application that was read
    // (with or without overrides: once read, its overrides are known).
    std::map<std::string, PerAppOverrideState> overrides;
    // Applications whose read did not happen, with its reason.
    std::map<std::string, DefaultsExecutorError> readFailures;
    // Applications whose preference file the scan found and could not read itself; the view
    // model reads them through the per-app executor.
    std::set<std::string> unreadFiles;
};

// What the Studio's view model works with. Tests inject fakes; system() is the real set.
struct StudioDependencies {
    std::shared_ptr<TweakSnapshotStore> store;
    std::shared_ptr<TweakEngine> engine;
    std::shared_ptr<StudioSettings> settings;
    StudioTimerFactory makeTimer;
    std::shared_ptr<pelm::PelmAppLogger> logger;
    std::function<Timestamp()> now;
    // The interface language the Studio starts in.
    pelm::PelmLanguage language = pelm::PelmLanguage::en;
    // What made the store and the engine, kept alive with the view model. While the view model
    // lives, the warnings of both (a change left out of the history, a damaged file set aside)
    // go to the window through it; without it they stay where the engine and the store send them.
    std::shared_ptr<TweakEngineAssembly> assembly;

    // Where the live tile goes.
    std::shared_ptr<pelm::PelmSuiteTelemetryBus> telemetryBus;
    std::shared_ptr<const PerAppDefaultsExecuting> perAppExecutor;
    // The installed applications and the overrides among them; runs off the GUI thread.
    std::function<InstalledAppsScan()> scanInstalledApps;
    // Over an executor of its own, not the engine's.
    std::shared_ptr<const HotCornersService> hotCorners;
    // The Dock extras write through it directly.
    std::shared_ptr<const SystemDefaultsExecutor> dockExecutor;
    // The lock-screen message; nothing when none is set or it cannot be read.
    std::function<std::optional<std::string>()> readLoginWindowText;
    std::shared_ptr<const PelmSystemCompanionService> companions;
    std::shared_ptr<StudioWorkspace> workspace;
    // The panels and the clipboard need the GUI: the application frame supplies them. Without
    // them the operations that need one say so in an error toast.
    std::shared_ptr<StudioDialogs> dialogs;
    std::shared_ptr<StudioClipboard> clipboard;
    // A moment's clock time in the user's locale, for the summaries ("14:05:09").
    std::function<std::string(Timestamp)> formatTime;
    // Stores the interface language chosen in the Studio (PelmLanguage::setCurrent). Called on the
    // GUI thread, within the language menu's choice, where the kit keeps a choice to follow the
    // system from being replaced by the language it resolved to.
    std::function<void(pelm::PelmLanguage)> storeLanguage;
    std::int32_t processId = 0;

    // The store, the system executor and the engine of a TweakEngineAssembly, the settings in
    // the preference store, Qt timers, the "Dovrel" log, the system clock and the stored
    // interface language.
    static StudioDependencies system();
};

}  // namespace dovrel
