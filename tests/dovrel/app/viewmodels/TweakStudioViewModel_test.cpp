#include "dovrel/app/viewmodels/TweakStudioViewModel.h"

#include "dovrel/app/viewmodels/PreferenceStoreStudioSettings.h"
#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/engine/SystemDefaultsExecutor.h"
#include "tests/dovrel/app/InMemoryStudioSettings.h"
#include "tests/dovrel/app/ManualStudioClock.h"
#include "tests/dovrel/app/QtTestApplication.h"
#include "tests/support/FakeDefaultsExecutor.h"
#include "tests/support/ScopedStandins.h"
#include "tests/support/ScopedTestHome.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace dovrel {
namespace {

using test_support::processEventsUntil;
using namespace std::chrono_literals;

const std::string kRefreshedToast = "Live macOS defaults refreshed.";

class TweakStudioViewModelTest : public ::testing::Test {
  protected:
    TweakStudioViewModelTest() {
        executor->set("com.apple.dock", "autohide", TweakValue::makeBool(true));
    }

    TweakStudioViewModel& viewModel() {
        if (!viewModel_) {
            TweakStudioViewModel::Dependencies dependencies;
            dependencies.store = store;
            dependencies.engine =
                std::make_shared<TweakEngine>(TweakCatalog::sharedAllTweaks(), executor, store);
            dependencies.settings = settings;
            dependencies.makeTimer = clock.timerFactory();
            dependencies.logger = std::make_shared<pelm::PelmAppLogger>(
                "Dovrel", home.root() / "logs", 1 << 20, 1,
                [] {
                    return pelm::PelmAppVersion{"1.0.0", "100"};
                },
                [](auto, const auto&, const auto&, const auto&) {});
            dependencies.now = [] { return std::chrono::system_clock::now(); };
            viewModel_ = std::make_unique<TweakStudioViewModel>(std::move(dependencies));
            // The store's lists arrive from the thread pool.
            int profilesArrived = 0;
            const auto connection =
                QObject::connect(viewModel_.get(), &TweakStudioViewModel::customProfilesChanged,
                                 [&] { ++profilesArrived; });
            EXPECT_TRUE(processEventsUntil([&] { return profilesArrived > 0; }));
            QObject::disconnect(connection);
        }
        return *viewModel_;
    }

    int dockDomainReads() const {
        int reads = 0;
        for (const auto& call :
             executor->calls(test_support::FakeDefaultsExecutor::Operation::readDomain)) {
            reads += call.domain == "com.apple.dock" && !call.useCurrentHost ? 1 : 0;
        }
        return reads;
    }

    bool reloadAndWait(bool showToast) {
        viewModel().reloadAllLiveStates(showToast);
        return processEventsUntil([&] { return !viewModel().isLoading(); });
    }

    test_support::ScopedTestHome home;
    std::shared_ptr<test_support::FakeDefaultsExecutor> executor =
        std::make_shared<test_support::FakeDefaultsExecutor>();
    std::shared_ptr<TweakSnapshotStore> store =
        std::make_shared<TweakSnapshotStore>(home.dataHome() / "Dovrel");
    std::shared_ptr<test_support::InMemoryStudioSettings> settings =
        std::make_shared<test_support::InMemoryStudioSettings>();
    test_support::ManualStudioClock clock;
    std::shared_ptr<pelm::PelmAppLogger> logger = std::make_shared<pelm::PelmAppLogger>(
        "Dovrel", home.root() / "logs", 1 << 20, 1,
        [] {
            return pelm::PelmAppVersion{"1.0.0", "100"};
        },
        [](auto, const auto&, const auto&, const auto&) {});

  private:
    std::unique_ptr<TweakStudioViewModel> viewModel_;
};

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
    using Guard = TweakStudioViewModel::BusyGuard;
    std::promise<void> release;
    auto gate = release.get_future().share();
    std::vector<std::string> finished;
    int refusedWorkRan = 0;
    const auto record = [&finished](std::string name) {
        return [&finished, name](std::exception_ptr) { finished.push_back(name); };
    };

    ASSERT_TRUE(model.runEngineOperation(
        Guard::refuseWhileBusy, [gate](TweakEngine&) { gate.wait(); }, record("batch")));
    EXPECT_TRUE(model.isBusy());
    EXPECT_FALSE(model.runEngineOperation(
        Guard::refuseWhileBusy, [&](TweakEngine&) { ++refusedWorkRan; }, record("refused")));
    // Restarting the pending services runs alongside, and its end leaves the batch's guard.
    ASSERT_TRUE(model.runEngineOperation(
        Guard::runAlongside, [](TweakEngine& engine) { engine.restartPendingServices(); },
        record("restart")));
    ASSERT_TRUE(processEventsUntil([&] { return finished.size() == 1; }));
    EXPECT_EQ(finished.front(), "restart");
    EXPECT_TRUE(model.isBusy());
    EXPECT_FALSE(model.runEngineOperation(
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
    ASSERT_TRUE(model.runEngineOperation(
        TweakStudioViewModel::BusyGuard::refuseWhileBusy,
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
    clock.advance(TweakStudioViewModel::kToastDuration);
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
    ASSERT_TRUE(model.runEngineOperation(
        TweakStudioViewModel::BusyGuard::refuseWhileBusy,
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

}  // namespace
}  // namespace dovrel
