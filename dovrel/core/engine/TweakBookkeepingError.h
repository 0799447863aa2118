#pragma once

#include "pelmkit/core/localization/PelmLanguage.h"

#include <cstddef>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dovrel {

// A change the engine could not keep track of on disk. Either it refused to begin (the folder of
// changes under way or a tweak's lock in it cannot be used, so a process that ends in the middle
// would leave a value changed without its record; or history.json can take no record), or the
// value was written and its record could not be added to the history, or the write was given up
// on and may have happened. Such a change stays in the folder of changes under way and is
// recorded once its value is found in place and the history can be written, by this engine or
// the next one that looks.
class TweakBookkeepingError : public std::exception {
  public:
    enum class Case {
        // Nothing was changed.
        journalUnusable,
        // The tweak's value was written; its record waits in the folder.
        recordNotWritten,
        // Nothing was changed: something that is no file of Dovrel's stands where the history
        // belongs (`folder()` is that file).
        historyUnusable,
        // The tweak's value may have been written; the change waits in the folder until its
        // value tells.
        outcomeUnknown,
        // Nothing was changed: earlier changes (`waitingTweakIds()`) are in place and their
        // records still cannot be added to the history (`folder()` is history.json). A change
        // made now could be recorded before them.
        recordsWaiting,
        // Nothing was changed: another running process holds changes of the tweaks asked for
        // (`waitingTweakIds()`) whose records are not in the history yet (`folder()` is
        // history.json). A change made now would be recorded before them.
        recordsWaitingElsewhere,
        // Nothing was changed: the first originals of the tweaks could not be saved to
        // baseline.json (`folder()`).
        baselineUnusable,
    };

    // What a user can do about a file of the store that cannot be replaced, told by the failure.
    enum class Remedy {
        // Something that is no file of Dovrel's stands in its place.
        moveAside,
        // Its disk is full.
        freeSpace,
        // The file may not be changed (immutable, append-only, its permissions).
        changeFile,
        // Its folder may not be changed (immutable, read-only, its permissions).
        changeFolder,
    };
    static Remedy remedyFor(const std::exception& failure);

    static TweakBookkeepingError journalUnusable(std::filesystem::path folder, std::string reason);
    static TweakBookkeepingError recordNotWritten(std::string tweakId, std::filesystem::path folder,
                                                  std::string reason);
    static TweakBookkeepingError historyUnusable(std::filesystem::path historyFile,
                                                 std::string reason, Remedy remedy);
    static TweakBookkeepingError outcomeUnknown(std::string tweakId, std::filesystem::path folder,
                                                std::string reason);
    static TweakBookkeepingError recordsWaiting(std::filesystem::path historyFile,
                                                std::string reason,
                                                std::vector<std::string> waitingTweakIds);
    static TweakBookkeepingError recordsWaitingElsewhere(std::filesystem::path historyFile,
                                                         std::vector<std::string> waitingTweakIds);
    static TweakBookkeepingError baselineUnusable(std::filesystem::path baselineFile,
                                                  std::string reason, Remedy remedy);
    // The cause a file-system failure names ("No space left on device"), led by the file it
    // names when that is another than `namedFile` (a lock file, the folder); what() for the rest.
    static std::string reasonOf(const std::exception& failure,
                                const std::filesystem::path& namedFile = {});

    // A batch stopped at this change (recordNotWritten, outcomeUnknown) after it had changed and
    // recorded `count` values.
    void noteChangesRecordedBefore(std::size_t count) { changesRecordedBefore_ = count; }
    std::optional<std::size_t> changesRecordedBefore() const { return changesRecordedBefore_; }

    Case errorCase() const { return case_; }
    const std::string& tweakId() const { return tweakId_; }  // recordNotWritten, outcomeUnknown
    const std::filesystem::path& folder() const { return folder_; }
    const std::string& reason() const { return reason_; }
    const std::vector<std::string>& waitingTweakIds() const { return waitingTweakIds_; }

    std::string errorDescription(std::optional<pelm::PelmLanguage> language = std::nullopt) const;
    const char* what() const noexcept override;

  private:
    TweakBookkeepingError(Case errorCase, std::string tweakId, std::filesystem::path folder,
                          std::string reason);

    // A refusal of a file of the store that cannot be replaced.
    static TweakBookkeepingError withRemedy(Case errorCase, std::filesystem::path file,
                                            std::string reason, Remedy remedy);
    std::string remedyText(std::optional<pelm::PelmLanguage> language) const;
    std::string batchText(std::optional<pelm::PelmLanguage> language) const;

    Case case_;
    std::string tweakId_;
    std::filesystem::path folder_;
    std::string reason_;
    std::vector<std::string> waitingTweakIds_;
    Remedy remedy_ = Remedy::moveAside;
    std::optional<std::size_t> changesRecordedBefore_;
    mutable std::string whatText_;
};

}  // namespace dovrel
