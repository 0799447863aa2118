// Snapshots, the original baseline and the change history.

#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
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

// Adds snapshotsBecome to the shared studio fixture; snapshot writes finish asynchronously.
class TweakStudioViewModelSnapshotsTest : public test_support::StudioViewModelFixture {
  protected:
    // Processes events until the list has exactly count snapshots. It returns false if that never
    // happens.
    bool snapshotsBecome(std::size_t count) {
        return processEventsUntil([&] { return viewModel().snapshots().size() == count; });
    }
};

// Live autohide-delay is 0.2 before the first reload, so the snapshot's 0.2004 must fall within
// tolerance to count as a match.
TEST_F(TweakStudioViewModelSnapshotsTest, TheComparisonListsOnlyEntriesTheLiveStateDiffersFrom) {
    executor->set("com.apple.dock", "autohide-delay", TweakValue::makeFloat(0.2));
    ASSERT_TRUE(reloadAndWait(false));
    // Picks the first guided-manual tweak in the catalog, or nullptr if there is none. Such a
    // tweak has no live value to compare against.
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
    // Magnification is given a live value only after the snapshot is built. The reload then makes
    // the snapshot's unset entry differ.
    executor->set("com.apple.dock", "magnification", TweakValue::makeBool(true));
    ASSERT_TRUE(reloadAndWait(false));
    std::vector<std::string> ids;
    for (const auto& row : viewModel().snapshotDiff(snapshot)) {
        ids.push_back(row.descriptor.id);
    }
    // The unknown id, the guided tweak and the protected tweak all yield no row. The order is not
    // the entries' order: dock.magnification comes first although it is later in the snapshot.
    EXPECT_EQ(ids, (std::vector<std::string>{"dock.magnification", "finder.show-pathbar"}));
}

TEST_F(TweakStudioViewModelSnapshotsTest, SnapshotsAreCapturedRestoredAndDeleted) {
    auto& model = viewModel();
    ASSERT_TRUE(reloadAndWait(false));
    // A name of spaces only is refused with an error toast.
    EXPECT_EQ(toastOf([&] { model.createSnapshot(QString("   "), QString()); }),
              "Enter a snapshot name first.");
    EXPECT_TRUE(model.toastIsError());

    // The name is trimmed to "Travel". Saving happens asynchronously, hence the waits that follow.
    model.createSnapshot(QString("  Travel  "), QString("before the trip"));
    ASSERT_TRUE(snapshotsBecome(1));
    const auto snapshot = model.snapshots().front();
    EXPECT_EQ(snapshot.name, "Travel");
    ASSERT_TRUE(
        processEventsUntil([&] { return model.toastMessage() == "Snapshot 'Travel' saved."; }));
    EXPECT_TRUE(
        logged(pelm::PelmLogLevel::info, "snapshot",
               "Saved snapshot 'Travel' (" + std::to_string(snapshot.entries.size()) + " keys)"));

    // Live autohide is flipped to false and reloaded, so restoring the snapshot has exactly one
    // change to make.
    executor->set("com.apple.dock", "autohide", TweakValue::makeBool(false));
    ASSERT_TRUE(reloadAndWait(false));
    model.restoreSnapshot(QString::fromStdString(snapshot.id.toString()));
    ASSERT_TRUE(processEventsUntil([&] { return !model.isBusy(); }));
    EXPECT_EQ(model.catalog().catalogState().liveValues.at("dock.autohide"),
              TweakValue::makeBool(true));
    EXPECT_TRUE(logged(pelm::PelmLogLevel::info, "snapshot",
                       "Restored snapshot 'Travel' (1 changes, 0 skipped)"));
    // Nothing left to do the second time.
    model.restoreSnapshot(snapshot);
    ASSERT_TRUE(processEventsUntil([&] { return !model.isBusy(); }));
    EXPECT_EQ(model.toastMessage(), "Snapshot 'Travel' already matches current state.");

    model.deleteSnapshot(QString::fromStdString(snapshot.id.toString()));
    ASSERT_TRUE(snapshotsBecome(0));
    ASSERT_TRUE(
        processEventsUntil([&] { return model.toastMessage() == "Deleted snapshot 'Travel'."; }));
    // Deletion also removes the snapshot from the store on disk, not only from the list.
    EXPECT_TRUE(store->loadSnapshots().empty());
}

TEST_F(TweakStudioViewModelSnapshotsTest, UndoAppliesThePreviousValueUnlessItHoldsAlready) {
    auto& model = viewModel();
    ASSERT_TRUE(reloadAndWait(false));
    const auto& autohide = *TweakCatalog::tweak("dock.autohide");
    // This single change adds one history record, which the undo below reverts.
    model.catalog().applyValue(TweakValue::makeBool(false), autohide, false);
    ASSERT_TRUE(processEventsUntil([&] { return model.changeHistory().size() == 1; }));
    const auto record = model.changeHistory().front();

    // Undo writes the previous value, true, and logs it as a new record with source "manual". The
    // newest record is at the front.
    model.undoHistoryRecord(QString::fromStdString(record.id.toString()));
    ASSERT_TRUE(processEventsUntil([&] { return model.changeHistory().size() == 2; }));
    EXPECT_EQ(model.changeHistory().front().source, "manual");
    EXPECT_EQ(model.catalog().catalogState().liveValues.at("dock.autohide"),
              TweakValue::makeBool(true));

    // The value already holds, so the second undo only toasts and adds no record.
    EXPECT_EQ(toastOf([&] { model.undoHistoryRecord(record); }),
              "✓ '" + autohide.titleEN + "' already matches ON.");
    EXPECT_EQ(model.changeHistory().size(), 2U);

    // Clearing history leaves the original baseline in place.
    model.clearHistory();
    ASSERT_TRUE(processEventsUntil([&] { return model.changeHistory().empty(); }));
    ASSERT_TRUE(
        processEventsUntil([&] { return model.toastMessage() == "Change history cleared."; }));
    EXPECT_FALSE(model.catalog().catalogState().originalBaseline.empty());

    // Nothing differs from the baseline, so the restore reports 0 changes and 0 skipped.
    model.restoreAllToOriginalBaseline();
    ASSERT_TRUE(processEventsUntil([&] { return !model.isBusy(); }));
    EXPECT_EQ(model.toastMessage(), "All tweaks already match pre-Dovrel baseline.");
    EXPECT_TRUE(logged(pelm::PelmLogLevel::info, "rollback",
                       "Restored all original baselines (0 changes, 0 skipped)"));
}

TEST_F(TweakStudioViewModelSnapshotsTest, SnapshotsTravelThroughFilesOfBoundedSize) {
    auto& model = viewModel();
    ASSERT_TRUE(reloadAndWait(false));
    // The suggested file name keeps only ASCII letters, in lower case. "Ünlü Ayar!" loses both ü
    // letters and the "!", and its space becomes a hyphen, giving "nl-ayar".
    model.createSnapshot(QString("Ünlü Ayar!"), QString());
    ASSERT_TRUE(snapshotsBecome(1));
    const auto file = home.root() / "exported.json";

    // dialogs->answer is not set yet, so the panel returns nothing and no file is written.
    model.exportSnapshotToDisk(model.snapshots().front());  // cancelled: nothing happens
    EXPECT_FALSE(std::filesystem::exists(file));
    dialogs->answer = file;
    EXPECT_EQ(toastOf([&] { model.exportSnapshotToDisk(model.snapshots().front()); }),
              "Exported to exported.json.");
    EXPECT_EQ(dialogs->requests.back().suggestedName, "nl-ayar.dovrel.json");
    EXPECT_EQ(dialogs->requests.back().title, "Export Dovrel Snapshot");

    // The same file imported twice gives two more snapshots, each with its own id, for three in
    // all.
    for (int time = 0; time < 2; ++time) {
        dialogs->answer = file;
        EXPECT_EQ(toastOf([&] { model.importSnapshotFromDisk(); }),
                  "Imported snapshot 'Ünlü Ayar!'.");
    }
    ASSERT_EQ(model.snapshots().size(), 3U);
    EXPECT_NE(model.snapshots()[0].id, model.snapshots()[1].id);

    // A file far larger than any snapshot is refused before it is read.
    const auto large = home.root() / "large.json";
    // The file is one byte over kMaximumImportFileSize, so it is refused on size and the list
    // stays at three.
    std::ofstream(large) << std::string(StudioSession::kMaximumImportFileSize + 1, ' ');
    dialogs->answer = large;
    EXPECT_EQ(toastOf([&] { model.importSnapshotFromDisk(); }),
              "The file 'large.json' is larger than 4 MiB.");
    EXPECT_TRUE(model.toastIsError());
    EXPECT_EQ(model.snapshots().size(), 3U);
}

TEST_F(TweakStudioViewModelSnapshotsTest,
       TheSnapshotExportedIsTheOneChosenWhateverArrivesMeanwhile) {
    auto& model = viewModel();
    ASSERT_TRUE(reloadAndWait(false));
    model.createSnapshot(QString("Chosen"), QString());
    ASSERT_TRUE(snapshotsBecome(1));
    const auto chosen = model.snapshots().front();
    const auto file = home.root() / "chosen.json";
    dialogs->answer = file;
    // While the panel is open the list is replaced twice: the chosen snapshot goes, another comes.
    dialogs->whileOpen = [&] {
        model.deleteSnapshot(chosen);
        ASSERT_TRUE(snapshotsBecome(0));
        model.createSnapshot(QString("Other"), QString());
        ASSERT_TRUE(snapshotsBecome(1));
    };
    // Exporting by id still writes the snapshot chosen when the call was made. The file holds its
    // id and name, not those of the snapshot that replaced it.
    model.exportSnapshotToDisk(QString::fromStdString(chosen.id.toString()));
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
