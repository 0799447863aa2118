#pragma once

#include "dovrel/app/frame/DovrelAppDelegate.h"
#include "dovrel/app/frame/DovrelMain.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "pelmkit/core/log/PelmAppLogger.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/ScopedPreferenceStoreDefaults.h"
#include "tests/support/ScopedStandins.h"
#include "tests/support/ScopedTestHome.h"

#include <QApplication>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace test_support {

// A user of the test's own for the windowed application: a temporary home (data, settings,
// preferences, runtime folder), the `defaults` and `killall` stand-ins, and the kit's user
// defaults over that home's preference store as the program has them, so the real view model
// reads and writes only there. The Qt settings (window frames) live in the home too.
class StudioTestWorld {
  public:
    StudioTestWorld() {
        std::filesystem::create_directories(runtime_);
        std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);
        QApplication::setOrganizationName(QStringLiteral("Fennimor"));
        QApplication::setApplicationName(QStringLiteral("Dovrel"));
    }

    const ScopedTestHome& home() const { return home_; }
    const std::filesystem::path& runtimeFolder() const { return runtime_; }
    // The log the delegate writes, in this home and not mirrored to the system log.
    pelm::PelmAppLogger& logger() const { return *logger_; }

    // The real delegate over this user's store and engine; without a hot-key back end unless
    // one is asked for (the platform's, on an X server).
    std::shared_ptr<dovrel::DovrelAppDelegate> makeDelegate(
        bool withPlatformHotkeys = false) const {
        auto dependencies = dovrel::DovrelAppDelegate::systemDependencies();
        if (!withPlatformHotkeys) {
            dependencies.makeHotkeyBackend = {};
        }
        dependencies.logger = logger_;
        return std::make_shared<dovrel::DovrelAppDelegate>(std::move(dependencies));
    }

  private:
    ScopedTestHome home_;
    ScopedStandins standins_;
    ScopedPreferenceStoreDefaults preferenceStore_;
    std::filesystem::path runtime_ = home_.root() / "runtime";
    ScopedEnvironmentVariable runtimeVariable_{"XDG_RUNTIME_DIR", runtime_.string()};
    std::shared_ptr<pelm::PelmAppLogger> logger_ = std::make_shared<pelm::PelmAppLogger>(
        "Dovrel", home_.root() / "logs", 1 << 20, 1, pelm::PelmAppLogger::VersionProvider(),
        [](pelm::PelmLogLevel, const std::string&, const std::string&, const std::string&) {});
};

}  // namespace test_support
