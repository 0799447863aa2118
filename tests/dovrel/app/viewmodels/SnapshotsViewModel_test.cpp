// Snapshots, the original baseline and the change history.

#include "dovrel/app/viewmodels/SnapshotsViewModel.h"

#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/StudioSession.h"
#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/store/TweakSnapshotExportEnvelope.h"
#include "tests/dovrel/app/StudioViewModelFixture.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace dovrel {
namespace {

using test_support::processEventsUntil;

// What the snapshots page hands over: the published id.
template <typename Stored>
QString idOf(const Stored& stored) {
    return QString::fromStdString(stored.id.toString());
}

class SnapshotsViewModelTest : public test_support::StudioViewModelFixture {
  protected:
    bool snapshotsBecome(std::size_t count) {
        return processEventsUntil(
            [&] { return viewModel().snapshots().snapshots().size() == count; });
    }
};

TEST_F(SnapshotsViewModelTest, TheComparisonListsOnlyEntriesTheLiveStateDiffersFrom) {
    executor->set("com.apple.dock", "autohide-delay", TweakValue::makeFloat(0.2));
    ASSERT_TRUE(reloadAndWait(false));
    const auto* guided = [] {
        for (const auto& tweak : TweakCatalog::allTweaks()) {
            if (tweak.safetyLevel == TweakSafetyLevel::guidedManual) {
                return &tweak;
            }
        }
        return static_cast<const TweakDescriptor*>(nullptr);
    }();
    ASSERT_NE(guided, nullptr);
    TweakSnapshot snapshot;
    snapshot.name = "Desk";
    snapshot.entries = {
        {"dock.autohide", TweakValue::makeBool(true)},           // matches
        {"dock.autohide-delay", TweakValue::makeFloat(0.2004)},  // within the float tolerance
        {"dock.tilesize", TweakValue::makeUnset()},              // unset against no value
        {"finder.show-pathbar", TweakValue::makeBool(true)},     // differs
        {"dock.magnification", TweakValue::makeUnset()},         // unset is no match for a value
        {"no.such.tweak", TweakValue::makeBool(true)},
        {guided->id, TweakValue::makeBool(true)},
        {"apps.safari-status-bar", TweakValue::makeBool(true)},  // protected, left out
    };
    executor->set("com.apple.dock", "magnification", TweakValue::makeBool(true));
    ASSERT_TRUE(reloadAndWait(false));
    std::vector<std::string> ids;
    for (const auto& row : viewModel().snapshots().snapshotDiff(snapshot)) {
        ids.push_back(row.descriptor.id);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"dock.magnification", "finder.show-pathbar"}));
}

TEST_F(SnapshotsViewModelTest, SnapshotsAreCapturedRestoredAndDeleted) {
    auto& model = viewModel();
    ASSERT_TRUE(reloadAndWait(false));
    EXPECT_EQ(toastOf([&] { model.snapshots().createSnapshot("   ", std::nullopt); }),
              "Enter a snapshot name first.");
    EXPECT_TRUE(model.toastIsError());

    model.snapshots().createSnapshot("  Travel  ", std::string("before the trip"));
    ASSERT_TRUE(snapshotsBecome(1));
    const auto snapshot = model.snapshots().snapshots().front();
    EXPECT_EQ(snapshot.name, "Travel");
    ASSERT_TRUE(
        processEventsUntil([&] { return model.toastMessage() == "Snapshot 'Travel' saved."; }));
    EXPECT_TRUE(
        logged(pelm::PelmLogLevel::info, "snapshot",
               "Saved snapshot 'Travel' (" + std::to_string(snapshot.entries.size()) + " keys)"));

    executor->set("com.apple.dock", "autohide", TweakValue::makeBool(false));
    ASSERT_TRUE(reloadAndWait(false));
    model.snapshots().restoreSnapshot(idOf(snapshot));
    ASSERT_TRUE(processEventsUntil([&] { return !model.isBusy(); }));
    EXPECT_EQ(model.catalog().catalogState().liveValues.at("dock.autohide"),
              TweakValue::makeBool(true));
    EXPECT_TRUE(logged(pelm::PelmLogLevel::info, "snapshot",
                       "Restored snapshot 'Travel' (1 changes, 0 skipped)"));
    // Nothing left to do the second time.
    model.snapshots().restoreSnapshot(idOf(snapshot));
    ASSERT_TRUE(processEventsUntil([&] { return !model.isBusy(); }));
    EXPECT_EQ(model.toastMessage(), "Snapshot 'Travel' already matches current state.");

    model.snapshots().deleteSnapshot(idOf(snapshot));
    ASSERT_TRUE(snapshotsBecome(0));
    ASSERT_TRUE(
        processEventsUntil([&] { return model.toastMessage() == "Deleted snapshot 'Travel'."; }));
    EXPECT_TRUE(store->loadSnapshots().empty());
}

// A change of one tweak leaves the snapshots as they were: the copy that ends it hands on the
// very same list, and the snapshots page has nothing to redo. The history it wrote is announced.
TEST_F(SnapshotsViewModelTest, AChangeOfOneTweakLeavesTheSnapshotsUnannounced) {
    auto& model = viewModel();
    ASSERT_TRUE(reloadAndWait(false));
    model.snapshots().createSnapshot("Kept", std::nullopt);
    ASSERT_TRUE(snapshotsBecome(1));
    const TweakSnapshot* const before = &model.snapshots().snapshots().front();
    int snapshotsAnnounced = 0;
    int historyAnnounced = 0;
    QObject::connect(&model.snapshots(), &SnapshotsViewModel::snapshotsChanged,
                     [&] { ++snapshotsAnnounced; });
    QObject::connect(&model.snapshots(), &SnapshotsViewModel::changeHistoryChanged,
                     [&] { ++historyAnnounced; });

    model.catalog().applyValue(TweakValue::makeBool(false), *TweakCatalog::tweak("dock.autohide"),
                               false);
    ASSERT_TRUE(processEventsUntil([&] { return historyAnnounced > 0; }));
    EXPECT_EQ(historyAnnounced, 1);
    EXPECT_EQ(snapshotsAnnounced, 0);
    EXPECT_EQ(&model.snapshots().snapshots().front(), before);
    EXPECT_EQ(model.snapshots().changeHistory().front().tweakId, "dock.autohide");
}

TEST_F(SnapshotsViewModelTest, UndoAppliesThePreviousValueUnlessItHoldsAlready) {
    auto& model = viewModel();
    ASSERT_TRUE(reloadAndWait(false));
    const auto& autohide = *TweakCatalog::tweak("dock.autohide");
    model.catalog().applyValue(TweakValue::makeBool(false), autohide, false);
    ASSERT_TRUE(processEventsUntil([&] { return model.snapshots().changeHistory().size() == 1; }));
    const auto record = model.snapshots().changeHistory().front();

    model.snapshots().undoHistoryRecord(idOf(record));
    ASSERT_TRUE(processEventsUntil([&] { return model.snapshots().changeHistory().size() == 2; }));
    EXPECT_EQ(model.snapshots().changeHistory().front().source, "manual");
    EXPECT_EQ(model.catalog().catalogState().liveValues.at("dock.autohide"),
              TweakValue::makeBool(true));

    EXPECT_EQ(toastOf([&] { model.snapshots().undoHistoryRecord(idOf(record)); }),
              "✓ '" + autohide.titleEN + "' already matches ON.");
    EXPECT_EQ(model.snapshots().changeHistory().size(), 2U);

    model.snapshots().clearHistory();
    ASSERT_TRUE(processEventsUntil([&] { return model.snapshots().changeHistory().empty(); }));
    ASSERT_TRUE(
        processEventsUntil([&] { return model.toastMessage() == "Change history cleared."; }));
    EXPECT_FALSE(model.catalog().catalogState().originalBaseline.empty());

    model.snapshots().restoreAllToOriginalBaseline();
    ASSERT_TRUE(processEventsUntil([&] { return !model.isBusy(); }));
    EXPECT_EQ(model.toastMessage(), "All tweaks already match pre-Dovrel baseline.");
    EXPECT_TRUE(logged(pelm::PelmLogLevel::info, "rollback",
                       "Restored all original baselines (0 changes, 0 skipped)"));
}

TEST_F(SnapshotsViewModelTest, SnapshotsTravelThroughFilesOfBoundedSize) {
    auto& model = viewModel();
    ASSERT_TRUE(reloadAndWait(false));
    model.snapshots().createSnapshot("Ünlü Ayar!", std::nullopt);
    ASSERT_TRUE(snapshotsBecome(1));
    const auto file = home.root() / "exported.json";

    model.snapshots().exportSnapshotToDisk(
        idOf(model.snapshots().snapshots().front()));  // cancelled: nothing happens
    EXPECT_FALSE(std::filesystem::exists(file));
    dialogs->answer = file;
    EXPECT_EQ(
        toastOf([&] {
            model.snapshots().exportSnapshotToDisk(idOf(model.snapshots().snapshots().front()));
        }),
        "Exported to exported.json.");
    EXPECT_EQ(dialogs->requests.back().suggestedName, "nl-ayar.dovrel.json");
    EXPECT_EQ(dialogs->requests.back().title, "Export Dovrel Snapshot");

    for (int time = 0; time < 2; ++time) {
        dialogs->answer = file;
        EXPECT_EQ(toastOf([&] { model.snapshots().importSnapshotFromDisk(); }),
                  "Imported snapshot 'Ünlü Ayar!'.");
    }
    ASSERT_EQ(model.snapshots().snapshots().size(), 3U);
    EXPECT_NE(model.snapshots().snapshots()[0].id, model.snapshots().snapshots()[1].id);

    // A file far larger than any snapshot is refused before it is read.
    const auto large = home.root() / "large.json";
    std::ofstream(large) << std::string(StudioSession::kMaximumImportFileSize + 1, ' ');
    dialogs->answer = large;
    EXPECT_EQ(toastOf([&] { model.snapshots().importSnapshotFromDisk(); }),
              "The file 'large.json' is larger than 4 MiB.");
    EXPECT_TRUE(model.toastIsError());
    EXPECT_EQ(model.snapshots().snapshots().size(), 3U);
}

TEST_F(SnapshotsViewModelTest, TheSnapshotExportedIsTheOneChosenWhateverArrivesMeanwhile) {
    auto& model = viewModel();
    ASSERT_TRUE(reloadAndWait(false));
    model.snapshots().createSnapshot("Chosen", std::nullopt);
    ASSERT_TRUE(snapshotsBecome(1));
    const auto chosen = model.snapshots().snapshots().front();
    const auto file = home.root() / "chosen.json";
    dialogs->answer = file;
    // While the panel is open the list is replaced twice: the chosen snapshot goes, another comes.
    dialogs->whileOpen = [&] {
        model.snapshots().deleteSnapshot(idOf(chosen));
        ASSERT_TRUE(snapshotsBecome(0));
        model.snapshots().createSnapshot("Other", std::nullopt);
        ASSERT_TRUE(snapshotsBecome(1));
    };
    model.snapshots().exportSnapshotToDisk(idOf(chosen));
    ASSERT_TRUE(
        processEventsUntil([&] { return model.toastMessage() == "Exported to chosen.json."; }));
    const auto exported = nlohmann::json::parse(test_support::readFile(file))
                              .get<TweakSnapshotExportEnvelope>()
                              .snapshot;
    EXPECT_EQ(exported.id, chosen.id);
    EXPECT_EQ(exported.name, "Chosen");
}

}  // namespace
}  // namespace dovrel
