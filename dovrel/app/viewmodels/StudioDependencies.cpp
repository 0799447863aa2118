#include "dovrel/app/viewmodels/StudioDependencies.h"

#include "dovrel/app/viewmodels/UserDefaultsStudioSettings.h"
#include "dovrel/app/viewmodels/ProcessStudioWorkspace.h"
#include "dovrel/app/viewmodels/QtStudioTimer.h"
#include "dovrel/core/companions/MacOSAppInstallationChecker.h"
#include "dovrel/core/companions/PelmSystemCompanionCatalog.h"
#include "dovrel/core/engine/TweakEngineAssembly.h"
#include "dovrel/core/perapp/PerAppOverrideService.h"
#include "dovrel/core/perapp/SystemPerAppDefaultsExecutor.h"

#include <QDateTime>
#include <QLocale>

#include <unistd.h>

namespace dovrel {

StudioDependencies StudioDependencies::system() {
    auto assembly = std::make_shared<TweakEngineAssembly>();
    StudioDependencies dependencies;
    dependencies.store = assembly->store();
    dependencies.engine = assembly->engine();
    dependencies.settings = std::make_shared<UserDefaultsStudioSettings>();
    dependencies.makeTimer = [] { return std::make_unique<QtStudioTimer>(); };
    dependencies.logger = pelm::PelmAppLogger::shared("Dovrel");
    dependencies.now = [] { return std::chrono::system_clock::now(); };
    dependencies.language = pelm::PelmLanguage::current();
    dependencies.telemetryBus = std::shared_ptr<pelm::PelmSuiteTelemetryBus>(
        &pelm::PelmSuiteTelemetryBus::shared(), [](auto*) {});
    dependencies.perAppExecutor = std::make_shared<SystemPerAppDefaultsExecutor>();
    dependencies.scanInstalledApps = [] {
        InstalledAppsScan scan;
        scan.apps = PerAppOverrideService::scanInstalledApps();
        auto found = PerAppOverrideService::scanExistingOverridesFast(scan.apps);
        scan.overrides = std::move(found.overrides);
        scan.unreadFiles = std::move(found.unreadable);
        return scan;
    };
    dependencies.hotCorners =
        std::make_shared<HotCornersService>(std::make_shared<SystemDefaultsExecutor>());
    dependencies.dockExecutor = std::make_shared<SystemDefaultsExecutor>();
    dependencies.readLoginWindowText = [] { return SystemDefaultsExecutor::readLoginWindowText(); };
    dependencies.companions = std::make_shared<PelmSystemCompanionService>(
        PelmSystemCompanionCatalog::all(), std::make_shared<MacOSAppInstallationChecker>());
    dependencies.workspace = std::make_shared<ProcessStudioWorkspace>();
    dependencies.formatTime = [](Timestamp moment) {
        const auto seconds =
            std::chrono::duration_cast<std::chrono::seconds>(moment.time_since_epoch()).count();
        const auto time = QDateTime::fromSecsSinceEpoch(seconds).time();
        // The locale's long time form without its time zone: hours, minutes and seconds.
        auto format = QLocale::system().timeFormat(QLocale::LongFormat);
        format.remove(QLatin1Char('t'));
        return QLocale::system().toString(time, format.trimmed()).toStdString();
    };
    dependencies.storeLanguage = [](pelm::PelmLanguage chosen) {
        pelm::PelmLanguage::setCurrent(chosen);
    };
    dependencies.processId = static_cast<std::int32_t>(::getpid());
    dependencies.assembly = std::move(assembly);
    return dependencies;
}

}  // namespace dovrel
