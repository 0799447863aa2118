#pragma once

#include "dovrel/core/models/TweakChangeRecord.h"
#include "pelmkit/core/localization/PelmLanguage.h"

#include <cstddef>
#include <optional>
#include <set>
#include <string>

namespace dovrel {

// The snapshots page's own state: the capture card's two fields and which snapshots show their
// differences.
struct TweakSnapshotsUIState {
    static constexpr std::size_t kDiffRowCap = 20;
    static constexpr std::size_t kHistoryRowCap = 60;

    std::string snapshotName;
    std::string snapshotNotes;
    std::set<std::string> expandedDiffSnapshotIDs;

    void toggleDiff(const std::string& snapshotId);

    // What the save button hands to the view model: notes are absent exactly when the field is
    // empty (blanks are passed on as typed).
    struct SaveArguments {
        std::string name;
        std::optional<std::string> notes;
    };
    // The fields are cleared only when the name is not blank: the view model refuses a blank
    // name with a toast, and the notes the user typed must survive that.
    SaveArguments takeSaveArguments();

    struct BaselineButtons {
        bool exportEnabled = false;
        bool restoreEnabled = false;
    };
    static BaselineButtons baselineButtons(std::size_t baselineCount, bool busy);

    // The tweak's title in the interface language (Turkish only for Turkish), or the raw id for
    // a tweak the catalog does not know.
    static std::string historyTitle(const TweakChangeRecord& record, pelm::PelmLanguage language);
    // Only a tweak of the catalog can be put back.
    static bool historyHasUndo(const TweakChangeRecord& record);
};

}  // namespace dovrel
