#pragma once

#include "dovrel/core/models/Iso8601Date.h"
#include "dovrel/core/models/TweakChangeRecord.h"
#include "dovrel/core/models/Uuid.h"

#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <string>

namespace dovrel {

// The changes one engine is making at this moment, kept on disk while they are made: each is
// written (and flushed to the disk) before its value goes to user defaults, and marked done once
// its record is in history.json. A process that ends in between (a crash, kill -9, a power cut, a
// lost display) leaves it unfinished, and the next engine that looks settles it: the record is
// added when the value did change. So however a process ends, a value it changed never lacks its
// record.
//
// One folder holds one file per engine, "<journal>.journal", which its owner keeps flock'ed for as
// long as it lives: a file whose lock can be taken belongs to a process that has ended. Each line
// is one JSON object, {"begin": <change>} or {"end": "<record id>"}; a line cut short by the end
// of its writer is passed over, since its change had not begun.
class TweakChangeJournal {
  public:
    struct Entry {
        TweakChangeRecord record;
        // When the change began, to the millisecond: the `defaults` child a process started may
        // finish its write after the process itself is gone.
        Timestamp startedAt;

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    enum class Settlement {
        // The change is dealt with.
        done,
        // Undecided (its value could not be read): the change stays for a later look.
        notYet,
    };
    using Settle = std::function<Settlement(const Entry&)>;

    // Creates nothing until the first change begins.
    explicit TweakChangeJournal(std::filesystem::path folder);
    // Removes this journal's file.
    ~TweakChangeJournal();

    TweakChangeJournal(const TweakChangeJournal&) = delete;
    TweakChangeJournal& operator=(const TweakChangeJournal&) = delete;

    const std::filesystem::path& folder() const { return folder_; }

    // Notes the change before it is made and flushes the note to the disk; creates the folder and
    // this journal's file on first use. Throws std::filesystem::filesystem_error.
    void begin(const Entry& entry);
    // The change's record is stored, or the change did not happen. Once no change is under way
    // the file is emptied again.
    void end(const Uuid& recordId) noexcept;

    // Hands `settle` every unfinished change of every journal whose owner has ended, holding that
    // journal's lock, and removes the journal once nothing of it is left to settle. Journals of
    // running processes and this one are not touched. What `settle` throws leaves its journal as
    // it was and travels on.
    void settleInterrupted(const Settle& settle) const;

  private:
    void openLocked();

    const std::filesystem::path folder_;
    const std::filesystem::path file_;
    std::mutex mutex_;
    int descriptor_ = -1;
    std::set<Uuid> underWay_;
};

}  // namespace dovrel
