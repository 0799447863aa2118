#pragma once

#include "pelmkit/core/localization/PelmLanguage.h"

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
    };

    static TweakBookkeepingError journalUnusable(std::filesystem::path folder, std::string reason);
    static TweakBookkeepingError recordNotWritten(std::string tweakId, std::filesystem::path folder,
                                                  std::string reason);
    static TweakBookkeepingError historyUnusable(std::filesystem::path historyFile,
                                                 std::string reason);
    static TweakBookkeepingError outcomeUnknown(std::string tweakId, std::filesystem::path folder,
                                                std::string reason);
    static TweakBookkeepingError recordsWaiting(std::filesystem::path historyFile,
                                                std::string reason,
                                                std::vector<std::string> waitingTweakIds);
    // The cause a file-system failure names ("No space left on device"); what() for the rest.
    static std::string reasonOf(const std::exception& failure);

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

    Case case_;
    std::string tweakId_;
    std::filesystem::path folder_;
    std::string reason_;
    std::vector<std::string> waitingTweakIds_;
    mutable std::string whatText_;
};

}  // namespace dovrel
