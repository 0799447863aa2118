#include "dovrel/app/viewmodels/TweakStudioViewModel.h"

#include "dovrel/app/viewmodels/PreferenceStoreStudioSettings.h"
#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "dovrel/core/engine/SystemDefaultsExecutor.h"
#include "dovrel/core/engine/TweakEngineError.h"
#include "tests/dovrel/app/StudioViewModelFixture.h"
#include "tests/support/ScopedStandins.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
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

class TweakStudioViewModelTest : public test_support::StudioViewModelFixture {};

TEST_F(TweakStudioViewModelTest, StartsWithTheStoredListsAndNoLiveValue) {
    store->saveOriginalBaseline({{"dock.tilesize", TweakValue::makeInt(48)}});
    auto& model = viewModel();
    EXPECT_TRUE(model.catalogState().liveValues.empty());
    EXPECT_EQ(model.catalogState().originalBaseline.at("dock.tilesize"), TweakValue::makeInt(48));
    EXPECT_EQ(model.modifiedTweakCount(), 0);
    EXPECT_EQ(model.profiles().size(), 7U);
    EXPECT_EQ(model.quickModeProfiles().size() + model.workflowProfiles().size(), 7U);
    // Scored over the macOS defaults, not the placeholder.
    EXPECT_GT(model.auditReport().totalCount(), 0);
    EXPECT_TRUE(executor->calls().empty());
}

TEST_F(TweakStudioViewModelTest, ReloadCopiesTheEngineStateAndToastsOnlyWhenAsked) {
    ASSERT_TRUE(reloadAndWait(false));
    EXPECT_EQ(viewModel().catalogState().liveValues.at("dock.autohide"),
              TweakValue::makeBool(true));
    EXPECT_TRUE(viewModel().isModified("dock.autohide"));
    EXPECT_EQ(viewModel().liveValuesForView().value("dock.autohide").toString(), "ON");
    EXPECT_FALSE(viewModel().toastMessage());
    ASSERT_TRUE(processEventsUntil(
        [&] { return !logger->recentEntries(10, pelm::PelmLogLevel::debug).empty(); }));
    const auto logged = logger->recentEntries(10, pelm::PelmLogLevel::debug).front();
    EXPECT_EQ(logged.level, pelm::PelmLogLevel::info);
    EXPECT_EQ(logged.category, "engine");
    EXPECT_EQ(logged.message, "Loaded live defaults for " +
                                  std::to_string(TweakCatalog::allTweaks().size()) +
                                  " tweaks (1 modified, containers=false)");

    ASSERT_TRUE(reloadAndWait(true));
    EXPECT_EQ(viewModel().toastMessage(), kRefreshedToast);
    EXPECT_FALSE(viewModel().toastIsError());

    viewModel().setProperty("language", "tr");
    ASSERT_TRUE(reloadAndWait(true));
    EXPECT_EQ(viewModel().toastMessage(), "Canlı macOS ayarları yenilendi.");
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
    ASSERT_EQ(model.customProfiles().size(), 1U);
    EXPECT_EQ(model.customProfiles().front().id, "custom-imported");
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
    EXPECT_EQ(model.catalogState().liveValues.at("dock.autohide"), TweakValue::makeBool(false));
    EXPECT_EQ(model.pendingRestarts(), (std::set<TweakServiceTarget>{TweakServiceTarget::dock}));
    ASSERT_FALSE(model.changeHistory().empty());
    EXPECT_EQ(model.changeHistory().front().tweakId, "dock.autohide");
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

TEST_F(TweakStudioViewModelTest, TheContainerSettingIsStoredAndReloadsOnlyWhenChanged) {
    auto& model = viewModel();
    model.setIncludeProtectedAppsInModes(false);
    EXPECT_FALSE(model.isLoading());
    ASSERT_TRUE(processEventsUntil([&] { return settings->includeWrites() == 1; }));
    EXPECT_EQ(dockDomainReads(), 0);

    model.setProperty("includeProtectedAppsInModes", true);
    EXPECT_TRUE(model.isLoading());
    ASSERT_TRUE(processEventsUntil([&] { return !model.isLoading(); }));
    ASSERT_TRUE(processEventsUntil([&] { return settings->includeWrites() == 2; }));
    EXPECT_TRUE(settings->includeProtectedAppsInModes());
    EXPECT_EQ(dockDomainReads(), 1);
}

TEST_F(TweakStudioViewModelTest, FavouritesAreStoredSortedAfterEveryChange) {
    auto& model = viewModel();
    for (const char* id : {"finder.showhidden", "dock.autohide", "finder.showhidden"}) {
        model.toggleFavorite(id);
    }
    model.toggleFavorite("dock.tilesize");
    ASSERT_TRUE(processEventsUntil([&] { return settings->favoriteWrites() == 4; }));
    EXPECT_EQ(settings->favoriteTweakIDs(),
              (std::vector<std::string>{"dock.autohide", "dock.tilesize"}));
    EXPECT_EQ(model.favoriteTweakIDsForView(), (QStringList{"dock.autohide", "dock.tilesize"}));
}

TEST_F(TweakStudioViewModelTest, TheViewsListFollowsNavigationAndFilters) {
    auto& model = viewModel();
    ASSERT_TRUE(reloadAndWait(false));
    int viewChanges = 0;
    QObject::connect(&model, &TweakStudioViewModel::catalogViewChanged, [&] { ++viewChanges; });

    model.setProperty("selectedDestination", "category.dock");
    auto* list = model.property("filteredTweaks").value<TweakListModel*>();
    ASSERT_EQ(list, model.filteredTweaksModel());
    EXPECT_EQ(list->rowCount(), static_cast<int>(TweakCatalog::tweaks(TweakCategory::dock).size()));
    for (int row = 0; row < list->rowCount(); ++row) {
        EXPECT_EQ(list->data(list->index(row), TweakListModel::categoryRole).toString(), "dock");
    }
    model.setProperty("statusFilter", "modifiedOnly");
    ASSERT_EQ(list->rowCount(), 1);
    const auto index = list->index(0);
    EXPECT_EQ(list->data(index, TweakListModel::idRole).toString(), "dock.autohide");
    EXPECT_EQ(list->data(index, TweakListModel::valueRole).toString(), "ON");
    EXPECT_TRUE(list->data(index, TweakListModel::isModifiedRole).toBool());
    EXPECT_EQ(model.modifiedCount("dock"), 1);
    EXPECT_EQ(model.modifiedCount("nothing"), 0);
    EXPECT_EQ(viewChanges, 2);

    // Texts that name nothing leave the state as it is.
    model.setProperty("selectedDestination", "category.Dock");
    model.setProperty("statusFilter", "ALL");
    model.setProperty("safetyFilter", "risky");
    EXPECT_EQ(model.selectedDestinationId(), "category.dock");
    EXPECT_EQ(model.statusFilterText(), "modifiedOnly");
    EXPECT_EQ(model.safetyFilterText(), "");
    EXPECT_EQ(viewChanges, 2);
}

TEST_F(TweakStudioViewModelTest, OneChangedValueUpdatesOnlyItsRow) {
    auto& model = viewModel();
    ASSERT_TRUE(reloadAndWait(false));
    auto* list = model.filteredTweaksModel();
    std::vector<int> changedRows;
    int structuralChanges = 0;
    QObject::connect(list, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                         for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
                             changedRows.push_back(row);
                         }
                     });
    QObject::connect(list, &QAbstractItemModel::modelReset, [&] { ++structuralChanges; });
    QObject::connect(list, &QAbstractItemModel::layoutChanged, [&] { ++structuralChanges; });
    QObject::connect(list, &QAbstractItemModel::rowsInserted, [&] { ++structuralChanges; });
    QObject::connect(list, &QAbstractItemModel::rowsRemoved, [&] { ++structuralChanges; });

    bool done = false;
    ASSERT_TRUE(model.session().runEngineOperation(
        StudioSession::BusyGuard::refuseWhileBusy,
        [](TweakEngine& engine) { engine.apply(TweakValue::makeInt(48), "dock.tilesize", "test"); },
        [&](std::exception_ptr) { done = true; }));
    ASSERT_TRUE(processEventsUntil([&] { return done; }));
    ASSERT_EQ(changedRows.size(), 1U);
    EXPECT_EQ(list->data(list->index(changedRows.front()), TweakListModel::idRole).toString(),
              "dock.tilesize");
    EXPECT_EQ(list->data(list->index(changedRows.front()), TweakListModel::valueRole).toString(),
              "48");
    EXPECT_EQ(structuralChanges, 0);
}

const TweakDescriptor& catalogTweak(const std::string& id) {
    const auto* tweak = TweakCatalog::tweak(id);
    if (!tweak) {
        throw std::out_of_range(id);
    }
    return *tweak;
}

TEST_F(TweakStudioViewModelTest, AChangeEndsWithOneToastAndItsService) {
    const auto& autohide = catalogTweak("dock.autohide");
    struct Case {
        const char* language;
        bool autoRestart;
        std::string toast;
        std::set<TweakServiceTarget> pending;
        int dockRestarts;
    };
    const Case cases[] = {
        {"en",
         false,
         "Updated '" + autohide.titleEN + "' — restart Dock to apply.",
         {TweakServiceTarget::dock},
         0},
        {"tr",
         false,
         "'" + autohide.titleTR + "' güncellendi — etkili olması için Dock yeniden başlatın.",
         {TweakServiceTarget::dock},
         0},
        {"en", true, "Updated '" + autohide.titleEN + "' -> OFF", {}, 1},
    };
    for (const auto& testCase : cases) {
        executor->set("com.apple.dock", "autohide", TweakValue::makeBool(true));
        executor->clearCalls();
        ASSERT_TRUE(signalAfter(&TweakStudioViewModel::pendingRestartsChanged,
                                [&] { viewModel().dismissPendingRestarts(); }));
        viewModel().setProperty("language", testCase.language);
        ASSERT_TRUE(toastAfter([&] {
            viewModel().applyValue(TweakValue::makeBool(false), autohide, testCase.autoRestart);
        }));
        EXPECT_FALSE(viewModel().isBusy());
        EXPECT_EQ(viewModel().toastMessage(), testCase.toast);
        EXPECT_FALSE(viewModel().toastIsError());
        EXPECT_EQ(viewModel().pendingRestarts(), testCase.pending);
        EXPECT_EQ(restarts(TweakServiceTarget::dock), testCase.dockRestarts);
        EXPECT_EQ(viewModel().catalogState().liveValues.at("dock.autohide"),
                  TweakValue::makeBool(false));
        ASSERT_FALSE(viewModel().changeHistory().empty());
        EXPECT_EQ(viewModel().changeHistory().front().source, "manual");
    }
    EXPECT_TRUE(logged(pelm::PelmLogLevel::info, "tweak", "Updated dock.autohide: ON -> OFF"));
}

TEST_F(TweakStudioViewModelTest, TurningMagnificationOnRaisesTheZoomSizeInTheSameChange) {
    executor->set("com.apple.dock", "tilesize", TweakValue::makeInt(64));
    ASSERT_TRUE(reloadAndWait(false));
    const auto& magnification = catalogTweak("dock.magnification");
    ASSERT_TRUE(toastAfter(
        [&] { viewModel().applyValue(TweakValue::makeBool(true), magnification, true); }));
    EXPECT_EQ(viewModel().toastMessage(),
              "Updated '" + magnification.titleEN + "' -> ON (zoom size auto-set to 96 px)");
    EXPECT_EQ(executor->stored("com.apple.dock", "largesize"), TweakValue::makeInt(96));
    EXPECT_EQ(viewModel().catalogState().liveValues.at("dock.largesize"), TweakValue::makeInt(96));
    ASSERT_GE(viewModel().changeHistory().size(), 2U);
    EXPECT_EQ(viewModel().changeHistory().front().source, "manual-magnification-sync");
    EXPECT_EQ(restarts(TweakServiceTarget::dock), 1);
}

TEST_F(TweakStudioViewModelTest, AFailedChangeIsReportedUnderTheUsersTweak) {
    executor->set("com.apple.dock", "tilesize", TweakValue::makeInt(64));
    executor->denyDomain("com.apple.Safari");
    const auto commandFailed =
        DefaultsExecutorError::commandFailed("defaults write", 1, "disk full");
    executor->failChanges("com.apple.dock", "largesize", commandFailed);
    ASSERT_TRUE(reloadAndWait(false));
    const auto outOfRange =
        TweakEngineError::outOfRange("dock.tilesize", 16, 128).errorDescription();
    struct Case {
        std::string tweakId;
        TweakValue value;
        std::string toast;
        bool isError;
        pelm::PelmLogLevel level;
        std::string logLine;
    };
    const Case cases[] = {
        {"privacy.safari-dnt", TweakValue::makeBool(true),
         "'com.apple.Safari' is protected by macOS — grant Full Disk Access above to modify it.",
         false, pelm::PelmLogLevel::info,
         "TCC container blocked for privacy.safari-dnt (com.apple.Safari)"},
        {"dock.tilesize", TweakValue::makeInt(500), outOfRange, true, pelm::PelmLogLevel::error,
         "Failed to update dock.tilesize: " + outOfRange},
        // The zoom-size write fails after the user's own write.
        {"dock.magnification", TweakValue::makeBool(true), commandFailed.errorDescription(), true,
         pelm::PelmLogLevel::error,
         "Failed to update dock.magnification: " + commandFailed.errorDescription()},
    };
    for (const auto& testCase : cases) {
        ASSERT_TRUE(toastAfter([&] {
            viewModel().applyValue(testCase.value, catalogTweak(testCase.tweakId), false);
        }));
        EXPECT_EQ(viewModel().toastMessage(), testCase.toast);
        EXPECT_EQ(viewModel().toastIsError(), testCase.isError);
        EXPECT_TRUE(logged(testCase.level, "tweak", testCase.logLine)) << testCase.logLine;
    }
    EXPECT_EQ(viewModel().fullDiskAccess().banner(),
              (FullDiskAccessBanner{{"com.apple.Safari"}, 1}));
    EXPECT_EQ(viewModel().fullDiskAccess().property("fdaBlockedDomains").toStringList(),
              QStringList{"com.apple.Safari"});
    // What was written before the failure shows.
    EXPECT_EQ(viewModel().catalogState().liveValues.at("dock.magnification"),
              TweakValue::makeBool(true));
    EXPECT_EQ(viewModel().catalogState().liveValues.at("dock.tilesize"), TweakValue::makeInt(64));
}

TEST_F(TweakStudioViewModelTest, RollbackPutsTheBaselineBackOrNamesTheProtectedDomain) {
    const auto& autohide = catalogTweak("dock.autohide");
    ASSERT_TRUE(
        toastAfter([&] { viewModel().applyValue(TweakValue::makeBool(false), autohide, false); }));
    ASSERT_TRUE(toastAfter([&] { viewModel().rollbackTweak(QString("dock.autohide")); }));
    EXPECT_EQ(viewModel().toastMessage(), "Reverted '" + autohide.titleEN + "' to baseline.");
    EXPECT_EQ(viewModel().catalogState().liveValues.at("dock.autohide"),
              TweakValue::makeBool(true));
    EXPECT_EQ(viewModel().changeHistory().front().source, "rollback");
    EXPECT_TRUE(logged(pelm::PelmLogLevel::info, "rollback", "Rolled back dock.autohide"));

    executor->denyDomain("com.apple.Safari");
    viewModel().setProperty("language", "tr");
    ASSERT_TRUE(toastAfter([&] { viewModel().rollbackTweak(QString("privacy.safari-dnt")); }));
    EXPECT_EQ(viewModel().toastMessage(),
              "'com.apple.Safari' geri almak için Tam Disk Erişimi gerekiyor.");
    EXPECT_FALSE(viewModel().toastIsError());
    EXPECT_EQ(viewModel().fullDiskAccess().fdaSkippedCount(), 1);
}

TEST_F(TweakStudioViewModelTest, RestartingServicesNeverOpensAnotherOperationsGuard) {
    auto& model = viewModel();
    ASSERT_TRUE(toastAfter([&] {
        model.applyValue(TweakValue::makeBool(false), catalogTweak("dock.autohide"), false);
    }));
    std::promise<void> release;
    auto gate = release.get_future().share();
    executor->setReadHook([gate] { gate.wait(); });
    TweakProfile profile;
    profile.id = "held";
    profile.values = {{"finder.show-pathbar", TweakValue::makeBool(true)}};
    model.applyProfile(profile);
    ASSERT_TRUE(model.isBusy());

    ASSERT_TRUE(toastAfter([&] { model.restartPendingServices(); }));
    EXPECT_EQ(model.toastMessage(), "Restarted Dock cleanly.");
    EXPECT_TRUE(model.isBusy());
    executor->clearCalls();
    model.applyCategoryRecommended(TweakCategory::dock);
    model.applyProfile(profile);
    EXPECT_TRUE(executor->calls().empty());

    executor->setReadHook({});
    release.set_value();
    ASSERT_TRUE(processEventsUntil([&] { return !model.isBusy(); }));
    EXPECT_EQ(model.lastAppliedProfileID(), "held");
    EXPECT_TRUE(
        logged(pelm::PelmLogLevel::info, "service", "Restarted allowlisted services: Dock"));
}

TEST_F(TweakStudioViewModelTest, PendingServicesAreListedByNameRestartedAndDismissed) {
    auto& model = viewModel();
    // One tweak per service, changed without a restart.
    for (const auto target : {TweakServiceTarget::systemUIServer, TweakServiceTarget::finder,
                              TweakServiceTarget::dock}) {
        const auto tweak = std::find_if(
            TweakCatalog::executableTweaks().begin(), TweakCatalog::executableTweaks().end(),
            [target](const auto& candidate) {
                return candidate.restartTarget == target && !candidate.requiresFullDiskAccess();
            });
        ASSERT_NE(tweak, TweakCatalog::executableTweaks().end());
        ASSERT_TRUE(toastAfter([&] { model.applyValue(tweak->recommendedValue, *tweak, false); }));
    }
    using Target = TweakServiceTarget;
    EXPECT_EQ(model.pendingRestartList(),
              (std::vector<Target>{Target::dock, Target::finder, Target::systemUIServer}));
    EXPECT_EQ(model.pendingRestartListForView().front().toMap().value("name").toString(), "Dock");

    ASSERT_TRUE(toastAfter([&] { model.restartSingleService(QString("finder")); }));
    EXPECT_EQ(model.toastMessage(), "Restarted Finder.");
    EXPECT_TRUE(
        logged(pelm::PelmLogLevel::info, "service", "Restarted allowlisted service: Finder"));

    const auto refused =
        DefaultsExecutorError::commandFailed("killall SystemUIServer", 1, "no SystemUIServer");
    executor->failRestart(Target::systemUIServer, refused);
    ASSERT_TRUE(toastAfter([&] { model.restartPendingServices(); }));
    EXPECT_EQ(model.toastMessage(), refused.errorDescription());
    EXPECT_TRUE(model.toastIsError());
    EXPECT_FALSE(model.isBusy());
    EXPECT_TRUE(logged(pelm::PelmLogLevel::error, "service",
                       "Service restart failed: " + refused.errorDescription()));
    // The Dock went before the failure; the copy shows it.
    EXPECT_EQ(model.pendingRestartList(), (std::vector<Target>{Target::systemUIServer}));

    executor->clearCalls();
    model.restartSingleService(Target::none);
    model.dismissPendingRestarts();
    ASSERT_TRUE(processEventsUntil([&] { return model.pendingRestartList().empty(); }));
    int busyChanges = 0;
    QObject::connect(&model, &TweakStudioViewModel::isBusyChanged, [&] { ++busyChanges; });
    model.restartPendingServices();
    EXPECT_EQ(busyChanges, 0);
    EXPECT_TRUE(
        executor->calls(test_support::FakeDefaultsExecutor::Operation::restartService).empty());
}

TEST_F(TweakStudioViewModelTest, ApplyingAProfileRemembersItAndReportsTheBatch) {
    auto& model = viewModel();
    model.setAutoRestartOnQuickMode(false);
    TweakProfile quick;
    quick.id = "quick";
    quick.nameEN = "Quick";
    quick.nameTR = "Hızlı";
    quick.tier = TweakProfileTier::quickMode;
    quick.values = {{"dock.autohide", TweakValue::makeBool(false)},
                    {"dock.tilesize", TweakValue::makeInt(40)},
                    // Left out while protected apps are.
                    {"privacy.safari-dnt", TweakValue::makeBool(true)}};
    auto workflow = quick;
    workflow.id = "flow";
    workflow.tier = TweakProfileTier::workflow;
    workflow.values = {{"dock.tilesize", TweakValue::makeInt(50)}};
    auto failing = workflow;
    failing.id = "failing";
    failing.values = {{"dock.tilesize", TweakValue::makeInt(60)}};
    const auto commandFailed = DefaultsExecutorError::commandFailed("defaults write", 1, "locked");

    struct Step {
        const TweakProfile& profile;
        bool autoRestartSetting;
        std::string toast;
        int dockRestarts;
        std::string lastApplied;
    };
    const Step steps[] = {
        {quick, false, "Applied 'Quick' (2 tweaks updated).", 0, "quick"},
        // Nothing to write, but the Dock left pending above is refreshed.
        {quick, true, "'Quick' is already active.", 1, "quick"},
        // The setting is for quick modes only.
        {workflow, true, "Applied 'Quick' (1 tweaks updated).", 1, "flow"},
        {failing, true, commandFailed.errorDescription(), 1, "flow"},
    };
    for (const auto& step : steps) {
        model.setAutoRestartOnQuickMode(step.autoRestartSetting);
        if (&step.profile == &failing) {
            executor->failChanges("com.apple.dock", "tilesize", commandFailed);
        }
        ASSERT_TRUE(toastAfter([&] { model.applyProfile(step.profile); }));
        EXPECT_EQ(model.toastMessage(), step.toast);
        EXPECT_EQ(restarts(TweakServiceTarget::dock), step.dockRestarts);
        EXPECT_EQ(model.lastAppliedProfileID(), step.lastApplied);
    }
    EXPECT_TRUE(model.toastIsError());
    EXPECT_EQ(model.lastProfileActionStatus(), "Applied 'Quick' (1 tweaks updated).");
    EXPECT_TRUE(logged(pelm::PelmLogLevel::info, "profile",
                       "Applied profile 'quick' (2 changes, 0 skipped, autoRestart=false, "
                       "containers=false)"));
    EXPECT_TRUE(logged(pelm::PelmLogLevel::error, "profile",
                       "Failed to apply profile 'failing': " + commandFailed.errorDescription()));

    // A quick mode with Auto-Restart on refreshes the services it touched.
    quick.values = {{"dock.autohide", TweakValue::makeBool(true)}};
    ASSERT_TRUE(toastAfter([&] { model.applyProfile(quick); }));
    EXPECT_EQ(model.toastMessage(), "Applied 'Quick' (1 tweaks) & refreshed services.");
    EXPECT_EQ(restarts(TweakServiceTarget::dock), 2);
}

TEST_F(TweakStudioViewModelTest, CategoryBatchesReportWhatTheyDidAndWhatNeedsFullDiskAccess) {
    auto& model = viewModel();
    model.setAutoRestartOnQuickMode(false);
    executor->denyDomain("com.apple.Safari");
    int safariTweaks = 0;
    for (const auto& tweak : TweakCatalog::executableTweaks()) {
        safariTweaks +=
            tweak.category == TweakCategory::privacy && tweak.domain == "com.apple.Safari" ? 1 : 0;
    }
    ASSERT_GT(safariTweaks, 0);
    // Privacy includes the protected containers although the setting leaves them out.
    ASSERT_TRUE(toastAfter([&] { model.applyCategoryRecommended(QString("privacy")); }));
    EXPECT_TRUE(model.toastMessage()->ends_with(" updated (" + std::to_string(safariTweaks) +
                                                " sandboxed app tweaks need Full Disk Access)."))
        << *model.toastMessage();
    EXPECT_EQ(model.fullDiskAccess().banner(),
              (FullDiskAccessBanner{{"com.apple.Safari"}, safariTweaks}));

    model.setProperty("language", "tr");
    const std::string dock(titleTR(TweakCategory::dock));
    ASSERT_TRUE(toastAfter([&] { model.resetCategoryToDefaults(TweakCategory::dock); }));
    ASSERT_TRUE(toastAfter([&] { model.resetCategoryToDefaults(TweakCategory::dock); }));
    EXPECT_EQ(model.toastMessage(), dock + " zaten macOS varsayılanlarında.");
    ASSERT_TRUE(toastAfter([&] { model.applyCategoryRecommended(TweakCategory::dock); }));
    ASSERT_TRUE(toastAfter([&] { model.applyCategoryRecommended(TweakCategory::dock); }));
    EXPECT_EQ(model.toastMessage(), dock + " zaten önerilen değerlerde.");
    EXPECT_EQ(restarts(TweakServiceTarget::dock), 0);
    EXPECT_FALSE(model.lastProfileActionStatus());
}

TEST_F(TweakStudioViewModelTest, ProfilesAreFoundByIdOrAlias) {
    TweakProfile custom;
    custom.id = "custom-mine";
    custom.nameEN = custom.nameTR = "Mine";
    custom.values = {{"dock.autohide", TweakValue::makeBool(true)}};
    custom.aliases = {"Mine"};
    store->saveCustomProfile(custom);
    auto& model = viewModel();
    struct Case {
        std::string asked;
        std::optional<std::string> found;
    };
    const Case cases[] = {
        {" Recommended ", "recommended"}, {"CUSTOM-MINE", "custom-mine"}, {"mine", "custom-mine"},
        {" custom-mine", std::nullopt},   {"nothing", std::nullopt},
    };
    for (const auto& testCase : cases) {
        const auto found = model.profile(testCase.asked);
        EXPECT_EQ(found ? std::optional(found->id) : std::nullopt, testCase.found)
            << testCase.asked;
    }
}

// The real engine, the `defaults` stand-in and the real settings file, as the application runs.
TEST(TweakStudioViewModelSystem, ReloadReadsTheStandinAndSettingsPersist) {
    test_support::ScopedTestHome home;
    test_support::ScopedStandins standins;
    SystemDefaultsExecutor().write("com.apple.dock", "autohide", TweakValue::makeBool(true), false);

    auto model = std::make_unique<TweakStudioViewModel>(TweakStudioViewModel::systemDependencies());
    model->reloadAllLiveStates(true);
    ASSERT_TRUE(processEventsUntil([&] { return !model->isLoading(); }));
    EXPECT_EQ(model->catalogState().liveValues.at("dock.autohide"), TweakValue::makeBool(true));
    EXPECT_TRUE(model->isModified("dock.autohide"));
    EXPECT_EQ(model->toastMessage(), kRefreshedToast);

    model->toggleFavorite("dock.autohide");
    model->setAutoRestartOnQuickMode(false);
    model->setIncludeProtectedAppsInModes(true);
    ASSERT_TRUE(processEventsUntil([&] { return !model->isLoading(); }));
    model.reset();  // waits for the settings to be written
    PreferenceStoreStudioSettings stored;
    EXPECT_EQ(stored.favoriteTweakIDs(), (std::vector<std::string>{"dock.autohide"}));
    EXPECT_TRUE(stored.includeProtectedAppsInModes());
}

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
    model->applyProfile(profile);
    ASSERT_TRUE(processEventsUntil([&] { return !model->isBusy(); }));
    EXPECT_EQ(model->toastMessage(), "Applied 'Desk' (2 tweaks updated).");
    const auto& tileSize = *TweakCatalog::tweak("dock.tilesize");
    SystemDefaultsExecutor defaults;
    EXPECT_EQ(defaults.read("com.apple.dock", "tilesize", tileSize.valueType).value,
              TweakValue::makeInt(40));

    model->applyValue(TweakValue::makeInt(56), tileSize, false);
    ASSERT_TRUE(processEventsUntil([&] { return model->changeHistory().size() == 3; }));
    EXPECT_EQ(model->toastMessage(), "Updated '" + tileSize.titleEN + "' — restart Dock to apply.");
    EXPECT_EQ(defaults.read("com.apple.dock", "tilesize", tileSize.valueType).value,
              TweakValue::makeInt(56));
    EXPECT_EQ(model->pendingRestartList(), std::vector{TweakServiceTarget::dock});
    EXPECT_EQ(model->lastAppliedProfileID(), "desk");
}

}  // namespace
}  // namespace dovrel
