// The catalog and its changes: navigation, filters and favourites, the visible list, changes of
// one tweak, the pending services, category batches, values from QML and the folders.

#include "dovrel/app/viewmodels/CatalogViewModel.h"

#include "dovrel/app/viewmodels/FullDiskAccessViewModel.h"
#include "dovrel/app/viewmodels/ProfilesViewModel.h"
#include "dovrel/app/viewmodels/SnapshotsViewModel.h"
#include "dovrel/app/viewmodels/StudioSession.h"
#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "dovrel/core/engine/TweakEngineError.h"
#include "dovrel/core/scripts/TweakScriptExporter.h"
#include "tests/dovrel/app/StudioViewModelFixture.h"
#include "tests/support/TextFiles.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <future>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace dovrel {
namespace {

using test_support::processEventsUntil;

class CatalogViewModelTest : public test_support::StudioViewModelFixture {};

TEST_F(CatalogViewModelTest, TheContainerSettingIsStoredAndReloadsOnlyWhenChanged) {
    auto& model = viewModel();
    model.catalog().setIncludeProtectedAppsInModes(false);
    EXPECT_FALSE(model.isLoading());
    ASSERT_TRUE(processEventsUntil([&] { return settings->includeWrites() == 1; }));
    EXPECT_EQ(dockDomainReads(), 0);

    model.catalog().setProperty("includeProtectedAppsInModes", true);
    EXPECT_TRUE(model.isLoading());
    ASSERT_TRUE(processEventsUntil([&] { return !model.isLoading(); }));
    ASSERT_TRUE(processEventsUntil([&] { return settings->includeWrites() == 2; }));
    EXPECT_TRUE(settings->includeProtectedAppsInModes());
    EXPECT_EQ(dockDomainReads(), 1);
}

TEST_F(CatalogViewModelTest, FavouritesAreStoredSortedAfterEveryChange) {
    auto& model = viewModel();
    for (const char* id : {"finder.showhidden", "dock.autohide", "finder.showhidden"}) {
        model.catalog().toggleFavorite(id);
    }
    model.catalog().toggleFavorite("dock.tilesize");
    ASSERT_TRUE(processEventsUntil([&] { return settings->favoriteWrites() == 4; }));
    EXPECT_EQ(settings->favoriteTweakIDs(),
              (std::vector<std::string>{"dock.autohide", "dock.tilesize"}));
    EXPECT_EQ(model.catalog().favoriteTweakIDsForView(),
              (QStringList{"dock.autohide", "dock.tilesize"}));
}

TEST_F(CatalogViewModelTest, TheViewsListFollowsNavigationAndFilters) {
    auto& model = viewModel();
    ASSERT_TRUE(reloadAndWait(false));
    int viewChanges = 0;
    QObject::connect(&model.catalog(), &CatalogViewModel::catalogViewChanged,
                     [&] { ++viewChanges; });

    model.catalog().setProperty("selectedDestination", "category.dock");
    auto* list = model.catalog().property("filteredTweaks").value<TweakListModel*>();
    ASSERT_EQ(list, model.catalog().filteredTweaksModel());
    EXPECT_EQ(list->rowCount(), static_cast<int>(TweakCatalog::tweaks(TweakCategory::dock).size()));
    const auto listed = [list](int row) {
        return TweakCatalog::tweak(
            list->data(list->index(row), TweakListModel::idRole).toString().toStdString());
    };
    for (int row = 0; row < list->rowCount(); ++row) {
        ASSERT_NE(listed(row), nullptr);
        EXPECT_EQ(listed(row)->category, TweakCategory::dock);
    }
    model.catalog().setProperty("statusFilter", "modifiedOnly");
    ASSERT_EQ(list->rowCount(), 1);
    ASSERT_NE(listed(0), nullptr);
    EXPECT_EQ(listed(0)->id, "dock.autohide");
    // What its card shows of it.
    const auto& state = model.catalog().catalogState();
    EXPECT_EQ(state.effectiveValue(*listed(0)).compactDisplay(), "ON");
    EXPECT_TRUE(state.isModified(*listed(0)));
    EXPECT_EQ(model.catalog().catalogState().modifiedCount(TweakCategory::dock), 1);
    // A category name that names nothing has no badge.
    EXPECT_FALSE(tweakCategoryFromRaw("nothing"));
    EXPECT_EQ(viewChanges, 2);

    // Texts that name nothing leave the state as it is.
    model.catalog().setProperty("selectedDestination", "category.Dock");
    model.catalog().setProperty("statusFilter", "ALL");
    model.catalog().setProperty("safetyFilter", "risky");
    EXPECT_EQ(model.catalog().selectedDestinationId(), "category.dock");
    EXPECT_EQ(model.catalog().statusFilterText(), "modifiedOnly");
    EXPECT_EQ(model.catalog().safetyFilterText(), "");
    EXPECT_EQ(viewChanges, 2);
}

// Each change names the tweaks of which a view may show something else, so that only their cards
// are looked at: the tweak a copy of the engine's state changed, the one starred, and all of them
// when what counts as modified changes for every tweak.
TEST_F(CatalogViewModelTest, EachChangeNamesTheTweaksItChanged) {
    auto& model = viewModel();
    ASSERT_TRUE(reloadAndWait(false));
    std::vector<QStringList> named;
    QObject::connect(&model.catalog(), &CatalogViewModel::tweaksChanged,
                     [&](const QStringList& ids) { named.push_back(ids); });
    const auto every = [] {
        QStringList ids;
        for (const auto& tweak : TweakCatalog::allTweaks()) {
            ids.append(QString::fromStdString(tweak.id));
        }
        return ids;
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<QStringList> expected;
    };
    const Case cases[] = {
        {"a flip",
         [&] {
             model.catalog().applyValue(TweakValue::makeBool(false),
                                        *TweakCatalog::tweak("dock.autohide"), false);
             ASSERT_TRUE(processEventsUntil([&] { return !named.empty(); }));
         },
         {{"dock.autohide"}}},
        {"a reload that reads the same values", [&] { ASSERT_TRUE(reloadAndWait(false)); }, {}},
        {"a star",
         [&] { model.catalog().toggleFavorite("dock.showhidden"); },
         {{"dock.showhidden"}}},
        {"a search", [&] { model.catalog().setSearchQuery("dock"); }, {}},
        {"the container setting",
         [&] { model.catalog().setIncludeProtectedAppsInModes(true); },
         {every()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        named.clear();
        c.change();
        EXPECT_EQ(named, c.expected);
        ASSERT_TRUE(processEventsUntil([&] { return !model.isLoading(); }));
    }
}

// The list names the shown tweaks only: a changed value reaches its card through the card store,
// and the list changes no row at all.
TEST_F(CatalogViewModelTest, OneChangedValueLeavesTheListAsItIs) {
    auto& model = viewModel();
    ASSERT_TRUE(reloadAndWait(false));
    auto* list = model.catalog().filteredTweaksModel();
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
    EXPECT_EQ(model.catalog().catalogState().liveValues.at("dock.tilesize"),
              TweakValue::makeInt(48));
    EXPECT_TRUE(changedRows.empty());
    EXPECT_EQ(structuralChanges, 0);
}

const TweakDescriptor& catalogTweak(const std::string& id) {
    const auto* tweak = TweakCatalog::tweak(id);
    if (!tweak) {
        throw std::out_of_range(id);
    }
    return *tweak;
}

TEST_F(CatalogViewModelTest, AChangeEndsWithOneToastAndItsService) {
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
        ASSERT_TRUE(signalAfter(viewModel().catalog(), &CatalogViewModel::pendingRestartsChanged,
                                [&] { viewModel().catalog().dismissPendingRestarts(); }));
        viewModel().setProperty("language", testCase.language);
        ASSERT_TRUE(toastAfter([&] {
            viewModel().catalog().applyValue(TweakValue::makeBool(false), autohide,
                                             testCase.autoRestart);
        }));
        EXPECT_FALSE(viewModel().isBusy());
        EXPECT_EQ(viewModel().toastMessage(), testCase.toast);
        EXPECT_FALSE(viewModel().toastIsError());
        EXPECT_EQ(viewModel().catalog().pendingRestarts(), testCase.pending);
        EXPECT_EQ(restarts(TweakServiceTarget::dock), testCase.dockRestarts);
        EXPECT_EQ(viewModel().catalog().catalogState().liveValues.at("dock.autohide"),
                  TweakValue::makeBool(false));
        ASSERT_FALSE(viewModel().snapshots().changeHistory().empty());
        EXPECT_EQ(viewModel().snapshots().changeHistory().front().source, "manual");
    }
    EXPECT_TRUE(logged(pelm::PelmLogLevel::info, "tweak", "Updated dock.autohide: ON -> OFF"));
}

TEST_F(CatalogViewModelTest, TurningMagnificationOnRaisesTheZoomSizeInTheSameChange) {
    executor->set("com.apple.dock", "tilesize", TweakValue::makeInt(64));
    ASSERT_TRUE(reloadAndWait(false));
    const auto& magnification = catalogTweak("dock.magnification");
    ASSERT_TRUE(toastAfter([&] {
        viewModel().catalog().applyValue(TweakValue::makeBool(true), magnification, true);
    }));
    EXPECT_EQ(viewModel().toastMessage(),
              "Updated '" + magnification.titleEN + "' -> ON (zoom size auto-set to 96 px)");
    EXPECT_EQ(executor->stored("com.apple.dock", "largesize"), TweakValue::makeInt(96));
    EXPECT_EQ(viewModel().catalog().catalogState().liveValues.at("dock.largesize"),
              TweakValue::makeInt(96));
    ASSERT_GE(viewModel().snapshots().changeHistory().size(), 2U);
    EXPECT_EQ(viewModel().snapshots().changeHistory().front().source, "manual-magnification-sync");
    EXPECT_EQ(restarts(TweakServiceTarget::dock), 1);
}

TEST_F(CatalogViewModelTest, AFailedChangeIsReportedUnderTheUsersTweak) {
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
        // The toast names the tweak and what failed.
        {"dock.tilesize", TweakValue::makeInt(500),
         "Could not change 'Dock Icon Size (Tile Height)': " + outOfRange, true,
         pelm::PelmLogLevel::error, "Failed to update dock.tilesize: " + outOfRange},
        // The zoom-size write fails after the user's own write: the user's tweak is named.
        {"dock.magnification", TweakValue::makeBool(true),
         "Could not change 'Dock Icon Hover Magnification': " + commandFailed.errorDescription(),
         true, pelm::PelmLogLevel::error,
         "Failed to update dock.magnification: " + commandFailed.errorDescription()},
    };
    for (const auto& testCase : cases) {
        ASSERT_TRUE(toastAfter([&] {
            viewModel().catalog().applyValue(testCase.value, catalogTweak(testCase.tweakId), false);
        }));
        EXPECT_EQ(viewModel().toastMessage(), testCase.toast);
        EXPECT_EQ(viewModel().toastIsError(), testCase.isError);
        EXPECT_TRUE(logged(testCase.level, "tweak", testCase.logLine)) << testCase.logLine;
    }
    EXPECT_EQ(viewModel().fullDiskAccess().banner(),
              (FullDiskAccessBanner{{"com.apple.Safari"}, {"privacy.safari-dnt"}}));
    EXPECT_EQ(viewModel().fullDiskAccess().property("fdaBlockedDomains").toStringList(),
              QStringList{"com.apple.Safari"});
    // What was written before the failure shows.
    EXPECT_EQ(viewModel().catalog().catalogState().liveValues.at("dock.magnification"),
              TweakValue::makeBool(true));
    EXPECT_EQ(viewModel().catalog().catalogState().liveValues.at("dock.tilesize"),
              TweakValue::makeInt(64));
}

TEST_F(CatalogViewModelTest, RollbackPutsTheBaselineBackOrNamesTheProtectedDomain) {
    const auto& autohide = catalogTweak("dock.autohide");
    ASSERT_TRUE(toastAfter(
        [&] { viewModel().catalog().applyValue(TweakValue::makeBool(false), autohide, false); }));
    ASSERT_TRUE(toastAfter(
        [&] { viewModel().catalog().rollbackTweak(*TweakCatalog::tweak("dock.autohide")); }));
    EXPECT_EQ(viewModel().toastMessage(), "Reverted '" + autohide.titleEN + "' to baseline.");
    EXPECT_EQ(viewModel().catalog().catalogState().liveValues.at("dock.autohide"),
              TweakValue::makeBool(true));
    EXPECT_EQ(viewModel().snapshots().changeHistory().front().source, "rollback");
    EXPECT_TRUE(logged(pelm::PelmLogLevel::info, "rollback", "Rolled back dock.autohide"));

    executor->denyDomain("com.apple.Safari");
    viewModel().setProperty("language", "tr");
    ASSERT_TRUE(toastAfter(
        [&] { viewModel().catalog().rollbackTweak(*TweakCatalog::tweak("privacy.safari-dnt")); }));
    EXPECT_EQ(viewModel().toastMessage(),
              "'com.apple.Safari' geri almak için Tam Disk Erişimi gerekiyor.");
    EXPECT_FALSE(viewModel().toastIsError());
    EXPECT_EQ(viewModel().fullDiskAccess().fdaSkippedCount(), 1);
}

TEST_F(CatalogViewModelTest, RestartingServicesNeverOpensAnotherOperationsGuard) {
    auto& model = viewModel();
    ASSERT_TRUE(toastAfter([&] {
        model.catalog().applyValue(TweakValue::makeBool(false), catalogTweak("dock.autohide"),
                                   false);
    }));
    std::promise<void> release;
    auto gate = release.get_future().share();
    executor->setReadHook([gate] { gate.wait(); });
    TweakProfile profile;
    profile.id = "held";
    profile.values = {{"finder.show-pathbar", TweakValue::makeBool(true)}};
    model.profiles().applyProfile(profile);
    ASSERT_TRUE(model.isBusy());

    ASSERT_TRUE(toastAfter([&] { model.catalog().restartPendingServices(); }));
    EXPECT_EQ(model.toastMessage(), "Restarted Dock cleanly.");
    EXPECT_TRUE(model.isBusy());
    executor->clearCalls();
    model.catalog().applyCategoryRecommended(QString("dock"));
    model.profiles().applyProfile(profile);
    EXPECT_TRUE(executor->calls().empty());

    executor->setReadHook({});
    release.set_value();
    ASSERT_TRUE(processEventsUntil([&] { return !model.isBusy(); }));
    EXPECT_EQ(model.profiles().lastAppliedProfileID(), "held");
    EXPECT_TRUE(
        logged(pelm::PelmLogLevel::info, "service", "Restarted allowlisted services: Dock"));
}

TEST_F(CatalogViewModelTest, PendingServicesAreListedByNameRestartedAndDismissed) {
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
        ASSERT_TRUE(toastAfter(
            [&] { model.catalog().applyValue(tweak->recommendedValue, *tweak, false); }));
    }
    using Target = TweakServiceTarget;
    EXPECT_EQ(model.catalog().pendingRestartList(),
              (std::vector<Target>{Target::dock, Target::finder, Target::systemUIServer}));
    EXPECT_EQ(model.catalog().pendingRestartListForView().front().toMap().value("name").toString(),
              "Dock");

    ASSERT_TRUE(toastAfter([&] { model.catalog().restartSingleService(QString("finder")); }));
    EXPECT_EQ(model.toastMessage(), "Restarted Finder.");
    EXPECT_TRUE(
        logged(pelm::PelmLogLevel::info, "service", "Restarted allowlisted service: Finder"));

    const auto refused =
        DefaultsExecutorError::commandFailed("killall SystemUIServer", 1, "no SystemUIServer");
    executor->failRestart(Target::systemUIServer, refused);
    ASSERT_TRUE(toastAfter([&] { model.catalog().restartPendingServices(); }));
    EXPECT_EQ(model.toastMessage(), refused.errorDescription());
    EXPECT_TRUE(model.toastIsError());
    EXPECT_FALSE(model.isBusy());
    EXPECT_TRUE(logged(pelm::PelmLogLevel::error, "service",
                       "Service restart failed: " + refused.errorDescription()));
    // The Dock went before the failure; the copy shows it.
    EXPECT_EQ(model.catalog().pendingRestartList(), (std::vector<Target>{Target::systemUIServer}));

    executor->clearCalls();
    model.catalog().restartSingleService(QString("none"));
    model.catalog().dismissPendingRestarts();
    ASSERT_TRUE(processEventsUntil([&] { return model.catalog().pendingRestartList().empty(); }));
    int busyChanges = 0;
    QObject::connect(&model, &TweakStudioViewModel::isBusyChanged, [&] { ++busyChanges; });
    model.catalog().restartPendingServices();
    EXPECT_EQ(busyChanges, 0);
    EXPECT_TRUE(
        executor->calls(test_support::FakeDefaultsExecutor::Operation::restartService).empty());
}

TEST_F(CatalogViewModelTest, CategoryBatchesReportWhatTheyDidAndWhatNeedsFullDiskAccess) {
    auto& model = viewModel();
    model.catalog().setAutoRestartOnQuickMode(false);
    executor->denyDomain("com.apple.Safari");
    int safariTweaks = 0;
    for (const auto& tweak : TweakCatalog::executableTweaks()) {
        safariTweaks +=
            tweak.category == TweakCategory::privacy && tweak.domain == "com.apple.Safari" ? 1 : 0;
    }
    ASSERT_GT(safariTweaks, 0);
    // Privacy includes the protected containers although the setting leaves them out.
    ASSERT_TRUE(toastAfter([&] { model.catalog().applyCategoryRecommended(QString("privacy")); }));
    EXPECT_TRUE(model.toastMessage()->ends_with(" updated (" + std::to_string(safariTweaks) +
                                                " sandboxed app tweaks need Full Disk Access)."))
        << *model.toastMessage();
    EXPECT_EQ(model.fullDiskAccess().banner().blockedDomains,
              std::vector<std::string>{"com.apple.Safari"});
    EXPECT_EQ(model.fullDiskAccess().fdaSkippedCount(), safariTweaks);

    model.setProperty("language", "tr");
    const std::string dock(titleTR(TweakCategory::dock));
    ASSERT_TRUE(toastAfter([&] { model.catalog().resetCategoryToDefaults(QString("dock")); }));
    ASSERT_TRUE(toastAfter([&] { model.catalog().resetCategoryToDefaults(QString("dock")); }));
    EXPECT_EQ(model.toastMessage(), dock + " zaten macOS varsayılanlarında.");
    ASSERT_TRUE(toastAfter([&] { model.catalog().applyCategoryRecommended(QString("dock")); }));
    ASSERT_TRUE(toastAfter([&] { model.catalog().applyCategoryRecommended(QString("dock")); }));
    EXPECT_EQ(model.toastMessage(), dock + " zaten önerilen değerlerde.");
    EXPECT_EQ(restarts(TweakServiceTarget::dock), 0);
    EXPECT_FALSE(model.profiles().lastProfileActionStatus());
}

TEST_F(CatalogViewModelTest, QmlValuesAreWrittenOnlyAsTheTweaksKind) {
    auto& model = viewModel();
    ASSERT_TRUE(reloadAndWait(false));
    // QML hands every number over as a double.
    model.catalog().applyValue(QString("dock.tilesize"), QVariant(64.0), false);
    ASSERT_TRUE(processEventsUntil([&] { return model.snapshots().changeHistory().size() == 1; }));
    EXPECT_EQ(model.catalog().catalogState().liveValues.at("dock.tilesize"),
              TweakValue::makeInt(64));

    const auto& tileSize = *TweakCatalog::tweak("dock.tilesize");
    EXPECT_EQ(toastOf([&] {
                  model.catalog().applyValue(QString("dock.tilesize"), QVariant(64.5), false);
              }),
              "'64.5' is not a value '" + tileSize.titleEN + "' can take.");
    EXPECT_TRUE(model.toastIsError());
    EXPECT_EQ(executor->calls(test_support::FakeDefaultsExecutor::Operation::write).size(), 1U);
}

TEST_F(CatalogViewModelTest, TheChosenScreenshotFolderIsWrittenAndItsServiceRestarted) {
    auto& model = viewModel();
    ASSERT_TRUE(reloadAndWait(false));
    model.catalog().chooseScreenshotFolder();  // cancelled
    EXPECT_EQ(dialogs->requests.back().title, "Choose Screenshot Save Folder");
    EXPECT_TRUE(executor->calls(test_support::FakeDefaultsExecutor::Operation::write).empty());

    const auto folder = home.home() / "Shots";
    std::filesystem::create_directories(folder);
    dialogs->answer = folder;
    model.catalog().chooseScreenshotFolder();
    ASSERT_TRUE(processEventsUntil([&] { return model.snapshots().changeHistory().size() == 1; }));
    EXPECT_EQ(model.catalog().catalogState().liveValues.at("screenshots.location"),
              TweakValue::makeString(folder.string()));
    EXPECT_EQ(restarts(TweakServiceTarget::systemUIServer), 1);
}

TEST_F(CatalogViewModelTest, OnlyExistingFoldersAtFullPathsAreShown) {
    auto& model = viewModel();
    std::filesystem::create_directories(home.home() / "Desktop");
    std::filesystem::create_directories(home.home() / "Pictures");
    struct Case {
        QString path;
        std::string launch;  // empty: refused with the toast
        std::string toast;
    };
    const Case cases[] = {
        {"  \n", "folder:" + (home.home() / "Desktop").string(), ""},
        {"~/Pictures", "folder:" + (home.home() / "Pictures").string(), ""},
        {"Pictures", "", "'Pictures' is not a full folder path."},
        {"~/Missing", "",
         "The folder '" + (home.home() / "Missing").string() + "' does not exist."},
    };
    for (const auto& testCase : cases) {
        const auto before = workspace->calls().size();
        if (testCase.launch.empty()) {
            EXPECT_EQ(toastOf([&] { model.catalog().revealFolderInFinder(testCase.path); }),
                      testCase.toast);
            EXPECT_EQ(workspace->calls().size(), before);
        } else {
            model.catalog().revealFolderInFinder(testCase.path);
            ASSERT_TRUE(
                processEventsUntil([&] { return workspace->calls().size() == before + 1; }));
            EXPECT_EQ(workspace->calls().back(), testCase.launch);
        }
    }
    // Nothing is created, here or under the working folder.
    EXPECT_FALSE(std::filesystem::exists(home.home() / "Missing"));
    EXPECT_FALSE(std::filesystem::exists("Pictures"));
}

TEST_F(CatalogViewModelTest, TheActiveTweaksScriptHoldsOnlyValuesThatWereRead) {
    auto& model = viewModel();
    model.catalog().setProperty("selectedDestination", "category.privacy");
    // Before the first reload nothing was read: no script, no panel.
    EXPECT_EQ(toastOf([&] { model.catalog().exportActiveTweaksScriptToDisk(); }),
              "Live values are not loaded yet — reload first.");
    EXPECT_TRUE(dialogs->requests.empty());

    ASSERT_TRUE(reloadAndWait(false));
    const auto file = home.root() / "dovrel-setup.sh";
    dialogs->answer = file;
    EXPECT_EQ(toastOf([&] { model.catalog().exportActiveTweaksScriptToDisk(); }),
              "Exported script to dovrel-setup.sh.");
    EXPECT_EQ(dialogs->requests.back().suggestedName, "dovrel-setup.sh");
    // The protected containers were left out of the reload, so their tweaks are left out of the
    // script; the others are written at the value read (here: the macOS default, key absent).
    std::map<std::string, TweakValue> expected;
    for (const auto& tweak : TweakCatalog::tweaks(TweakCategory::privacy)) {
        if (tweak.safetyLevel != TweakSafetyLevel::guidedManual &&
            !tweak.requiresFullDiskAccess()) {
            expected[tweak.id] = tweak.macOSDefaultValue;
        }
    }
    ASSERT_LT(expected.size(), TweakCatalog::tweaks(TweakCategory::privacy).size());
    EXPECT_EQ(test_support::readFile(file),
              TweakScriptExporter::exportScript("Dovrel Category Export — Privacy & Security",
                                                std::nullopt, expected, TweakCatalog::allTweaks(),
                                                "Done: applied Dovrel configuration cleanly."));
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0755U);

    // Outside a category page: the modified tweaks.
    model.catalog().setProperty("selectedDestination", "favorites");
    dialogs->answer = file;
    ASSERT_TRUE(toastAfter([&] { model.catalog().exportActiveTweaksScriptToDisk(); }));
    EXPECT_NE(test_support::readFile(file).find("Dovrel Active Modified Tweaks (1)"),
              std::string::npos);
    executor->set("com.apple.dock", "autohide", TweakValue::makeUnset());
    ASSERT_TRUE(reloadAndWait(false));
    EXPECT_EQ(toastOf([&] { model.catalog().exportActiveTweaksScriptToDisk(); }),
              "No modified tweaks to export yet.");
}

}  // namespace
}  // namespace dovrel
