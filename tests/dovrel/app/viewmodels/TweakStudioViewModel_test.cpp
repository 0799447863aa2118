#include "dovrel/app/viewmodels/TweakStudioViewModel.h"

#include "dovrel/app/viewmodels/AuditViewModel.h"
#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/UserDefaultsStudioSettings.h"
#include "dovrel/app/viewmodels/ProfilesViewModel.h"
#include "dovrel/app/viewmodels/SnapshotsViewModel.h"
#include "dovrel/app/viewmodels/StudioSession.h"
#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "dovrel/core/engine/SystemDefaultsExecutor.h"
#include "dovrel/core/engine/TweakEngineError.h"
#include "dovrel/startup/PreferenceStoreUserDefaults.h"
#include "tests/dovrel/app/StudioViewModelFixture.h"
#include "tests/support/ScopedPreferenceStoreDefaults.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/ScopedStandins.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace dovrel {
namespace {

using test_support::processEventsUntil;
using namespace std::chrono_literals;

const std::string kRefreshedToast = "Live macOS defaults refreshed.";

class TweakStudioViewModelTest : public test_support::StudioViewModelFixture {
  protected:
    // The reload's log line when the protected containers were left out and `failed` further
    // reads did not answer: those and the protected tweaks are not read; guided tweaks have no
    // value to read.
    static std::string loadedLine(std::size_t failed, const std::string& rest) {
        std::size_t readable = 0;
        std::size_t leftOut = 0;
        for (const auto& tweak : TweakCatalog::allTweaks()) {
            if (tweak.safetyLevel != TweakSafetyLevel::guidedManual) {
                ++(tweak.requiresFullDiskAccess() ? leftOut : readable);
            }
        }
        return "Loaded live defaults for " + std::to_string(readable - failed) + " tweaks (" +
               std::to_string(leftOut + failed) + " not read, " + rest + ")";
    }
};

TEST_F(TweakStudioViewModelTest, StartsWithTheStoredListsAndNoLiveValue) {
    store->saveOriginalBaseline({{"dock.tilesize", TweakValue::makeInt(48)}});
    auto& model = viewModel();
    EXPECT_TRUE(model.catalog().catalogState().liveValues.empty());
    EXPECT_EQ(model.catalog().catalogState().originalBaseline.at("dock.tilesize"),
              TweakValue::makeInt(48));
    EXPECT_EQ(model.catalog().modifiedTweakCount(), 0);
    EXPECT_EQ(model.profiles().profiles().size(), 7U);
    EXPECT_EQ(
        model.profiles().quickModeProfiles().size() + model.profiles().workflowProfiles().size(),
        7U);
    // Nothing is read yet, so nothing is scored: not even the macOS defaults stand for the Mac.
    EXPECT_FALSE(model.audit().auditReport().hasScore());
    EXPECT_EQ(model.audit().auditReport().totalCount(), 0);
    EXPECT_TRUE(executor->calls().empty());
}

TEST_F(TweakStudioViewModelTest, ReloadCopiesTheEngineStateAndToastsOnlyWhenAsked) {
    ASSERT_TRUE(reloadAndWait(false));
    EXPECT_EQ(viewModel().catalog().catalogState().liveValues.at("dock.autohide"),
              TweakValue::makeBool(true));
    EXPECT_TRUE(
        viewModel().catalog().catalogState().isModified(*TweakCatalog::tweak("dock.autohide")));
    EXPECT_EQ(viewModel().catalog().liveValuesForView().value("dock.autohide").toString(), "ON");
    EXPECT_FALSE(viewModel().toastMessage());
    ASSERT_TRUE(processEventsUntil(
        [&] { return !logger->recentEntries(10, pelm::PelmLogLevel::debug).empty(); }));
    const auto logged = logger->recentEntries(10, pelm::PelmLogLevel::debug).front();
    EXPECT_EQ(logged.level, pelm::PelmLogLevel::info);
    EXPECT_EQ(logged.category, "engine");
    EXPECT_EQ(logged.message, loadedLine(0, "1 modified, containers=false"));

    ASSERT_TRUE(reloadAndWait(true));
    EXPECT_EQ(viewModel().toastMessage(), kRefreshedToast);
    EXPECT_FALSE(viewModel().toastIsError());

    viewModel().setProperty("language", "tr");
    ASSERT_TRUE(reloadAndWait(true));
    EXPECT_EQ(viewModel().toastMessage(), "Canlı macOS ayarları yenilendi.");
}

// The line counted every tweak of the catalog as loaded, the protected ones the reload left out
// and the reads that failed included.
TEST_F(TweakStudioViewModelTest, TheReloadsLogLineCountsTheValuesReadAndThoseNotRead) {
    struct Case {
        const char* unreadableKey;  // of the Dock's domain, from this case on; none when empty
        std::size_t failed;
        const char* rest;
    };
    const Case cases[] = {
        {"", 0, "1 modified, containers=false"},
        {"tilesize", 1, "1 modified, containers=false"},
        {"autohide", 2, "0 modified, containers=false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unreadableKey);
        if (*c.unreadableKey != '\0') {
            executor->makeUnreadable("com.apple.dock", c.unreadableKey);
        }
        ASSERT_TRUE(reloadAndWait(false));
        EXPECT_TRUE(logged(pelm::PelmLogLevel::info, "engine", loadedLine(c.failed, c.rest)));
    }
}

TEST_F(TweakStudioViewModelTest, RequestsDuringAReloadRunOneMoreReload) {
    auto& model = viewModel();
    std::promise<void> release;
    auto gate = release.get_future().share();
    executor->setReadHook([gate] { gate.wait(); });
    int reloadsStarted = 0;
    QObject::connect(&model, &TweakStudioViewModel::isLoadingChanged,
                     [&] { reloadsStarted += model.isLoading() ? 1 : 0; });

    model.reloadAllLiveStates(false);
    // What the command-line tool does meanwhile: a profile and a changed value.
    TweakProfile imported;
    imported.id = "custom-imported";
    imported.nameEN = imported.nameTR = "Imported";
    imported.values = {{"dock.autohide", TweakValue::makeBool(false)}};
    store->saveCustomProfile(imported);
    model.reloadAllLiveStates(true);
    model.handleDataChanged();
    model.reloadAllLiveStates(false);
    EXPECT_EQ(reloadsStarted, 1);

    release.set_value();
    ASSERT_TRUE(processEventsUntil([&] { return reloadsStarted == 2 && !model.isLoading(); }));
    // The three waiting requests became one reload, with the toast one of them asked for.
    EXPECT_EQ(dockDomainReads(), 2);
    EXPECT_EQ(model.toastMessage(), kRefreshedToast);
    ASSERT_EQ(model.profiles().customProfiles().size(), 1U);
    EXPECT_EQ(model.profiles().customProfiles().front().id, "custom-imported");
}

TEST_F(TweakStudioViewModelTest, ABusyOperationRefusesOthersAndNoOneClearsAnothersGuard) {
    auto& model = viewModel();
    using Guard = StudioSession::BusyGuard;
    std::promise<void> release;
    auto gate = release.get_future().share();
    std::vector<std::string> finished;
    int refusedWorkRan = 0;
    const auto record = [&finished](std::string name) {
        return [&finished, name](std::exception_ptr) { finished.push_back(name); };
    };

    ASSERT_TRUE(model.session().runEngineOperation(
        Guard::refuseWhileBusy, [gate](TweakEngine&) { gate.wait(); }, record("batch")));
    EXPECT_TRUE(model.isBusy());
    EXPECT_FALSE(model.session().runEngineOperation(
        Guard::refuseWhileBusy, [&](TweakEngine&) { ++refusedWorkRan; }, record("refused")));
    // Restarting the pending services runs alongside, and its end leaves the batch's guard.
    ASSERT_TRUE(model.session().runEngineOperation(
        Guard::runAlongside, [](TweakEngine& engine) { engine.restartPendingServices(); },
        record("restart")));
    ASSERT_TRUE(processEventsUntil([&] { return finished.size() == 1; }));
    EXPECT_EQ(finished.front(), "restart");
    EXPECT_TRUE(model.isBusy());
    EXPECT_FALSE(model.session().runEngineOperation(
        Guard::refuseWhileBusy, [&](TweakEngine&) { ++refusedWorkRan; }, record("refused")));

    release.set_value();
    ASSERT_TRUE(processEventsUntil([&] { return !model.isBusy(); }));
    EXPECT_EQ(finished, (std::vector<std::string>{"restart", "batch"}));
    EXPECT_EQ(refusedWorkRan, 0);
    EXPECT_TRUE(model.property("isBusy").isValid());
    EXPECT_FALSE(model.property("isBusy").toBool());
}

TEST_F(TweakStudioViewModelTest, AFailedOperationStillShowsWhatItWrote) {
    auto& model = viewModel();
    ASSERT_TRUE(reloadAndWait(false));
    std::exception_ptr reported;
    bool done = false;
    ASSERT_TRUE(model.session().runEngineOperation(
        StudioSession::BusyGuard::refuseWhileBusy,
        [](TweakEngine& engine) {
            engine.apply(TweakValue::makeBool(false), "dock.autohide", "test");
            throw std::runtime_error("the second write failed");
        },
        [&](std::exception_ptr error) {
            reported = error;
            done = true;
        }));
    ASSERT_TRUE(processEventsUntil([&] { return done && !model.isBusy(); }));
    EXPECT_THROW(std::rethrow_exception(reported), std::runtime_error);
    EXPECT_EQ(model.catalog().catalogState().liveValues.at("dock.autohide"),
              TweakValue::makeBool(false));
    EXPECT_EQ(model.catalog().pendingRestarts(),
              (std::set<TweakServiceTarget>{TweakServiceTarget::dock}));
    ASSERT_FALSE(model.snapshots().changeHistory().empty());
    EXPECT_EQ(model.snapshots().changeHistory().front().tweakId, "dock.autohide");
}

// A batch shows how far it has come while it runs, in order, and nothing once it has ended.
TEST_F(TweakStudioViewModelTest, ABatchShowsItsProgressWhileItRuns) {
    auto& model = viewModel();
    ASSERT_TRUE(reloadAndWait(false));
    const auto recommended = model.profiles().profile("recommended");
    ASSERT_TRUE(recommended);
    struct Seen {
        std::string text;
        double fraction;
        bool busy;
    };
    std::vector<Seen> seen;
    QObject::connect(&model, &TweakStudioViewModel::batchProgressChanged, [&] {
        seen.push_back({model.property("batchProgressText").toString().toStdString(),
                        model.property("batchProgressFraction").toDouble(), model.isBusy()});
    });
    model.profiles().applyProfile(*recommended, false);
    ASSERT_TRUE(processEventsUntil([&] { return !model.isBusy(); }));

    ASSERT_GE(seen.size(), 3U);
    const std::size_t total = seen.size() - 2;  // one word per entry, the start and the end
    const std::string of = " of " + std::to_string(total) + "…";
    EXPECT_EQ(seen.front().text, "Applying 1" + of);
    EXPECT_EQ(seen[seen.size() - 2].text, "Applying " + std::to_string(total) + of);
    EXPECT_DOUBLE_EQ(seen[seen.size() - 2].fraction, 1.0);
    for (std::size_t index = 0; index + 1 < seen.size(); ++index) {
        EXPECT_TRUE(seen[index].busy) << index;
        EXPECT_DOUBLE_EQ(seen[index].fraction,
                         static_cast<double>(index) / static_cast<double>(total));
    }
    EXPECT_EQ(seen.back().text, "");
    EXPECT_DOUBLE_EQ(seen.back().fraction, 0.0);
    EXPECT_TRUE(model.property("batchProgressText").toString().isEmpty());

    // A single change is no batch.
    seen.clear();
    model.catalog().applyValue(TweakValue::makeBool(false), *TweakCatalog::tweak("dock.autohide"),
                               false);
    ASSERT_TRUE(processEventsUntil([&] {
        return model.catalog().catalogState().liveValue(*TweakCatalog::tweak("dock.autohide")) ==
               TweakValue::makeBool(false);
    }));
    EXPECT_TRUE(seen.empty());
}

TEST_F(TweakStudioViewModelTest, EachToastStaysItsOwnTimeAfterItsCall) {
    auto& model = viewModel();
    model.showToast("first", true);
    clock.advance(1000ms);
    model.showToast("second", false);
    clock.advance(2200ms);  // the first one's time is up
    EXPECT_EQ(model.toastMessage(), "second");
    clock.advance(999ms);
    EXPECT_EQ(model.toastMessage(), "second");
    clock.advance(1ms);
    EXPECT_FALSE(model.toastMessage());
    EXPECT_TRUE(model.toastMessageText().isEmpty());

    // An error toast's colour outlives its text.
    model.showToast("failed", true);
    clock.advance(StudioSession::kToastDuration);
    EXPECT_FALSE(model.toastMessage());
    EXPECT_TRUE(model.toastIsError());

    // A toast shown at tear-down stays.
    model.showToast("last", false);
    model.tearDown();
    clock.advance(10s);
    EXPECT_EQ(model.toastMessage(), "last");
}

// The real engine, the `defaults` stand-in and the real settings file, as the application runs.
// The real engine, the `defaults` stand-in and the real settings file, as the application runs.
TEST(TweakStudioViewModelSystem, ReloadReadsTheStandinAndSettingsPersist) {
    test_support::ScopedTestHome home;
    test_support::ScopedStandins standins;
    const test_support::ScopedPreferenceStoreDefaults preferenceStore;
    SystemDefaultsExecutor().write("com.apple.dock", "autohide", TweakValue::makeBool(true), false);

    auto model = std::make_unique<TweakStudioViewModel>(TweakStudioViewModel::systemDependencies());
    model->reloadAllLiveStates(true);
    ASSERT_TRUE(processEventsUntil([&] { return !model->isLoading(); }));
    EXPECT_EQ(model->catalog().catalogState().liveValues.at("dock.autohide"),
              TweakValue::makeBool(true));
    EXPECT_TRUE(model->catalog().catalogState().isModified(*TweakCatalog::tweak("dock.autohide")));
    EXPECT_EQ(model->toastMessage(), kRefreshedToast);

    model->catalog().toggleFavorite("dock.autohide");
    model->catalog().setAutoRestartOnQuickMode(false);
    model->catalog().setIncludeProtectedAppsInModes(true);
    ASSERT_TRUE(processEventsUntil([&] { return !model->isLoading(); }));
    model.reset();  // waits for the settings to be written
    // Read back from the files, by a store that shares nothing with the one that wrote them.
    UserDefaultsStudioSettings stored(std::make_shared<PreferenceStoreUserDefaults>());
    EXPECT_EQ(stored.favoriteTweakIDs(), (std::vector<std::string>{"dock.autohide"}));
    EXPECT_TRUE(stored.includeProtectedAppsInModes());
}

// A profile and a single change written through the real engine into the stand-in's store.
// A profile and a single change written through the real engine into the stand-in's store.
TEST(TweakStudioViewModelSystem, ProfileAndChangeReachTheStandin) {
    test_support::ScopedTestHome home;
    test_support::ScopedStandins standins;
    auto model = std::make_unique<TweakStudioViewModel>(TweakStudioViewModel::systemDependencies());
    TweakProfile profile;
    profile.id = "desk";
    profile.nameEN = profile.nameTR = "Desk";
    profile.tier = TweakProfileTier::workflow;
    profile.values = {{"dock.autohide", TweakValue::makeBool(true)},
                      {"dock.tilesize", TweakValue::makeInt(40)}};
    model->profiles().applyProfile(profile);
    ASSERT_TRUE(processEventsUntil([&] { return !model->isBusy(); }));
    EXPECT_EQ(model->toastMessage(), "Applied 'Desk' (2 tweaks updated).");
    const auto& tileSize = *TweakCatalog::tweak("dock.tilesize");
    SystemDefaultsExecutor defaults;
    EXPECT_EQ(defaults.read("com.apple.dock", "tilesize", tileSize.valueType).value,
              TweakValue::makeInt(40));

    model->catalog().applyValue(TweakValue::makeInt(56), tileSize, false);
    ASSERT_TRUE(processEventsUntil([&] { return model->snapshots().changeHistory().size() == 3; }));
    EXPECT_EQ(model->toastMessage(), "Updated '" + tileSize.titleEN + "' — restart Dock to apply.");
    EXPECT_EQ(defaults.read("com.apple.dock", "tilesize", tileSize.valueType).value,
              TweakValue::makeInt(56));
    EXPECT_EQ(model->catalog().pendingRestartList(), std::vector{TweakServiceTarget::dock});
    EXPECT_EQ(model->profiles().lastAppliedProfileID(), "desk");
}

// A change whose record cannot be stored (a history.json that turns into a FIFO while the value
// is written) fails, although its value is written; a store that survives a fault (a
// history.json that cannot be read is set aside) warns. The window showed the change's green
// toast while both went to a standard error nobody reads. Each is the last toast, as an error,
// and in the log.
TEST(TweakStudioViewModelSystem, WarningsOfTheEngineAndTheStoreReachTheWindow) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& history)> spoil;  // before the change
        bool whileWriting;  // a FIFO in place of history.json while the value is written
        std::string warning;
        std::string logCategory;
        std::string logLead;  // before the warning in the log
    };
    const Case cases[] = {
        {"a history.json that turns into a FIFO",
         {},
         true,
         "'dock.autohide' was changed, but the change could not be added to the history (",
         "tweak",
         "Failed to update dock.autohide: "},
        {"a history.json that cannot be read",
         [](const std::filesystem::path& history) { std::ofstream(history) << "not json"; }, false,
         "Dovrel could not read history.json (", "store", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::ScopedTestHome home;
        test_support::ScopedStandins standins;
        const auto folder = TweakSnapshotStore::defaultBaseDirectory();
        std::filesystem::create_directories(folder);
        std::optional<test_support::ScopedEnvironmentVariable> spoilingDefaults;
        if (c.whileWriting) {
            // After the history was found fit to take the record, as when the disk fills.
            const auto script = home.root() / "spoiling-defaults";
            std::ofstream(script) << "#!/bin/sh\n"
                                  << "[ \"$1\" = write ] && mkfifo '"
                                  << (folder / "history.json").string() << "'\n"
                                  << "exec '" << test_support::defaultsStandinPath()
                                  << "' \"$@\"\n";
            std::filesystem::permissions(script, std::filesystem::perms::owner_all);
            spoilingDefaults.emplace("DOVREL_DEFAULTS_EXECUTABLE", script.string());
        } else {
            c.spoil(folder / "history.json");
        }
        auto logger = std::make_shared<pelm::PelmAppLogger>(
            "Dovrel", home.root() / "logs", 1 << 20, 1, pelm::PelmAppLogger::VersionProvider(),
            [](pelm::PelmLogLevel, const std::string&, const std::string&, const std::string&) {});
        auto dependencies = TweakStudioViewModel::systemDependencies();
        dependencies.logger = logger;
        auto model = std::make_unique<TweakStudioViewModel>(std::move(dependencies));

        model->catalog().applyValue(TweakValue::makeBool(true),
                                    *TweakCatalog::tweak("dock.autohide"), false);
        ASSERT_TRUE(processEventsUntil([&] { return model->toastIsError(); }))
            << model->toastMessage().value_or("no toast");
        EXPECT_TRUE(model->toastMessage()->starts_with(c.warning)) << *model->toastMessage();
        // Nothing that ends after it hides it.
        ASSERT_TRUE(processEventsUntil([&] { return !model->isBusy() && !model->isLoading(); }));
        EXPECT_TRUE(model->toastIsError());
        EXPECT_TRUE(processEventsUntil([&] {
            for (const auto& entry : logger->recentEntries(50, pelm::PelmLogLevel::debug)) {
                if (entry.level == pelm::PelmLogLevel::error && entry.category == c.logCategory &&
                    entry.message.starts_with(c.logLead + c.warning)) {
                    return true;
                }
            }
            return false;
        }));
        // The change itself was made.
        EXPECT_EQ(SystemDefaultsExecutor()
                      .read("com.apple.dock", "autohide", TweakValueType::boolType())
                      .value,
                  TweakValue::makeBool(true));
        model.reset();
    }
}

// With no `defaults` program, or a FIFO in place of the Dock's domain file, the window called
// the Mac perfect: nothing modified, the Default mode active, the audit at 100. The values the
// engine could not read are now unknown: the window says how many and why, nothing counts as
// modified or as matching a mode, and the audit scores only what was read (nothing at all without
// the program).
TEST(TweakStudioViewModelSystem, ValuesThatCouldNotBeReadAreUnknownNotDefaults) {
    struct Case {
        const char* name;
        std::function<void(const test_support::ScopedTestHome&)> spoil;
        std::optional<std::string> defaultsProgram;
        std::string reason;
        // Whether only the Dock's own domain is unread; otherwise every read tweak is.
        bool onlyTheDock;
    };
    const Case cases[] = {
        {"no defaults program", [](const test_support::ScopedTestHome&) {}, "/nonexistent",
         "/nonexistent", false},
        {"a FIFO in place of the Dock's domain file",
         [](const test_support::ScopedTestHome& home) {
             std::filesystem::create_directories(home.preferences());
             ASSERT_EQ(::mkfifo((home.preferences() / "com.apple.dock.plist").c_str(), 0600), 0);
         },
         std::nullopt, "Not a regular file", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::ScopedTestHome home;
        test_support::ScopedStandins standins;
        std::optional<test_support::ScopedEnvironmentVariable> program;
        if (c.defaultsProgram) {
            program.emplace("DOVREL_DEFAULTS_EXECUTABLE", *c.defaultsProgram);
        }
        c.spoil(home);
        // The baseline remembers the Dock's size before an earlier change: read as absent, the
        // size would count as modified.
        TweakSnapshotStore(TweakSnapshotStore::defaultBaseDirectory())
            .saveOriginalBaseline({{"dock.tilesize", TweakValue::makeInt(36)}});
        auto model =
            std::make_unique<TweakStudioViewModel>(TweakStudioViewModel::systemDependencies());
        model->reloadAllLiveStates(false);
        ASSERT_TRUE(processEventsUntil([&] { return !model->isLoading(); }));

        std::set<std::string> expected;
        for (const auto& tweak : TweakCatalog::executableTweaks()) {
            if (!tweak.requiresFullDiskAccess() &&
                (!c.onlyTheDock || (tweak.domain == "com.apple.dock" && !tweak.useCurrentHost))) {
                expected.insert(tweak.id);
            }
        }
        const auto& state = model->catalog().catalogState();
        EXPECT_EQ(state.unreadTweakIds, expected);
        EXPECT_EQ(model->unreadTweakCount(), static_cast<int>(expected.size()));
        ASSERT_TRUE(model->unreadReason().has_value());
        EXPECT_NE(model->unreadReason()->find(c.reason), std::string::npos)
            << *model->unreadReason();
        EXPECT_FALSE(state.isModified(*TweakCatalog::tweak("dock.tilesize")));
        // The Default mode, every value of which is at its macOS default when read as absent,
        // is not active on values nobody read.
        const auto defaults = TweakCatalog::profile("defaults");
        ASSERT_NE(defaults, nullptr);
        const auto progress = state.profileMatchProgress(*defaults);
        EXPECT_LT(progress.matched, progress.total);
        const auto& report = model->audit().auditReport();
        EXPECT_EQ(report.hasScore(), c.onlyTheDock);
        for (const auto& finding : report.findings) {
            EXPECT_FALSE(expected.contains(finding.id())) << finding.id() << " was judged";
        }
        EXPECT_GT(report.unreadCount(), 0);
        model.reset();
    }
}

}  // namespace
}  // namespace dovrel
