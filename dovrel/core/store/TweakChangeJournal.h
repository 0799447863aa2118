#pragma once

#include "dovrel/core/models/Iso8601Date.h"
#include "dovrel/core/models/TweakChangeRecord.h"
#include "dovrel/core/models/Uuid.h"
#include "dovrel/core/models/WarningSink.h"
#include "pelmkit/core/files/PelmFileLock.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace dovrel {

// The changes one engine is making at this moment, kept on disk while they are made: each is
// written (and flushed to the disk) before its value goes to user defaults, and marked done once
// its record is in history.json. A process that ends in between (a crash, kill -9, a power cut, a
// lost display) leaves it unfinished, and the next engine that looks settles it: the record is
// added when the value did change. So however a process ends, a value it changed never lacks its
// record. A change whose record could not be stored is not marked done: it stays until its owner
// stores the record after all, or, once the owner has ended, until the next engine settles it.
//
// One folder holds one file per engine, "<journal>.journal", which its owner keeps flock'ed for as
// long as it lives: a file whose lock can be taken belongs to a process that has ended. Each line
// is one JSON object, {"begin": <change>} or {"end": "<record id>"}; a line cut short by the end
// of its writer is passed over, since its change had not begun. No real journal comes near
// kMaximumJournalSize, nor any of its lines near kMaximumEntrySize: a file beyond either is
// garbage, and settling reads no more of it than the first, skips every line beyond the second and
// then sets the file aside under another name (it is never deleted), with a warning.
//
// The same folder holds one lock file per tweak, "<tweak id>.lock" (never removed): whoever
// changes a tweak holds its lock, so that two changes of one tweak, in one process or in two, run
// one after the other.
class TweakChangeJournal {
  public:
    static constexpr std::size_t kMaximumEntrySize = 1024 * 1024;
    static constexpr std::size_t kMaximumJournalSize = 16 * 1024 * 1024;

    struct Entry {
        TweakChangeRecord record;
        // When the change began, to the millisecond: the `defaults` child a process started may
        // finish its write after the process itself is gone.
        Timestamp startedAt;
        // Its value is known to be in place, and only its record could not be stored: it is
        // recorded once the history can take it, whatever the tweak's value by then (a later
        // change may have replaced it).
        bool valueInPlace = false;

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    enum class Settlement {
        // The change is dealt with.
        done,
        // Undecided (its value could not be read): the change stays for a later look.
        notYet,
        // Its value is in place, its record could not be stored: the change stays, marked
        // valueInPlace.
        recordWaiting,
    };
    using Settle = std::function<Settlement(const Entry&)>;
    // Told the id of a tweak whose lock another holder keeps for longer than a moment; the wait
    // goes on.
    using WaitNotice = std::function<void(const std::string& tweakId)>;

    // The changes of some tweaks, held for one holder (see holdTweaks); each tweak's lock is let
    // go by release() or when the hold ends.
    class TweakHold {
      public:
        void release(const std::string& tweakId) { locks_.erase(tweakId); }

      private:
        friend class TweakChangeJournal;
        std::map<std::string, std::unique_ptr<pelm::PelmFileLock>> locks_;
    };

    // Creates nothing until the first change begins. Without a sink, warnings go to standard
    // error.
    explicit TweakChangeJournal(std::filesystem::path folder, WarningSink warn = {});
    // Removes this journal's file, unless changes in it are unfinished: those are left for the
    // next engine to settle.
    ~TweakChangeJournal();

    TweakChangeJournal(const TweakChangeJournal&) = delete;
    TweakChangeJournal& operator=(const TweakChangeJournal&) = delete;

    const std::filesystem::path& folder() const { return folder_; }

    // Creates the folder and this journal's file and locks the file, once; a journal that can
    // take no change throws std::filesystem::filesystem_error (the folder is a file or read-only,
    // the file system has no flock).
    void open();
    // Takes the lock of each tweak, in ascending order of ids (so that holders of several never
    // wait for each other in a circle), waiting while another holder has one; `notice` hears of
    // each tweak waited for longer than kWaitNoticeDelay. Throws
    // std::filesystem::filesystem_error naming the journal or the lock file that cannot be used
    // (a folder, a link or another user's file in a lock's place; a link is never followed).
    TweakHold holdTweaks(const std::vector<std::string>& tweakIds, const WaitNotice& notice = {});
    static constexpr std::chrono::milliseconds kWaitNoticeDelay{1000};

    // Notes the change before it is made and flushes the note to the disk; opens the journal
    // first. Throws std::filesystem::filesystem_error.
    void begin(const Entry& entry);
    // The change's record is stored, or the change did not happen. Once no change is under way
    // the file is emptied again.
    void end(const Uuid& recordId) noexcept;
    // The change's value is written and only its record could not be stored: noted (and flushed)
    // so that whoever settles the change records it whatever the value is by then. A note that
    // cannot be written leaves the change to be judged by its value.
    void noteValueInPlace(const Uuid& recordId) noexcept;

    // Hands `settle` every unfinished change of every journal whose owner has ended, holding that
    // journal's lock, and removes the journal once nothing of it is left to settle. Journals of
    // running processes and this one are not touched. What `settle` throws leaves its journal as
    // it was and travels on. A journal a process was killed while making (a "<journal>.new" no
    // process holds) is removed. Gives back the changes left waiting for their records (marked
    // valueInPlace).
    std::vector<Entry> settleInterrupted(const Settle& settle) const;
    // The changes of ended journals whose values are in place and whose records are still to be
    // stored, read without settling anything.
    std::vector<Entry> recordsWaitingInEndedJournals() const;
    // The unfinished changes of `tweakIds` in the journals that other holders keep locked
    // (running processes, or one settling an ended journal), read without their lock. A holder
    // changes a tweak only while it holds the tweak's lock: once the caller holds it, such a
    // change is one whose record its holder has still to store. A line its holder is writing at
    // this moment may be cut short and is passed over, as in an ended journal.
    std::vector<Entry> changesLeftByRunningProcesses(const std::set<std::string>& tweakIds) const;

  private:
    void openLocked();
    // The changes of the journal left waiting for their records.
    std::vector<Entry> settleEndedJournal(const std::filesystem::path& file, int descriptor,
                                          const Settle& settle) const;
    // The journals of the folder but this one's, and the journals being made ("<journal>.new"),
    // from one listing.
    struct FolderListing {
        std::vector<std::filesystem::path> otherJournals;
        std::vector<std::filesystem::path> unnamedJournals;
    };
    FolderListing listFolder() const;

    const std::filesystem::path folder_;
    const std::filesystem::path file_;
    const WarningSink warn_;
    std::mutex mutex_;
    int descriptor_ = -1;
    std::set<Uuid> underWay_;
};

}  // namespace dovrel
