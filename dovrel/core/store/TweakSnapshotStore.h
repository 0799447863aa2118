#pragma once

#include "dovrel/core/models/Iso8601Date.h"
#include "dovrel/core/models/TweakChangeRecord.h"
#include "dovrel/core/models/TweakDescriptor.h"
#include "dovrel/core/models/TweakProfile.h"
#include "dovrel/core/models/TweakSnapshot.h"
#include "dovrel/core/models/TweakValue.h"
#include "dovrel/core/models/Uuid.h"
#include "dovrel/core/models/WarningSink.h"
#include "dovrel/core/store/TweakSnapshotStoreError.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace dovrel {

// The system's own tweak data on disk: four JSON documents in one folder per user, shared by the
// windowed application and the command-line tool, each with its own store object.
//
//   baseline.json         tweak id -> the value it had before Dovrel first changed it
//   snapshots.json        saved snapshots, newest first (a snapshot just saved is always first)
//   history.json          change records, newest first, at most maxHistoryCount of them
//   custom-profiles.json  the user's profiles, most recently created first
//
// Nothing is cached: every operation reads or rewrites one whole file. The writes of the snapshots
// and of the history give back the whole list as a read right after them would give it, so a
// caller that keeps a copy need not read the file again. Reads are lenient (a
// missing or damaged file reads as empty) and never create anything. Every read-modify-write runs
// under the store's mutex and under an exclusive flock on "<folder>/.lock", so two processes (or
// two store objects) never lose each other's records; each file is replaced atomically, and the
// temporary files of writers killed before their rename are removed by the next writer. A file
// that does not decode is renamed "<name>.corrupt-<UTC time>" before it is written again, and the
// warning sink is told; a file that cannot be read at all, and anything that is no regular file
// or is larger than 64 MiB, reads as empty and fails the write instead, left as it is (except a
// history.json larger than that, which is set aside as a damaged one is).
//
// Nothing is written that could not be read back: a document whose pretty-printed form would be
// larger than the read limit is written without white space, and one still too large then is
// refused (std::filesystem::filesystem_error, file_too_large) with the old file left as it was.
//
// Safe to call from any thread. Validation errors are TweakSnapshotStoreError; file-system errors
// are std::filesystem::filesystem_error; encoding errors are the JSON library's.
class TweakSnapshotStore {
  public:
    using Baseline = std::map<std::string, TweakValue>;
    // Receives one English sentence for each damaged file set aside. It is called with the
    // store's lock held, so it must not call back into the store.
    using WarningSink = dovrel::WarningSink;

    // The largest document read, and so the largest written: far beyond what the capped history
    // or hand-made snapshots and profiles reach, and a larger file is not one of ours.
    static constexpr std::size_t kMaximumDocumentSize = 64 * 1024 * 1024;

    // What a process or a test may replace; every empty member takes the real thing.
    struct Options {
        WarningSink warn;                // standard error
        std::function<Timestamp()> now;  // the system clock
        std::function<Uuid()> makeUuid;  // Uuid::random
        std::size_t maximumDocumentSize = kMaximumDocumentSize;
    };

    static constexpr std::int64_t kMinimumHistoryCount = 10;
    // The history's and the baseline's files in the store's folder.
    static constexpr std::string_view kHistoryFileName = "history.json";
    static constexpr std::string_view kBaselineFileName = "baseline.json";

    // No folder: <Application Support>/Fennimor/Dovrel. A given folder is used exactly as given.
    // A history limit below kMinimumHistoryCount is raised to it. Creates nothing.
    explicit TweakSnapshotStore(std::optional<std::filesystem::path> baseDirectory = std::nullopt,
                                std::int64_t maxHistoryCount = 500);
    TweakSnapshotStore(std::optional<std::filesystem::path> baseDirectory,
                       std::int64_t maxHistoryCount, Options options);

    TweakSnapshotStore(const TweakSnapshotStore&) = delete;
    TweakSnapshotStore& operator=(const TweakSnapshotStore&) = delete;

    static std::filesystem::path defaultBaseDirectory();
    const std::filesystem::path& baseDirectory() const { return baseDirectory_; }

    // How many documents this store object has written so far. A copy of a document that a
    // caller took while this number stayed the same is still exact as far as this object knows;
    // the writes of other store objects (another process, the command-line tool) are not
    // counted, and a caller learns of those in another way.
    std::uint64_t revision() const { return revision_.load(); }

    // What tells one version of a document's file from another: a hash of its bytes. Inode,
    // size and modification time are not enough: a replaced file may get the inode its
    // predecessor freed, hold as many bytes, and carry the same coarse time. A missing file has a
    // stamp of its own; nothing when the file cannot be read (no permission, not a regular file,
    // beyond the size limit), so that a caller reads it again and meets the error itself.
    struct FileStamp {
        bool exists = false;
        std::size_t contentHash = 0;

        friend bool operator==(const FileStamp&, const FileStamp&) = default;
    };
    std::optional<FileStamp> snapshotsFileStamp() const;
    std::optional<FileStamp> historyFileStamp() const;

    // --- Baseline -------------------------------------------------------------------------------

    Baseline loadOriginalBaseline() const;
    // Adds the entries whose ids baseline.json does not hold yet and returns the whole stored
    // map. An id already stored keeps its stored value: the first original recorded by any
    // process wins, and a caller holding an older copy of the map cannot erase entries that
    // another process added meanwhile. Callers refresh their copy from the result.
    Baseline mergeOriginalBaseline(const Baseline& entries);
    // The same as mergeOriginalBaseline, under the name the engine knows.
    Baseline saveOriginalBaseline(const Baseline& entries) {
        return mergeOriginalBaseline(entries);
    }
    // Removing is explicit, never a side effect of saving a smaller map; returns what remains.
    Baseline removeOriginalBaselineEntries(const std::set<std::string>& tweakIds);

    // --- Snapshots ------------------------------------------------------------------------------

    // Newest createdAt first; snapshots of equal date keep their file order. A given `stamp` is
    // set to the stamp of the bytes decoded (nothing when the file could not be read).
    std::vector<TweakSnapshot> loadSnapshots(std::optional<FileStamp>* stamp = nullptr) const;
    // Replaces a stored snapshot of the same id and puts this one first, whatever its date.
    // Throws emptySnapshotName for a name of only white space (nothing is written). Returns the
    // stored snapshots as loadSnapshots() reads them now.
    std::vector<TweakSnapshot> saveSnapshot(const TweakSnapshot& snapshot);
    // Rewrites the file even when no snapshot has the id; returns what it wrote, as saveSnapshot.
    std::vector<TweakSnapshot> deleteSnapshot(const Uuid& id);

    // --- History --------------------------------------------------------------------------------

    // A given `stamp` is set as loadSnapshots sets it.
    std::vector<TweakChangeRecord> loadHistory(std::optional<FileStamp>* stamp = nullptr) const;
    // Puts the records (in the order they happened) on top of the file, the last one first, and
    // drops the oldest beyond the limit. Returns the stored history as loadHistory() reads it
    // now (dates to the whole second, as the file holds them). An empty list writes nothing and
    // returns what loadHistory() gives.
    std::vector<TweakChangeRecord> appendHistory(const std::vector<TweakChangeRecord>& records);
    // Returns the (empty) history it wrote.
    std::vector<TweakChangeRecord> clearHistory();
    // Whether a record can be added to history.json at all, asked before a change is made so
    // that no value is changed whose record has no place to go. A missing file passes, and so
    // does every regular file (one that is damaged or larger than the read limit is set aside
    // when the record is added); anything else throws std::filesystem::filesystem_error naming
    // the file: a folder (is_a_directory), a FIFO or device (PelmFileRefusal::notRegularFile),
    // a file that cannot be opened (the system's error), and a file that could not be replaced
    // (a folder where no new file can be made, an immutable or append-only file: the system's
    // error), or the folder's lock file when something else stands in its place
    // (pelm::PelmLockRefusal).
    void checkHistoryCanTakeRecords() const;

    // --- Custom profiles ------------------------------------------------------------------------

    // A given `problem` is set to why custom-profiles.json, though there, gave no profiles (it
    // does not decode, cannot be read, is no regular file or is beyond the size limit): one
    // English sentence naming the file, the cause and what becomes of the file; nothing when the
    // file is missing or was read.
    std::vector<TweakProfile> loadCustomProfiles(
        std::optional<std::string>* problem = nullptr) const;
    // The first profile in file order whose id, or else one of whose aliases, equals the trimmed
    // and lower-cased text (stored names compared lower-cased). A blank text reads no file. A
    // given `problem` is set as loadCustomProfiles sets it.
    std::optional<TweakProfile> customProfile(std::string_view idOrAlias,
                                              std::optional<std::string>* problem = nullptr) const;
    // Replaces the stored profile whose id equals this one's ignoring case, in its place, or puts
    // the new one first. Throws emptyProfileName or emptyProfileValues before touching anything.
    void saveCustomProfile(const TweakProfile& profile);
    // Removes every profile whose id equals `id` ignoring case.
    void deleteCustomProfile(std::string_view id);
    // Stores a new profile first in the file under an id nobody uses, choosing the id and saving
    // in one critical section: the profile's own id when it is free, otherwise `alternativeId()`
    // drawn again until one is free. Taken are the names in `reservedNames` and every stored
    // profile's id and aliases, all compared lower-cased. Returns the profile as stored.
    TweakProfile saveCustomProfileUnderFreeId(TweakProfile profile,
                                              const std::vector<std::string>& reservedNames,
                                              const std::function<std::string()>& alternativeId);

    // --- Export and import of single records ----------------------------------------------------

    // The export envelope around the record, stamped with the current time.
    std::string exportSnapshotData(const TweakSnapshot& snapshot) const;
    // Replaces `file` atomically; the store's own files are not involved.
    void exportSnapshot(const TweakSnapshot& snapshot, const std::filesystem::path& file) const;
    // An export envelope or a bare snapshot; stored under a new id with its name trimmed, first in
    // snapshots.json. Throws invalidSnapshotJSON or emptySnapshotName.
    TweakSnapshot importSnapshotData(std::string_view bytes);
    TweakSnapshot importSnapshot(const std::filesystem::path& file);

    // Whether an imported value that fits its tweak in the catalog may be kept: the checks a
    // change of that value would meet that the store cannot make itself.
    using ImportValueCheck =
        std::function<bool(const TweakValue& value, const TweakDescriptor& descriptor)>;

    std::string exportCustomProfileData(const TweakProfile& profile) const;
    void exportCustomProfile(const TweakProfile& profile, const std::filesystem::path& file) const;
    // An export envelope or a bare profile, cleaned against `validCatalog` (values of unknown or
    // guided tweaks, values that do not fit their tweak and values `accepts` refuses are
    // dropped), names filled from the other language, stored as a custom profile under a free id
    // derived from its own (built-in profile ids and aliases count as taken). A text anywhere in
    // the file (a value, a name, a description, a member name) with a NUL character or of more
    // than kMaximumDefaultsTextLength bytes refuses the file. Throws invalidProfileJSON,
    // emptyProfileName or emptyProfileValues; nothing is written then.
    TweakProfile importCustomProfileData(std::string_view bytes,
                                         const std::vector<TweakDescriptor>& validCatalog,
                                         const ImportValueCheck& accepts = {});
    TweakProfile importCustomProfile(const std::filesystem::path& file,
                                     const std::vector<TweakDescriptor>& validCatalog,
                                     const ImportValueCheck& accepts = {});

  private:
    std::filesystem::path fileURL(std::string_view name) const { return baseDirectory_ / name; }

    // Runs `body` holding the mutex and the folder's flock, after creating the folder.
    void withWriteLock(const std::function<void()>& body);
    void ensureBaseDirectoryLocked() const;

    // The lenient read: absent for a missing, unreadable or undecodable file. A given `stamp` is
    // set to the stamp of what was read (nothing when the file could not be read).
    std::optional<std::string> readBytesLocked(std::string_view name,
                                               std::optional<FileStamp>* stamp = nullptr) const;
    // The read of a read-modify-write: a file that does not decode is set aside (and reported)
    // first, so that the write that follows cannot wipe it; a read error is thrown.
    template <class Document, class Decode>
    Document readForUpdateLocked(std::string_view name, Decode decode);
    void setAsideDamagedFileLocked(std::string_view name, const std::string& reason);
    void writeDocumentLocked(std::string_view name, const nlohmann::json& document);
    // How every file the store writes, its own documents and exported ones, is replaced.
    static void replaceFileAtomically(const std::filesystem::path& file, const std::string& bytes);
    std::optional<FileStamp> fileStamp(std::string_view name) const;

    std::vector<TweakSnapshot> loadSnapshotsForUpdateLocked();
    std::vector<TweakChangeRecord> loadHistoryForUpdateLocked();

    std::filesystem::path baseDirectory_;
    std::int64_t maxHistoryCount_;
    Options options_;
    mutable std::mutex mutex_;
    std::atomic<std::uint64_t> revision_{0};
};

}  // namespace dovrel
