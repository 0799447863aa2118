#include "dovrel/core/store/TweakSnapshotStore.h"

#include "dovrel/core/models/DecodingError.h"
#include "dovrel/core/store/TweakSnapshotStoreError.h"
#include "dovrel/core/store/TweakStoreCoding.h"

#include "pelmkit/core/files/PelmApplicationSupport.h"
#include "pelmkit/core/files/PelmAtomicFile.h"
#include "pelmkit/core/files/PelmFileContents.h"
#include "pelmkit/core/files/PelmFileDescriptor.h"
#include "pelmkit/core/files/PelmFileLock.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <nlohmann/json.hpp>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <system_error>
#include <utility>

namespace dovrel {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kBaselineFile = TweakSnapshotStore::kBaselineFileName;
constexpr std::string_view kSnapshotsFile = "snapshots.json";
constexpr std::string_view kHistoryFile = TweakSnapshotStore::kHistoryFileName;
constexpr std::string_view kCustomProfilesFile = "custom-profiles.json";
constexpr std::string_view kLockFile = ".lock";
// The user's default permissions (0666 less the umask), for the documents and the lock file.
constexpr mode_t kDocumentPermissions = 0666;
constexpr auto kTemporaryNaming = pelm::PelmAtomicFile::TemporaryNaming::tmpAndEightHexDigits;
nlohmann::json requireArray(nlohmann::json document) {
    if (!document.is_array()) {
        throw DecodingError(DecodingError::Kind::typeMismatch, "Expected a JSON array.");
    }
    return document;
}

TweakSnapshotStore::Baseline decodeBaseline(const nlohmann::json& document) {
    if (!document.is_object()) {
        throw DecodingError(DecodingError::Kind::typeMismatch, "Expected a JSON object.");
    }
    TweakSnapshotStore::Baseline baseline;
    for (auto entry = document.begin(); entry != document.end(); ++entry) {
        baseline.emplace(entry.key(), entry.value().get<TweakValue>());
    }
    return baseline;
}

std::vector<TweakSnapshot> decodeSnapshots(const nlohmann::json& document) {
    std::vector<TweakSnapshot> snapshots;
    for (const nlohmann::json& element : requireArray(document)) {
        snapshots.push_back(TweakStoreCoding::decodeSnapshot(element));
    }
    return snapshots;
}

std::vector<TweakChangeRecord> decodeHistory(const nlohmann::json& document) {
    std::vector<TweakChangeRecord> history;
    for (const nlohmann::json& element : requireArray(document)) {
        history.push_back(TweakStoreCoding::decodeChangeRecord(element));
    }
    return history;
}

std::vector<TweakProfile> decodeProfiles(const nlohmann::json& document) {
    std::vector<TweakProfile> profiles;
    for (const nlohmann::json& element : requireArray(document)) {
        profiles.push_back(element.get<TweakProfile>());
    }
    return profiles;
}

template <class Record>
nlohmann::json encodeList(const std::vector<Record>& records) {
    nlohmann::json document = nlohmann::json::array();
    for (const Record& record : records) {
        document.push_back(record);
    }
    return document;
}

nlohmann::json encodeBaseline(const TweakSnapshotStore::Baseline& baseline) {
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [tweakId, value] : baseline) {
        document[tweakId] = value;
    }
    return document;
}

// Stable, so that snapshots of one date keep the order in which the file lists them.
void sortNewestFirst(std::vector<TweakSnapshot>& snapshots) {
    std::stable_sort(snapshots.begin(), snapshots.end(),
                     [](const TweakSnapshot& lhs, const TweakSnapshot& rhs) {
                         return lhs.createdAt > rhs.createdAt;
                     });
}

// A record as the file gives it back (its date to the whole second), so that what a write returns
// equals what a read of the written file returns. A record that would not read back fails the
// write instead of making the whole file read as empty.
TweakChangeRecord asStored(const TweakChangeRecord& record) {
    return TweakStoreCoding::decodeChangeRecord(nlohmann::json(record));
}

TweakSnapshot asStored(const TweakSnapshot& snapshot) {
    return TweakStoreCoding::decodeSnapshot(nlohmann::json(snapshot));
}

std::string caseFolded(std::string_view text) {
    return pelm::unicode::lowercased(text);
}

bool isBlank(std::string_view text) {
    return pelm::unicode::trimmed(text).empty();
}

void validateCustomProfile(const TweakProfile& profile) {
    if (isBlank(profile.nameEN) || isBlank(profile.nameTR)) {
        throw TweakSnapshotStoreError::emptyProfileName();
    }
    if (profile.values.empty()) {
        throw TweakSnapshotStoreError::emptyProfileValues();
    }
}

// "2025-03-01T09:30:00Z" becomes "20250301T093000Z": no colons, which some file systems and
// file managers refuse or show oddly.
std::string compactTimestamp(Timestamp now) {
    std::string text = iso8601Text(now);
    std::erase_if(text, [](char character) { return character == '-' || character == ':'; });
    return text;
}

template <class Document>
using DocumentDecoder = Document (*)(const nlohmann::json&);

// A document this large leaves, once decoded, hundreds of megabytes of its parse tree freed but
// still held by the allocator (the parse runs on whichever thread asked, in that thread's arena):
// they are given back to the system at once instead of staying resident for the rest of the run.
constexpr std::size_t kLargeDocument = 4 * 1024 * 1024;

void giveBackFreedMemory() {
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

// The document a file's bytes hold, or the empty document for a missing or empty file and for
// bytes that are no such document; `damaged` hears why those did not decode before the empty
// document is returned. Any other error travels.
template <class Document>
Document decodeOrEmpty(const std::optional<std::string>& bytes, DocumentDecoder<Document> decode,
                       const std::function<void(const std::exception&)>& damaged = {}) {
    if (!bytes || bytes->empty()) {
        return Document{};
    }
    Document document;
    try {
        document = decode(TweakStoreCoding::parse(*bytes));
    } catch (const std::exception& error) {
        if (!TweakStoreCoding::isDecodingFailure(error)) {
            throw;
        }
        if (damaged) {
            damaged(error);
        }
    }
    if (bytes->size() > kLargeDocument) {
        giveBackFreedMemory();
    }
    return document;
}

// The stamp of what a read of a file found: its bytes, or nothing for a missing file.
TweakSnapshotStore::FileStamp stampOf(const std::optional<std::string>& bytes) {
    if (!bytes) {
        return {};
    }
    return {.exists = true, .contentHash = std::hash<std::string_view>{}(*bytes)};
}

}  // namespace

TweakSnapshotStore::TweakSnapshotStore(std::optional<fs::path> baseDirectory,
                                       std::int64_t maxHistoryCount)
    : TweakSnapshotStore(std::move(baseDirectory), maxHistoryCount, Options{}) {}

TweakSnapshotStore::TweakSnapshotStore(std::optional<fs::path> baseDirectory,
                                       std::int64_t maxHistoryCount, Options options)
    : baseDirectory_(baseDirectory ? std::move(*baseDirectory) : defaultBaseDirectory()),
      maxHistoryCount_(std::max(maxHistoryCount, kMinimumHistoryCount)),
      options_(std::move(options)) {
    if (!options_.warn) {
        options_.warn = standardErrorWarningSink("warning: ");
    }
    if (!options_.now) {
        options_.now = [] { return std::chrono::system_clock::now(); };
    }
    if (!options_.makeUuid) {
        options_.makeUuid = [] { return Uuid::random(); };
    }
}

fs::path TweakSnapshotStore::defaultBaseDirectory() {
    return pelm::fennimorDirectory() / "Dovrel";
}

// --- Locking and file access -----------------------------------------------------------------

void TweakSnapshotStore::ensureBaseDirectoryLocked() const {
    std::error_code error;
    pelm::createDirectoriesKeepingFennimorPrivate(baseDirectory_, error);
    if (error) {
        throw fs::filesystem_error("Could not create the data folder", baseDirectory_, error);
    }
    // create_directories reports success for an existing file of that name.
    if (!fs::is_directory(baseDirectory_)) {
        throw fs::filesystem_error("Could not create the data folder", baseDirectory_,
                                   std::make_error_code(std::errc::not_a_directory));
    }
}

void TweakSnapshotStore::withWriteLock(const std::function<void()>& body) {
    std::lock_guard guard(mutex_);
    ensureBaseDirectoryLocked();
    // The mutex orders this object's threads; the flock orders every other store object, in this
    // process or another, working on the same folder.
    const pelm::PelmFileLock folderLock(fileURL(kLockFile), kDocumentPermissions);
    body();
}

std::optional<std::string> TweakSnapshotStore::readBytesLocked(
    std::string_view name, std::optional<FileStamp>* stamp) const {
    std::optional<std::string> bytes;
    try {
        bytes = pelm::readRegularFileContents(fileURL(name), options_.maximumDocumentSize);
    } catch (const fs::filesystem_error&) {
        if (stamp != nullptr) {
            stamp->reset();
        }
        return std::nullopt;
    }
    if (stamp != nullptr) {
        *stamp = stampOf(bytes);
    }
    return bytes;
}

std::optional<TweakSnapshotStore::FileStamp> TweakSnapshotStore::fileStamp(
    std::string_view name) const {
    std::optional<std::string> bytes;
    try {
        bytes = pelm::readRegularFileContents(fileURL(name), options_.maximumDocumentSize);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // Reading the bytes again costs milliseconds where decoding them costs seconds.
    return stampOf(bytes);
}

std::optional<TweakSnapshotStore::FileStamp> TweakSnapshotStore::snapshotsFileStamp() const {
    return fileStamp(kSnapshotsFile);
}

std::optional<TweakSnapshotStore::FileStamp> TweakSnapshotStore::historyFileStamp() const {
    return fileStamp(kHistoryFile);
}

template <class Document, class Decode>
Document TweakSnapshotStore::readForUpdateLocked(std::string_view name, Decode decode) {
    // A file that cannot be read at all (no permission, an I/O error) fails the write with that
    // error: its content may be perfectly good, so it is neither replaced nor set aside. So does
    // something that is no document of ours (a FIFO, a device, a file beyond the size limit): it
    // is left for its owner to look at.
    // A file without a single byte holds nothing that could be lost: it is not set aside.
    return decodeOrEmpty<Document>(
        pelm::readRegularFileContents(fileURL(name), options_.maximumDocumentSize), decode,
        [&](const std::exception& error) {
            setAsideDamagedFileLocked(name, TweakStoreCoding::describeDecodingFailure(error));
        });
}

void TweakSnapshotStore::setAsideDamagedFileLocked(std::string_view name,
                                                   const std::string& reason) {
    const std::string keptName = std::string(name) + ".corrupt-" + compactTimestamp(options_.now());
    const fs::path kept = pelm::PelmAtomicFile::setAside(fileURL(name), keptName,
                                                         pelm::PelmAtomicFile::AsideMode::move)
                              .keptAs;
    options_.warn("Dovrel could not read " + std::string(name) + " (" + reason +
                  "). It was kept as " + kept.filename().string() + " in " +
                  baseDirectory_.string() + " and a new file was started.");
}

void TweakSnapshotStore::writeDocumentLocked(std::string_view name,
                                             const nlohmann::json& document) {
    // A file larger than the read limit would read as empty from then on, and every later write
    // of it would fail: a large document goes without its white space, and one too large even
    // then is not written at all.
    std::string bytes = TweakStoreCoding::encode(document);
    if (bytes.size() > options_.maximumDocumentSize) {
        bytes = TweakStoreCoding::encodeCompact(document);
    }
    if (bytes.size() > options_.maximumDocumentSize) {
        throw fs::filesystem_error(
            "Dovrel will not write " + std::string(name) + ": at " + std::to_string(bytes.size()) +
                " bytes it would be larger than the " +
                std::to_string(options_.maximumDocumentSize) + " bytes it can read back",
            fileURL(name), std::make_error_code(std::errc::file_too_large));
    }
    // Every writer of the store's documents holds the folder's lock, so a temporary file of this
    // document that exists now belongs to a writer that was killed before its rename.
    pelm::PelmAtomicFile::removeLeftoverTemporaries(fileURL(name), kTemporaryNaming);
    replaceFileAtomically(fileURL(name), bytes);
    ++revision_;
}

void TweakSnapshotStore::replaceFileAtomically(const fs::path& file, const std::string& bytes) {
    pelm::PelmAtomicFile::replace(
        file, bytes, {.naming = kTemporaryNaming, .permissions = kDocumentPermissions});
}

// --- Baseline --------------------------------------------------------------------------------

TweakSnapshotStore::Baseline TweakSnapshotStore::loadOriginalBaseline() const {
    std::lock_guard guard(mutex_);
    return decodeOrEmpty<Baseline>(readBytesLocked(kBaselineFile), decodeBaseline);
}

TweakSnapshotStore::Baseline TweakSnapshotStore::mergeOriginalBaseline(const Baseline& entries) {
    Baseline merged;
    withWriteLock([&] {
        merged = readForUpdateLocked<Baseline>(kBaselineFile, decodeBaseline);
        for (const auto& [tweakId, value] : entries) {
            merged.emplace(tweakId, value);  // never replaces a stored original
        }
        writeDocumentLocked(kBaselineFile, encodeBaseline(merged));
    });
    return merged;
}

TweakSnapshotStore::Baseline TweakSnapshotStore::removeOriginalBaselineEntries(
    const std::set<std::string>& tweakIds) {
    Baseline remaining;
    withWriteLock([&] {
        remaining = readForUpdateLocked<Baseline>(kBaselineFile, decodeBaseline);
        for (const std::string& tweakId : tweakIds) {
            remaining.erase(tweakId);
        }
        writeDocumentLocked(kBaselineFile, encodeBaseline(remaining));
    });
    return remaining;
}

// --- Snapshots -------------------------------------------------------------------------------

std::vector<TweakSnapshot> TweakSnapshotStore::loadSnapshots(
    std::optional<FileStamp>* stamp) const {
    std::vector<TweakSnapshot> snapshots;
    {
        std::lock_guard guard(mutex_);
        snapshots = decodeOrEmpty<std::vector<TweakSnapshot>>(
            readBytesLocked(kSnapshotsFile, stamp), decodeSnapshots);
    }
    sortNewestFirst(snapshots);
    return snapshots;
}

std::vector<TweakSnapshot> TweakSnapshotStore::loadSnapshotsForUpdateLocked() {
    auto snapshots =
        readForUpdateLocked<std::vector<TweakSnapshot>>(kSnapshotsFile, decodeSnapshots);
    sortNewestFirst(snapshots);
    return snapshots;
}

std::vector<TweakSnapshot> TweakSnapshotStore::saveSnapshot(const TweakSnapshot& snapshot) {
    if (isBlank(snapshot.name)) {
        throw TweakSnapshotStoreError::emptySnapshotName();
    }
    std::vector<TweakSnapshot> snapshots;
    withWriteLock([&] {
        snapshots = loadSnapshotsForUpdateLocked();
        std::erase_if(snapshots,
                      [&](const TweakSnapshot& stored) { return stored.id == snapshot.id; });
        snapshots.insert(snapshots.begin(), asStored(snapshot));
        writeDocumentLocked(kSnapshotsFile, encodeList(snapshots));
    });
    // The file keeps the new snapshot first; a read puts it in date order.
    sortNewestFirst(snapshots);
    return snapshots;
}

std::vector<TweakSnapshot> TweakSnapshotStore::deleteSnapshot(const Uuid& id) {
    std::vector<TweakSnapshot> snapshots;
    withWriteLock([&] {
        snapshots = loadSnapshotsForUpdateLocked();
        std::erase_if(snapshots, [&](const TweakSnapshot& stored) { return stored.id == id; });
        writeDocumentLocked(kSnapshotsFile, encodeList(snapshots));
    });
    return snapshots;
}

// --- History ---------------------------------------------------------------------------------

std::vector<TweakChangeRecord> TweakSnapshotStore::loadHistory(
    std::optional<FileStamp>* stamp) const {
    std::lock_guard guard(mutex_);
    return decodeOrEmpty<std::vector<TweakChangeRecord>>(readBytesLocked(kHistoryFile, stamp),
                                                         decodeHistory);
}

// A history.json beyond the read limit cannot be one Dovrel wrote (the history is capped far
// below it): it is kept aside as a damaged one is, and a new history begins.
std::vector<TweakChangeRecord> TweakSnapshotStore::loadHistoryForUpdateLocked() {
    try {
        return readForUpdateLocked<std::vector<TweakChangeRecord>>(kHistoryFile, decodeHistory);
    } catch (const fs::filesystem_error& error) {
        if (error.code() != pelm::PelmFileRefusal::tooLarge) {
            throw;
        }
    }
    setAsideDamagedFileLocked(kHistoryFile, "it is larger than the " +
                                                std::to_string(options_.maximumDocumentSize) +
                                                " bytes Dovrel reads");
    return {};
}

void TweakSnapshotStore::checkHistoryCanTakeRecords() const {
    // Every record is added holding the folder's lock.
    pelm::PelmFileLock::checkUsable(fileURL(kLockFile));
    const fs::path file = fileURL(kHistoryFile);
    // Opened as the read of an append opens it: without waiting for a writer of a FIFO.
    const int opened = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    const int openError = errno;
    const pelm::PelmFileDescriptor descriptor(opened);
    if (!descriptor.isOpen()) {
        if (openError == ENOENT) {
            pelm::PelmAtomicFile::checkReplaceable(file, kTemporaryNaming);
            return;
        }
        throw fs::filesystem_error("Could not open file", file,
                                   std::error_code(openError, std::generic_category()));
    }
    struct stat status {};
    if (::fstat(descriptor.get(), &status) != 0) {
        throw fs::filesystem_error("Could not read file", file,
                                   std::error_code(errno, std::generic_category()));
    }
    if (S_ISDIR(status.st_mode)) {
        throw fs::filesystem_error("Could not read file", file,
                                   std::make_error_code(std::errc::is_a_directory));
    }
    if (!S_ISREG(status.st_mode)) {
        throw fs::filesystem_error("Could not read file", file,
                                   make_error_code(pelm::PelmFileRefusal::notRegularFile));
    }
    // Readable is not enough: a record is added by writing a new file beside it and renaming it
    // over the old one, which a read-only or immutable folder, or an immutable file, refuses.
    pelm::PelmAtomicFile::checkReplaceable(file, kTemporaryNaming);
}

std::vector<TweakChangeRecord> TweakSnapshotStore::appendHistory(
    const std::vector<TweakChangeRecord>& records) {
    if (records.empty()) {
        return loadHistory();
    }
    std::vector<TweakChangeRecord> history;
    withWriteLock([&] {
        std::vector<TweakChangeRecord> stored = loadHistoryForUpdateLocked();
        history.reserve(records.size() + stored.size());
        for (auto record = records.rbegin(); record != records.rend(); ++record) {
            history.push_back(asStored(*record));
        }
        history.insert(history.end(), std::make_move_iterator(stored.begin()),
                       std::make_move_iterator(stored.end()));
        if (history.size() > static_cast<std::size_t>(maxHistoryCount_)) {
            history.resize(static_cast<std::size_t>(maxHistoryCount_));
            // The list given back is kept by its callers: without this it would keep room for
            // every record the file held, however far past the limit it had grown.
            history.shrink_to_fit();
        }
        writeDocumentLocked(kHistoryFile, encodeList(history));
    });
    return history;
}

std::vector<TweakChangeRecord> TweakSnapshotStore::clearHistory() {
    withWriteLock([&] {
        // Read only so that a damaged file is kept aside rather than silently replaced.
        (void)loadHistoryForUpdateLocked();
        writeDocumentLocked(kHistoryFile, encodeList(std::vector<TweakChangeRecord>{}));
    });
    return {};
}

// --- Custom profiles -------------------------------------------------------------------------

std::vector<TweakProfile> TweakSnapshotStore::loadCustomProfiles(
    std::optional<std::string>* problem) const {
    if (problem != nullptr) {
        problem->reset();
    }
    const fs::path file = fileURL(kCustomProfilesFile);
    // Read as empty, the file would leave a user with no custom profile and no word of why:
    // "Unknown mode/profile" for a profile that is there.
    const auto tell = [&](std::string cause, const std::string& fate) {
        if (problem == nullptr) {
            return;
        }
        if (cause.ends_with('.')) {
            cause.pop_back();
        }
        *problem = "Dovrel could not read " + file.string() + " (" + cause +
                   "), so no custom profile is available. " + fate;
    };
    std::lock_guard guard(mutex_);
    std::optional<std::string> bytes;
    try {
        bytes = pelm::readRegularFileContents(file, options_.maximumDocumentSize);
    } catch (const fs::filesystem_error& error) {
        tell(error.code().message(),
             "The file is left as it is, and the custom profiles cannot be changed until it is "
             "mended or removed.");
        return {};
    }
    return decodeOrEmpty<std::vector<TweakProfile>>(
        bytes, decodeProfiles, [&](const std::exception& error) {
            tell(TweakStoreCoding::describeDecodingFailure(error),
                 "The file is left as it is until the custom profiles next change, which keeps "
                 "it under another name and starts a new file.");
        });
}

std::optional<TweakProfile> TweakSnapshotStore::customProfile(
    std::string_view idOrAlias, std::optional<std::string>* problem) const {
    if (problem != nullptr) {
        problem->reset();
    }
    const std::string query = caseFolded(pelm::unicode::trimmed(idOrAlias));
    if (query.empty()) {
        return std::nullopt;
    }
    for (const TweakProfile& profile : loadCustomProfiles(problem)) {
        if (caseFolded(profile.id) == query) {
            return profile;
        }
        for (const std::string& alias : profile.aliases) {
            if (caseFolded(alias) == query) {
                return profile;
            }
        }
    }
    return std::nullopt;
}

void TweakSnapshotStore::saveCustomProfile(const TweakProfile& profile) {
    validateCustomProfile(profile);
    withWriteLock([&] {
        auto profiles =
            readForUpdateLocked<std::vector<TweakProfile>>(kCustomProfilesFile, decodeProfiles);
        const std::string id = caseFolded(profile.id);
        const auto stored =
            std::find_if(profiles.begin(), profiles.end(),
                         [&](const TweakProfile& p) { return caseFolded(p.id) == id; });
        if (stored != profiles.end()) {
            *stored = profile;
        } else {
            profiles.insert(profiles.begin(), profile);
        }
        writeDocumentLocked(kCustomProfilesFile, encodeList(profiles));
    });
}

void TweakSnapshotStore::deleteCustomProfile(std::string_view id) {
    const std::string folded = caseFolded(id);
    withWriteLock([&] {
        auto profiles =
            readForUpdateLocked<std::vector<TweakProfile>>(kCustomProfilesFile, decodeProfiles);
        std::erase_if(profiles, [&](const TweakProfile& p) { return caseFolded(p.id) == folded; });
        writeDocumentLocked(kCustomProfilesFile, encodeList(profiles));
    });
}

TweakProfile TweakSnapshotStore::saveCustomProfileUnderFreeId(
    TweakProfile profile, const std::vector<std::string>& reservedNames,
    const std::function<std::string()>& alternativeId) {
    validateCustomProfile(profile);
    withWriteLock([&] {
        auto profiles =
            readForUpdateLocked<std::vector<TweakProfile>>(kCustomProfilesFile, decodeProfiles);
        std::set<std::string> taken;
        for (const std::string& name : reservedNames) {
            taken.insert(caseFolded(name));
        }
        // A stored alias counts too: the new profile goes first in the file, so an id equal to an
        // older profile's alias would silently take that alias over in every look-up.
        for (const TweakProfile& stored : profiles) {
            taken.insert(caseFolded(stored.id));
            for (const std::string& alias : stored.aliases) {
                taken.insert(caseFolded(alias));
            }
        }
        // The alternatives are random; the bound only keeps a broken generator from hanging the
        // caller.
        constexpr int kMaximumDraws = 100000;
        int draws = 0;
        while (taken.contains(caseFolded(profile.id))) {
            if (++draws > kMaximumDraws) {
                throw std::runtime_error("No free custom profile id was found.");
            }
            profile.id = alternativeId();
        }
        profiles.insert(profiles.begin(), profile);
        writeDocumentLocked(kCustomProfilesFile, encodeList(profiles));
    });
    return profile;
}

}  // namespace dovrel
