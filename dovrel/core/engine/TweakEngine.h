#pragma once

#include "dovrel/core/engine/DefaultsExecuting.h"
#include "dovrel/core/engine/TweakEngineError.h"
#include "dovrel/core/models/TweakBatchReport.h"
#include "dovrel/core/models/TweakCategory.h"
#include "dovrel/core/models/TweakChangeRecord.h"
#include "dovrel/core/models/TweakDescriptor.h"
#include "dovrel/core/models/SharedList.h"
#include "dovrel/core/models/TweakProfile.h"
#include "dovrel/core/models/TweakSnapshot.h"
#include "dovrel/core/models/TweakValue.h"
#include "dovrel/core/models/Uuid.h"
#include "dovrel/core/models/WarningSink.h"
#include "dovrel/core/store/TweakChangeJournal.h"
#include "dovrel/core/store/TweakSnapshotStore.h"

#include <atomic>
#include <chrono>
#include <compare>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dovrel {

// The grouping key of a full reload: one `defaults export` per distinct pair. Ordered by domain,
// the plain domain before its current-host variant.
struct DomainReadKey {
    std::string domain;
    bool useCurrentHost = false;

    friend bool operator==(const DomainReadKey&, const DomainReadKey&) = default;
    friend auto operator<=>(const DomainReadKey&, const DomainReadKey&) = default;
};

// The copy of the engine's state that a front end shows. The stored lists are the engine's own,
// shared and never changed: a copy taken after every change costs the same with thousands of
// snapshots as with none.
struct TweakEngineStateSnapshot {
    std::map<std::string, TweakValue> liveValues;
    std::map<std::string, TweakValue> originalBaseline;
    std::set<TweakServiceTarget> pendingRestartTargets;
    SharedList<TweakSnapshot> snapshots;    // newest first
    SharedList<TweakChangeRecord> history;  // newest first
    // The tweaks whose entry in liveValues stands for no value that was read (an `unset` in its
    // place): guided ones, protected containers a reload left out, reads that did not happen.
    std::set<std::string> placeholderTweakIds;

    friend bool operator==(const TweakEngineStateSnapshot&,
                           const TweakEngineStateSnapshot&) = default;
};

// The one object through which both front ends read and change tweaks.
//
// Every operation is synchronous and safe from any thread. The engine's state is guarded by one
// mutex that is never held while a `defaults` or `killall` child runs: like an actor, an
// operation gives the engine up at each executor call, and another operation may run meanwhile.
// Store calls (short file accesses under the store's own locks) run while the engine is held.
//
// A state copy reads no file while nothing but this engine has written: the engine keeps the
// snapshots and the history as its own store writes gave them back. The kept lists are dropped
// when the store object reports a write that was not the engine's (an import through the same
// store), when a store call fails, and at every full reload, since the command-line tool writes
// the same files from its own process and then signals the application to reload.
//
// What a reload or a read learned is never laid over a change the engine made after that reading
// began: every change is numbered, and a value read before the latest change of its tweak is
// dropped, so a slow reload cannot put back the value a change has just replaced.
//
// Every change is kept in a TweakChangeJournal while it is made and its record goes to
// history.json right after its write (batches included), so a process that ends at any moment
// leaves no changed value without its record; the next full reload or change of any engine on the
// same folder settles what an ended process left half done. Nothing is changed while the journal
// cannot be written (TweakBookkeepingError::journalUnusable), while history.json can take no
// record (historyUnusable), while baseline.json cannot take the originals of first changes
// (baselineUnusable), nor, for a tweak, while a process that still runs holds a change of it
// whose record it has not stored yet (recordsWaitingElsewhere). A change whose record cannot be
// stored (a full disk) stays in the journal, is reported (TweakBookkeepingError::recordNotWritten;
// a batch stops there, saying how many values it changed before) and gets its record at a later
// reload or change, once the history can be written. So does a change whose `defaults` was given
// up on before it answered (outcomeUnknown), if its value is then found in place.
//
// Changes of one tweak run one after the other, in this process and across processes (the
// journal's lock of each tweak): a change reads the value it replaces only once the one before it
// has ended, and a batch holds all its tweaks from before it reads their values until it has
// dealt with each.
//
// What the engine knows of a live value includes whether it was really read. A placeholder (a
// guided tweak, a protected container left out of a reload, a read that timed out or was
// refused) shows as `unset`, but it is never recorded as a baseline, as a change's previous value
// or as a snapshot entry.
class TweakEngine {
  public:
    // Told, in the current interface language, about a fault the engine survived (a damaged
    // journal set aside). Called without the engine held, so it may call back into the engine.
    using WarningHandler = WarningSink;

    // Loads the baseline from the store; reads no user defaults. Two descriptors with the same
    // id stop the program. Without a handler, warnings go to standard error as "dovrel: ...".
    TweakEngine(std::vector<TweakDescriptor> catalog,
                std::shared_ptr<const DefaultsExecuting> executor,
                std::shared_ptr<TweakSnapshotStore> store, WarningHandler warn = {});
    // The same over a catalog shared with others (TweakCatalog::sharedAllTweaks()), not copied.
    TweakEngine(std::shared_ptr<const std::vector<TweakDescriptor>> catalog,
                std::shared_ptr<const DefaultsExecuting> executor,
                std::shared_ptr<TweakSnapshotStore> store, WarningHandler warn = {});

    TweakEngine(const TweakEngine&) = delete;
    TweakEngine& operator=(const TweakEngine&) = delete;

    const std::vector<TweakDescriptor>& catalog() const { return *catalog_; }
    // The descriptor of a tweak of this engine's catalog, by its exact id; nullptr for an id the
    // engine does not know. It lives as long as the engine, so a caller resolves a tweak once
    // and against the same catalog the engine's operations use.
    const TweakDescriptor* descriptor(std::string_view tweakId) const;

    // How long after an interrupted change began its value may still arrive: a little over the
    // system executor's write time-out, the longest a caller waits for a `defaults` write.
    static constexpr std::chrono::seconds kInterruptedWriteGrace{5};

    // --- State, loading and validation ----------------------------------------------------------

    // Reloads the baseline (keeping entries not yet in the file) and every live value, with one
    // whole-domain read per (domain, current host) group, at most 8 at once. Guided tweaks, and
    // protected containers unless included, come back `unset` without a read. Never fails.
    std::map<std::string, TweakValue> loadAllLiveStates(bool includeSandboxedContainers);
    // Reads one live value and caches it; `unset` for a guided tweak without reading.
    TweakValue readLiveValue(const std::string& tweakId);
    // The same read, for a caller that must not show a value it did not get: a read that did
    // not happen throws its reason (the executor's DefaultsExecutorError: a time-out, a refused
    // container, a failed command). A guided tweak gives its stand-in (`unset`, not read)
    // without reading.
    DefaultsReadResult readLiveResult(const std::string& tweakId);
    // The tweaks whose latest read did not happen: since the last reload, and as later reads,
    // changes and batches learn more. Tweaks left out by choice (guided ones, protected
    // containers a reload leaves out) are never among them.
    std::set<std::string> unreadTweakIds() const;
    // Why the tweaks among `tweakIds` that went unread could not be read, in the current
    // interface language: the cause most of them share (that of the first such tweak by id when
    // two are as common), such as "Timed out waiting for macOS defaults." or the failure to run
    // the `defaults` program. Nothing when all of them were read.
    std::optional<std::string> unreadReason(const std::set<std::string>& tweakIds) const;
    TweakEngineStateSnapshot currentState() const;
    // Only the cached live values of currentState(), without reading the store's files.
    std::map<std::string, TweakValue> liveValues() const;
    // Throws the TweakEngineError of the first failed check. A text of the right kind that no
    // `defaults` argument can carry (a NUL, more than kMaximumDefaultsTextLength bytes), or a
    // screenshot folder that ScreenshotLocation does not accept, throws
    // DefaultsExecutorError::invalidValue.
    static void validate(const TweakValue& value, const TweakDescriptor& descriptor);
    // Whether a tweak differs from its baseline or, without one, from its macOS default; from
    // the cached values only.
    bool isModified(const std::string& tweakId) const;

    // --- Single changes -------------------------------------------------------------------------

    // Each of these, and each batch, throws TweakBookkeepingError when the change cannot be kept
    // track of on disk (see the class comment).
    TweakChangeRecord apply(const TweakValue& value, const std::string& tweakId,
                            const std::string& source);
    TweakChangeRecord rollbackTweak(const std::string& tweakId);
    TweakChangeRecord resetToFactoryDefault(const std::string& tweakId);

    // --- Batches --------------------------------------------------------------------------------

    std::vector<TweakChangeRecord> restoreAllToOriginalBaseline(bool autoRestart);
    TweakBatchReport restoreAllToOriginalBaselineWithReport(bool autoRestart);
    std::vector<TweakChangeRecord> applyValuesBatch(const std::map<std::string, TweakValue>& values,
                                                    const std::string& source, bool autoRestart);
    TweakBatchReport applyValuesBatchDetailed(const std::map<std::string, TweakValue>& values,
                                              const std::string& source, bool autoRestart,
                                              bool includeSandboxedContainers);
    std::vector<TweakChangeRecord> applyProfile(const TweakProfile& profile, bool autoRestart);
    TweakBatchReport applyProfileWithReport(const TweakProfile& profile, bool autoRestart,
                                            bool includeSandboxedContainers);
    std::vector<TweakChangeRecord> applyCategoryRecommended(TweakCategory category,
                                                            bool autoRestart);
    TweakBatchReport applyCategoryRecommendedWithReport(TweakCategory category, bool autoRestart,
                                                        bool includeSandboxedContainers);
    std::vector<TweakChangeRecord> resetCategoryToDefaults(TweakCategory category,
                                                           bool autoRestart);
    TweakBatchReport resetCategoryToDefaultsWithReport(TweakCategory category, bool autoRestart,
                                                       bool includeSandboxedContainers);
    std::vector<TweakChangeRecord> restoreSnapshot(const TweakSnapshot& snapshot, bool autoRestart);
    TweakBatchReport restoreSnapshotWithReport(const TweakSnapshot& snapshot, bool autoRestart);

    // How far a batch has come, for a long one's progress: the entries it has dealt with
    // (written, found in place or skipped) and the entries it will deal with. Told once with none
    // dealt with before the batch reads the values it is about to change, then after each entry;
    // not for a batch with nothing to deal with. Called on the batch's thread, the engine's lock
    // not held; it must not call the engine.
    using BatchProgressHandler = std::function<void(std::size_t done, std::size_t total)>;
    void setBatchProgressHandler(BatchProgressHandler handler);
    // Told the id of a tweak when a change waits longer than a moment for another change of it
    // (in this process or another) to end; called on the waiting thread, the engine not held.
    // The wait goes on.
    using WaitNotice = TweakChangeJournal::WaitNotice;
    void setWaitNotice(WaitNotice notice);

    // --- Snapshots, history and service restarts ------------------------------------------------

    TweakSnapshot createSnapshot(const std::string& name,
                                 const std::optional<std::string>& notes = std::nullopt);
    void deleteSnapshot(const Uuid& id);
    void clearHistory();
    // In restart order (by raw value: cfprefsd, dock, finder, systemUIServer); the first failure
    // ends the call, and the targets restarted before it are no longer pending.
    std::vector<TweakServiceTarget> restartPendingServices();
    void restartService(TweakServiceTarget target);
    void dismissPendingRestarts();

    // --- Interrupted changes and the end of the program -----------------------------------------

    // Stores the records this engine could not store before, then settles its own changes whose
    // `defaults` was given up on and the changes that processes which ended meanwhile left half
    // done: a change whose value is in place gets its
    // record (and its baseline entry, were it missing); one whose value never arrived is
    // forgotten. Its value may still be on its way from the ended process's `defaults` child, so
    // a change begun less than kInterruptedWriteGrace ago is waited for (one dated in the future
    // is taken as past its grace). A record that cannot be stored yet leaves its change for a
    // later look. The full reload and every change and batch do this first.
    void settleInterruptedChanges();
    // The program is ending: a running batch stops before its next change, every change it made
    // recorded, and no change or batch begins any more (each throws TweakEngineStopped). A change
    // already being written is finished.
    void stopChanges();
    // Waits at most `limit` until no change or batch runs; true when none does.
    bool waitForChangesToEnd(std::chrono::milliseconds limit) const;

  private:
    // Restores put back values this Mac held, which may lie outside a slider's range or a
    // choice's options; only their kind (and a text's fitness for `defaults`) is checked.
    // Everything a user or profile asks for gets the full check.
    enum class Validation { full, kindOnly };

    struct BatchRun;
    struct PlannedChange;
    // Counts a change or batch as running while it lives; refuses to begin once the engine has
    // stopped.
    class ChangeScope;

    const TweakDescriptor& requireDescriptor(const std::string& tweakId) const;
    static void validateWith(const TweakValue& value, const TweakDescriptor& descriptor,
                             Validation validation);

    // Reads the groups with at most 8 whole-domain reads at once; no engine state is touched.
    std::vector<std::pair<std::string, DefaultsReadResult>> readDomainGroups(
        const std::vector<const TweakDescriptor*>& descriptors) const;

    // The cached value when it was really read.
    std::optional<TweakValue> cachedValue(const std::string& tweakId) const;
    // The cached value when it was really read, else a fresh read (not cached). Throws when the
    // value cannot be read: a change must know what it replaces. `fresh` tells which it was.
    TweakValue previousValueForChange(const TweakDescriptor& descriptor, bool& fresh);
    // A fresh read of the value a change replaces, cached; throws when it cannot be read.
    TweakValue freshPreviousValue(const TweakDescriptor& descriptor);
    DefaultsReadResult readOne(const TweakDescriptor& descriptor) const;
    // Reads one tweak (a guided one not at all) and caches the result.
    DefaultsReadResult readAndCache(const TweakDescriptor& descriptor);
    // Holding the engine: caches what a read begun at change number `readSince` learned and
    // whether the tweak is now unread, unless a change of the tweak came after that.
    void cacheReadLocked(const std::string& tweakId, DefaultsReadResult result,
                         std::uint64_t readSince);
    bool changedSinceLocked(const std::string& tweakId, std::uint64_t readSince) const;
    std::uint64_t changeNumber() const;
    void writeOrDelete(const TweakDescriptor& descriptor, const TweakValue& value) const;

    // Holding the engine: records the first originals of tweaks that have none and saves the
    // merged baseline once.
    void recordFirstTouchesLocked(const std::map<std::string, TweakValue>& previous);
    // The same before a change is made: a save that fails throws
    // TweakBookkeepingError::baselineUnusable, since nothing was changed.
    void recordFirstTouchesBeforeChangeLocked(const std::map<std::string, TweakValue>& previous);
    // Makes sure the journal can take changes and history.json their records, holds the tweaks'
    // changes for the caller and settles what ended processes left; throws
    // TweakBookkeepingError::journalUnusable (a tweak's lock that cannot be taken included),
    // historyUnusable, recordsWaiting or recordsWaitingElsewhere, or TweakEngineStopped when the
    // engine stopped while the caller waited for a tweak.
    TweakChangeJournal::TweakHold holdTweaks(const std::vector<std::string>& tweakIds);
    // The tweaks of the changes whose values are in place and whose records are not stored yet:
    // this engine's and `endedWaiting`, those ended processes left.
    std::vector<std::string> tweaksWaitingForRecords(
        const std::vector<TweakChangeJournal::Entry>& endedWaiting) const;
    // Of the tweaks this engine holds, those with changes still under way in the journal of a
    // process that is running: changes it could not record yet, since it held each tweak while
    // it changed it.
    std::vector<std::string> tweaksUnderWayElsewhere(
        const std::vector<std::string>& heldTweakIds) const;
    // settleInterruptedChanges(), giving back the ended processes' changes left waiting for
    // their records.
    std::vector<TweakChangeJournal::Entry> settleAndListWaiting();
    // Writes the value and stores its record right away, the journal holding the change while
    // it is made. A failed write throws, and nothing is recorded. A record that cannot be stored
    // throws TweakBookkeepingError::recordNotWritten, and a write given up on before `defaults`
    // answered TweakBookkeepingError::outcomeUnknown, the change left in the journal.
    TweakChangeRecord makeChange(const TweakDescriptor& descriptor, const TweakValue& value,
                                 const TweakValue& previous, const std::string& source);
    void noteAppliedLocked(const TweakDescriptor& descriptor, const TweakValue& value);
    // Appends the records this engine could not store before; they stay when that fails again.
    void recordUnrecordedChanges();
    // Settles this engine's changes whose `defaults` was given up on; those whose value cannot
    // be read yet stay for a later look.
    void settleUncertainChanges();
    TweakChangeJournal::Settlement settleInterruptedChange(const TweakChangeJournal::Entry& entry);
    // Records the change when its value is in place, waiting for it until `deadline`; forgets it
    // when the value is not there by then.
    TweakChangeJournal::Settlement settleChange(const TweakChangeRecord& record,
                                                std::chrono::system_clock::time_point deadline);
    // Holding the engine: records a change whose value is (or was) in place, with its baseline
    // entry, unless its record is stored already; recordWaiting when the history cannot take it.
    TweakChangeJournal::Settlement recordSettledChangeLocked(const TweakChangeRecord& record);
    // Appends the records; why that failed, when it did.
    std::optional<std::string> appendHistoryLocked(const std::vector<TweakChangeRecord>& records);

    TweakChangeRecord applyChecked(const TweakValue& value, const TweakDescriptor& descriptor,
                                   const std::string& source, Validation validation);
    // The change itself, its tweak held and what ended processes left settled.
    TweakChangeRecord applyHeld(const TweakValue& value, const TweakDescriptor& descriptor,
                                const std::string& source);
    TweakBatchReport runBatch(const std::map<std::string, TweakValue>& values,
                              const std::string& source, bool autoRestart,
                              bool includeSandboxedContainers, Validation validation);
    // Holding the plan's tweaks: the values they replace, read now where the cache has none, and
    // the first originals among them saved in one write.
    void preparePlannedChanges(std::vector<PlannedChange>& plan);
    void processBatchEntry(BatchRun& run, const PlannedChange& change);
    std::map<std::string, TweakValue> categoryValues(TweakCategory category,
                                                     bool recommended) const;

    std::map<std::string, TweakValue> liveValuesLocked() const;
    void reportBatchProgress(std::size_t done, std::size_t total) const;

    // The engine's copy of snapshots.json and history.json, exact while the store's revision()
    // is `storeRevision`; a list not known is read on the next state copy. With each list read
    // from its file, the stamp of the bytes it was decoded from: a reload keeps the list while
    // the file still has that stamp. A list a write gave back has none and is read again at the
    // next reload.
    struct StoredLists {
        std::optional<SharedList<TweakSnapshot>> snapshots;
        std::optional<SharedList<TweakChangeRecord>> history;
        std::uint64_t storeRevision = 0;
        std::optional<TweakSnapshotStore::FileStamp> snapshotsStamp;
        std::optional<TweakSnapshotStore::FileStamp> historyStamp;
    };
    // Holding the engine: the lists for a state copy, read from the files where not known.
    const StoredLists& storedListsLocked() const;
    // Holding the engine: runs one store call that writes one document. `write` may keep in
    // stored_ the list the store gave back; it is kept only when no other write of the store
    // object came in between, and a failure drops every kept list.
    void writeStoreLocked(const std::function<void()>& write);

    const std::shared_ptr<const std::vector<TweakDescriptor>> catalog_;
    // Keys view the ids of catalog_, which lives as long as the engine.
    std::map<std::string_view, const TweakDescriptor*, std::less<>> catalogByID_;
    const std::shared_ptr<const DefaultsExecuting> executor_;
    const std::shared_ptr<TweakSnapshotStore> store_;
    const WarningHandler warn_;

    std::unique_ptr<TweakChangeJournal> journal_;

    std::atomic<bool> stopped_{false};
    mutable std::mutex runningMutex_;
    mutable std::condition_variable runningChanged_;
    int runningChanges_ = 0;

    mutable std::mutex mutex_;
    // The number of the latest change, and per tweak the number of its latest change.
    std::uint64_t changeNumber_ = 0;
    std::map<std::string, std::uint64_t> changedAt_;
    std::map<std::string, DefaultsReadResult> liveValues_;
    std::set<std::string> unreadTweakIds_;
    std::map<std::string, TweakValue> originalBaseline_;
    std::set<TweakServiceTarget> pendingRestartTargets_;
    // Changes made whose records could not be stored yet, in the order they were made; each is
    // still under way in the journal.
    std::vector<TweakChangeRecord> unrecorded_;
    // Changes whose `defaults` was stopped before it answered, so that whether their value was
    // written is not known; each is still under way in the journal.
    std::vector<TweakChangeJournal::Entry> uncertain_;
    mutable StoredLists stored_;

    // Why the latest record that could not be stored was refused.
    std::string lastRecordFailure_;

    mutable std::mutex progressMutex_;
    BatchProgressHandler batchProgress_;
    WaitNotice waitNotice_;
};

}  // namespace dovrel
