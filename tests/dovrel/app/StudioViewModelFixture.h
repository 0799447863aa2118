#pragma once

// The view model over fakes of everything it talks to, with helpers that wait for its queued
// results. The engine runs over a fake executor; the Dock extras' executor is the real one (a
// test that uses it starts the stand-ins).

#include "dovrel/app/viewmodels/CompanionsViewModel.h"
#include "dovrel/app/viewmodels/DockExtrasViewModel.h"
#include "dovrel/app/viewmodels/ProfilesViewModel.h"
#include "dovrel/app/viewmodels/StudioDependencies.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/companions/PelmSystemCompanionCatalog.h"
#include "tests/dovrel/app/FakePerAppExecutor.h"
#include "tests/dovrel/app/FakeStudioDesktop.h"
#include "tests/dovrel/app/InMemoryStudioSettings.h"
#include "tests/dovrel/app/ManualStudioClock.h"
#include "tests/dovrel/app/QtTestApplication.h"
#include "tests/support/FakeDefaultsExecutor.h"
#include "tests/support/ScopedTestHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace test_support {

// Companions count as installed when the test names them.
class FakeCompanionChecker : public dovrel::PelmAppInstallationChecking {
  public:
    std::optional<std::filesystem::path> installedURL(
        const dovrel::PelmSystemCompanion& companion) const override {
        std::lock_guard lock(mutex_);
        if (installed_.count(companion.id) == 0) {
            return std::nullopt;
        }
        return std::filesystem::path("/Applications") / companion.appFileName;
    }
    void install(const std::string& companionId) {
        std::lock_guard lock(mutex_);
        installed_.insert(companionId);
    }
    void installAll() {
        for (const auto& companion : dovrel::PelmSystemCompanionCatalog::all()) {
            install(companion.id);
        }
    }

  private:
    mutable std::mutex mutex_;
    std::set<std::string> installed_;
};

class StudioViewModelFixture : public ::testing::Test {
  protected:
    static constexpr const char* kClockTime = "12:34:56";

    StudioViewModelFixture() {
        executor->set("com.apple.dock", "autohide", dovrel::TweakValue::makeBool(true));
    }

    dovrel::TweakStudioViewModel& viewModel() {
        if (!viewModel_) {
            viewModel_ = std::make_unique<dovrel::TweakStudioViewModel>(dependencies());
            // The store's lists, the companions and the lock-screen message arrive from the
            // thread pool.
            int profilesArrived = 0;
            int companionsArrived = 0;
            const auto profiles = QObject::connect(
                &viewModel_->profiles(), &dovrel::ProfilesViewModel::customProfilesChanged,
                [&] { ++profilesArrived; });
            const auto companions =
                QObject::connect(&viewModel_->companions(),
                                 &dovrel::CompanionsViewModel::systemCompanionStatusesChanged,
                                 [&] { ++companionsArrived; });
            EXPECT_TRUE(processEventsUntil([&] {
                return profilesArrived > 0 && companionsArrived > 0 &&
                       !viewModel_->dockExtras().isReadingLoginWindowText();
            }));
            QObject::disconnect(profiles);
            QObject::disconnect(companions);
        }
        return *viewModel_;
    }

    dovrel::TweakStudioViewModel::Dependencies dependencies() {
        dovrel::TweakStudioViewModel::Dependencies dependencies;
        dependencies.store = store;
        dependencies.engine = std::make_shared<dovrel::TweakEngine>(
            dovrel::TweakCatalog::sharedAllTweaks(), executor, store);
        dependencies.settings = settings;
        dependencies.makeTimer = clock.timerFactory();
        dependencies.logger = logger;
        dependencies.now = [] { return std::chrono::system_clock::now(); };
        dependencies.telemetryBus = telemetryBus;
        dependencies.perAppExecutor = perAppExecutor;
        dependencies.scanInstalledApps = [this] {
            std::lock_guard lock(mutex_);
            ++scans_;
            return installedAppsScan;
        };
        dependencies.hotCorners = std::make_shared<dovrel::HotCornersService>(cornerExecutor);
        dependencies.dockExecutor = std::make_shared<dovrel::SystemDefaultsExecutor>();
        dependencies.readLoginWindowText = [this] {
            std::shared_future<void> gate;
            {
                std::lock_guard lock(mutex_);
                ++loginReads_;
                gate = loginGate;
            }
            if (gate.valid()) {
                gate.wait();
            }
            std::lock_guard lock(mutex_);
            return loginWindowText;
        };
        dependencies.companions = std::make_shared<dovrel::PelmSystemCompanionService>(
            dovrel::PelmSystemCompanionCatalog::all(), companionChecker);
        dependencies.workspace = workspace;
        dependencies.dialogs = dialogs;
        dependencies.clipboard = clipboard;
        dependencies.formatTime = [](dovrel::Timestamp) { return std::string(kClockTime); };
        dependencies.storeLanguage = [this](pelm::PelmLanguage language) {
            std::lock_guard lock(mutex_);
            storedLanguages_.push_back(language);
        };
        dependencies.processId = 4242;
        return dependencies;
    }

    int loginReads() const {
        std::lock_guard lock(mutex_);
        return loginReads_;
    }
    int scans() const {
        std::lock_guard lock(mutex_);
        return scans_;
    }
    std::vector<pelm::PelmLanguage> storedLanguages() const {
        std::lock_guard lock(mutex_);
        return storedLanguages_;
    }

    int dockDomainReads() const {
        int reads = 0;
        for (const auto& call : executor->calls(FakeDefaultsExecutor::Operation::readDomain)) {
            reads += call.domain == "com.apple.dock" && !call.useCurrentHost ? 1 : 0;
        }
        return reads;
    }

    bool reloadAndWait(bool showToast) {
        viewModel().reloadAllLiveStates(showToast);
        return processEventsUntil([&] { return !viewModel().isLoading(); });
    }

    // Waits for the line: log lines reach their file from the view model's ordered pool.
    bool logged(pelm::PelmLogLevel level, const std::string& category,
                const std::string& message) const {
        return processEventsUntil([&] {
            for (const auto& entry : logger->recentEntries(200, pelm::PelmLogLevel::debug)) {
                if (entry.level == level && entry.category == category &&
                    entry.message == message) {
                    return true;
                }
            }
            return false;
        });
    }

    // Runs an operation and waits until the view model sends the signal.
    template <typename Signal, typename Operation>
    bool signalAfter(Signal signal, Operation operation) {
        return signalAfter(viewModel(), signal, operation);
    }

    // The same for a signal of one of its parts.
    template <typename Sender, typename Signal, typename Operation>
    bool signalAfter(Sender& sender, Signal signal, Operation operation) {
        bool sent = false;
        const auto connection = QObject::connect(&sender, signal, [&] { sent = true; });
        operation();
        const bool arrived = processEventsUntil([&] { return sent; });
        QObject::disconnect(connection);
        return arrived;
    }

    template <typename Operation>
    bool toastAfter(Operation operation) {
        return signalAfter(&dovrel::TweakStudioViewModel::toastMessageChanged, operation);
    }

    // The toast an operation ends with, or nothing when none came.
    template <typename Operation>
    std::optional<std::string> toastOf(Operation operation) {
        if (!toastAfter(operation)) {
            return std::nullopt;
        }
        return viewModel().toastMessage();
    }

    int restarts(dovrel::TweakServiceTarget target) const {
        int count = 0;
        for (const auto& call : executor->calls(FakeDefaultsExecutor::Operation::restartService)) {
            count += call.target == target ? 1 : 0;
        }
        return count;
    }

    ScopedTestHome home;
    std::shared_ptr<FakeDefaultsExecutor> executor = std::make_shared<FakeDefaultsExecutor>();
    std::shared_ptr<FakeDefaultsExecutor> cornerExecutor = std::make_shared<FakeDefaultsExecutor>();
    std::shared_ptr<dovrel::TweakSnapshotStore> store =
        std::make_shared<dovrel::TweakSnapshotStore>(home.dataHome() / "Dovrel");
    std::shared_ptr<InMemoryStudioSettings> settings = std::make_shared<InMemoryStudioSettings>();
    ManualStudioClock clock;
    std::shared_ptr<pelm::PelmAppLogger> logger = std::make_shared<pelm::PelmAppLogger>(
        "Dovrel", home.root() / "logs", 1 << 20, 1,
        [] {
            return pelm::PelmAppVersion{"1.0.0", "100"};
        },
        [](auto, const auto&, const auto&, const auto&) {});
    std::shared_ptr<pelm::PelmSuiteTelemetryBus> telemetryBus =
        std::make_shared<pelm::PelmSuiteTelemetryBus>(home.root() / "suite");
    std::shared_ptr<FakePerAppExecutor> perAppExecutor = std::make_shared<FakePerAppExecutor>();
    std::shared_ptr<FakeCompanionChecker> companionChecker =
        std::make_shared<FakeCompanionChecker>();
    std::shared_ptr<FakeStudioWorkspace> workspace = std::make_shared<FakeStudioWorkspace>();
    std::shared_ptr<FakeStudioDialogs> dialogs = std::make_shared<FakeStudioDialogs>();
    std::shared_ptr<FakeStudioClipboard> clipboard = std::make_shared<FakeStudioClipboard>();
    // What the scan and the lock-screen read find; set before they run.
    dovrel::InstalledAppsScan installedAppsScan;
    std::optional<std::string> loginWindowText;
    // When set, the lock-screen read waits for it.
    std::shared_future<void> loginGate;

  private:
    mutable std::mutex mutex_;
    int loginReads_ = 0;
    int scans_ = 0;
    std::vector<pelm::PelmLanguage> storedLanguages_;
    std::unique_ptr<dovrel::TweakStudioViewModel> viewModel_;
};

}  // namespace test_support
