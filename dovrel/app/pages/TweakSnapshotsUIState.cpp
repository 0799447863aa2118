/*
 * Holds the snapshots page's small rules: toggling differences, handing the capture fields to the
 * save, the baseline buttons' states, and history titles and undo availability looked up in
 * TweakCatalog.
 */
#include "dovrel/app/pages/TweakSnapshotsUIState.h"

#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/core/catalog/TweakCatalog.h"

namespace dovrel {

void TweakSnapshotsUIState::toggleDiff(const std::string& snapshotId) {
    if (expandedDiffSnapshotIDs.erase(snapshotId) == 0) {
        expandedDiffSnapshotIDs.insert(snapshotId);
    }
}

TweakSnapshotsUIState::SaveArguments TweakSnapshotsUIState::takeSaveArguments() {
    // The arguments are built from copies before the fields are cleared, so the returned name and
    // notes survive the clear.
    SaveArguments arguments{snapshotName, snapshotNotes.empty()
                                              ? std::nullopt
                                              : std::optional<std::string>(snapshotNotes)};
    // Blank as the view model judges it.
    if (!qText(snapshotName).trimmed().isEmpty()) {
        snapshotName.clear();
        snapshotNotes.clear();
    }
    return arguments;
}

TweakSnapshotsUIState::BaselineButtons TweakSnapshotsUIState::baselineButtons(
    std::size_t baselineCount, bool busy) {
    // Example: 2 baselines while busy give export on and restore off; 0 baselines give both off.
    return {baselineCount > 0, baselineCount > 0 && !busy};
}

std::string TweakSnapshotsUIState::historyTitle(const TweakChangeRecord& record,
                                                pelm::PelmLanguage language) {
    const auto* tweak = TweakCatalog::tweak(record.tweakId);
    // Unknown ids fall back to the raw id, which is also why historyHasUndo is false for them.
    if (!tweak) {
        return record.tweakId;
    }
    return language == pelm::PelmLanguage::tr ? tweak->titleTR : tweak->titleEN;
}

bool TweakSnapshotsUIState::historyHasUndo(const TweakChangeRecord& record) {
    return TweakCatalog::tweak(record.tweakId) != nullptr;
}

}  // namespace dovrel
