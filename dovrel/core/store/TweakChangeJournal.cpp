#include "dovrel/core/store/TweakChangeJournal.h"

#include "dovrel/core/store/TweakStoreCoding.h"
#include "pelmkit/core/files/PelmApplicationSupport.h"
#include "pelmkit/core/files/PelmAtomicFile.h"
#include "pelmkit/core/files/PelmFileContents.h"
#include "pelmkit/core/files/PelmFileDescriptor.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <map>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace dovrel {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kExtension = ".journal";
// A journal being made, locked and not yet named (see openLocked).
constexpr std::string_view kNewExtension = ".new";
// A journal made under a name that another process was just removing gets a new name; more
// tries than that mean something else is wrong.
constexpr int kJournalCreationAttempts = 5;

// A name that no other journal in `folder` has.
fs::path newJournalFile(const fs::path& folder) {
    return folder / (Uuid::random().toString() + std::string(kExtension));
}

std::int64_t millisecondsSinceEpoch(Timestamp moment) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(moment.time_since_epoch()).count();
}

std::string beginLine(const TweakChangeJournal::Entry& entry) {
    nlohmann::json change = nlohmann::json::object();
    change["record"] = entry.record;
    change["startedAtMilliseconds"] = millisecondsSinceEpoch(entry.startedAt);
    return nlohmann::json{{"begin", change}}.dump() + "\n";
}

std::string endLine(const Uuid& recordId) {
    return nlohmann::json{{"end", recordId.toString()}}.dump() + "\n";
}

std::string inPlaceLine(const Uuid& recordId) {
    return nlohmann::json{{"inPlace", recordId.toString()}}.dump() + "\n";
}

std::filesystem::filesystem_error systemError(const char* what, const fs::path& path) {
    return fs::filesystem_error(what, path, std::error_code(errno, std::generic_category()));
}

// What an ended journal holds: the changes it began and did not end, in the order they began, and
// whether it also held garbage (a line, or the file, larger than any journal writes).
struct JournalContents {
    std::vector<TweakChangeJournal::Entry> unfinished;
    bool garbage = false;
};

std::optional<TweakChangeJournal::Entry> decodeBegin(const nlohmann::json& object) {
    const auto begun = object.find("begin");
    if (begun == object.end()) {
        return std::nullopt;
    }
    TweakChangeJournal::Entry entry;
    entry.record = TweakStoreCoding::decodeChangeRecord(begun->at("record"));
    entry.startedAt = Timestamp(std::chrono::milliseconds(
        TweakStoreCoding::requireInteger(*begun, "startedAtMilliseconds")));
    return entry;
}

// Lines that do not decode are passed over: the last one may be cut short where its writer ended,
// and then its change had not begun. `bytes` longer than kMaximumJournalSize were cut there by the
// read; only their whole lines count.
JournalContents readJournalContents(std::string_view bytes) {
    JournalContents contents;
    if (bytes.size() > TweakChangeJournal::kMaximumJournalSize) {
        contents.garbage = true;
        bytes = bytes.substr(0, TweakChangeJournal::kMaximumJournalSize);
        const auto lastNewline = bytes.rfind('\n');
        bytes = bytes.substr(0, lastNewline == std::string_view::npos ? 0 : lastNewline + 1);
    }
    std::map<Uuid, TweakChangeJournal::Entry> begun;
    std::vector<Uuid> order;
    while (!bytes.empty()) {
        const auto newline = bytes.find('\n');
        const std::string_view line = bytes.substr(0, newline);
        bytes.remove_prefix(newline == std::string_view::npos ? bytes.size() : newline + 1);
        if (line.size() > TweakChangeJournal::kMaximumEntrySize) {
            contents.garbage = true;
            continue;
        }
        try {
            const nlohmann::json object = TweakStoreCoding::parse(line);
            if (const auto ended = object.find("end"); ended != object.end()) {
                if (const auto id = Uuid::fromString(ended->get<std::string>())) {
                    begun.erase(*id);
                }
            } else if (const auto inPlace = object.find("inPlace"); inPlace != object.end()) {
                if (const auto id = Uuid::fromString(inPlace->get<std::string>())) {
                    if (const auto found = begun.find(*id); found != begun.end()) {
                        found->second.valueInPlace = true;
                    }
                }
            } else if (auto entry = decodeBegin(object)) {
                order.push_back(entry->record.id);
                begun.insert_or_assign(entry->record.id, std::move(*entry));
            }
        } catch (const std::exception&) {
        }
    }
    for (const Uuid& id : order) {
        if (const auto found = begun.find(id); found != begun.end()) {
            contents.unfinished.push_back(std::move(found->second));
            begun.erase(found);
        }
    }
    return contents;
}

// The changes a journal open at `descriptor` began and did not end; none when it cannot be read.
std::vector<TweakChangeJournal::Entry> unfinishedChanges(int descriptor) {
    const std::optional<std::string> bytes =
        pelm::readRemainingBytes(descriptor, TweakChangeJournal::kMaximumJournalSize);
    return bytes ? readJournalContents(*bytes).unfinished
                 : std::vector<TweakChangeJournal::Entry>{};
}

std::string beginLines(const std::vector<TweakChangeJournal::Entry>& entries) {
    std::string text;
    for (const TweakChangeJournal::Entry& entry : entries) {
        text += beginLine(entry);
        if (entry.valueInPlace) {
            text += inPlaceLine(entry.record.id);
        }
    }
    return text;
}

// A tweak's lock file: its id, with every byte that is not a letter, digit, "-", "_" or an inner
// "." written as "%XX", so that no id can name another file or folder.
std::string tweakLockFileName(const std::string& tweakId) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string name;
    for (std::size_t index = 0; index < tweakId.size(); ++index) {
        const auto byte = static_cast<unsigned char>(tweakId[index]);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' ||
                           (byte == '.' && index > 0);
        if (plain) {
            name += static_cast<char>(byte);
        } else {
            name += '%';
            name += kHex[byte >> 4];
            name += kHex[byte & 0xF];
        }
    }
    return name + ".lock";
}

// The journal of an ended process, locked without waiting; -1 while its owner still holds it, or
// when another process settling the same journal removed it a moment ago.
int lockEndedJournal(const fs::path& file) {
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (descriptor < 0) {
        return -1;
    }
    struct stat opened {};
    struct stat named {};
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0 || ::fstat(descriptor, &opened) != 0 ||
        !S_ISREG(opened.st_mode) || ::stat(file.c_str(), &named) != 0 ||
        opened.st_ino != named.st_ino || opened.st_dev != named.st_dev) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

bool hasJournalExtension(const fs::path& file) {
    return file.extension() == kExtension;
}

// "<name>.journal.new"
bool isNewJournal(const fs::path& file) {
    return file.extension() == kNewExtension && hasJournalExtension(file.stem());
}

// Replaces what an ended journal holds by the changes still to settle; holding its lock.
void rewriteEndedJournal(int descriptor, const std::vector<TweakChangeJournal::Entry>& left) {
    if (::ftruncate(descriptor, 0) == 0 && ::lseek(descriptor, 0, SEEK_SET) == 0) {
        pelm::writeAllBytes(descriptor, beginLines(left));
    }
}

}  // namespace

TweakChangeJournal::TweakChangeJournal(fs::path folder, WarningSink warn)
    : folder_(std::move(folder)),
      file_(newJournalFile(folder_)),
      warn_(warn ? std::move(warn) : standardErrorWarningSink("warning: ")) {}

TweakChangeJournal::~TweakChangeJournal() {
    std::lock_guard lock(mutex_);
    if (descriptor_ < 0) {
        return;
    }
    // Removed while still locked, so that nobody settles a journal that is only being put away.
    // Changes whose records could not be stored stay, for the next engine to settle once this
    // one has let go of the lock.
    if (underWay_.empty()) {
        std::error_code error;
        fs::remove(file_, error);
    }
    ::close(descriptor_);
}

void TweakChangeJournal::open() {
    std::lock_guard lock(mutex_);
    openLocked();
}

void TweakChangeJournal::openLocked() {
    if (descriptor_ >= 0) {
        return;
    }
    std::error_code error;
    pelm::createDirectoriesKeepingFennimorPrivate(folder_, error);
    if (error) {
        throw fs::filesystem_error("Could not create the folder of changes under way", folder_,
                                   error);
    }
    // Made and locked under a name no settling reads as a journal, then named one: under its own
    // name before it is locked, another process settling ended journals could lock it first (and
    // this one could not), or take it for an ended, empty journal and remove it. A process killed
    // before the rename leaves the new file behind, which settling removes once no process holds
    // it; in the moment between its creation and its lock, such a settler may take this one for
    // a leftover, and then it is made again under another name.
    for (int attempt = 1;; ++attempt) {
        const fs::path unlocked = newJournalFile(folder_).string() + std::string(kNewExtension);
        const int descriptor =
            ::open(unlocked.c_str(),
                   O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (descriptor < 0) {
            throw systemError("Could not create the journal of changes", unlocked);
        }
        const auto giveUp = [&](const char* what, const fs::path& path) {
            const auto failure = systemError(what, path);
            ::close(descriptor);
            std::error_code ignored;
            fs::remove(unlocked, ignored);
            return failure;
        };
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK && attempt < kJournalCreationAttempts) {
                ::close(descriptor);  // a settler holds it and removes it
                continue;
            }
            throw giveUp("Could not lock file", unlocked);
        }
        if (::rename(unlocked.c_str(), file_.c_str()) != 0) {
            if (errno == ENOENT && attempt < kJournalCreationAttempts) {
                ::close(descriptor);  // a settler removed it before it was locked
                continue;
            }
            throw giveUp("Could not create the journal of changes", file_);
        }
        descriptor_ = descriptor;
        return;
    }
}

TweakChangeJournal::TweakHold TweakChangeJournal::holdTweaks(
    const std::vector<std::string>& tweakIds, const WaitNotice& notice) {
    open();
    const std::set<std::string> ordered(tweakIds.begin(), tweakIds.end());
    TweakHold hold;
    for (const std::string& tweakId : ordered) {
        // A link in a lock's place is refused, not followed: as root, following it would create
        // an empty file wherever it points.
        const pelm::PelmFileLock::PatientWait wait{kWaitNoticeDelay, [&notice, &tweakId] {
                                                       if (notice) {
                                                           notice(tweakId);
                                                       }
                                                   }};
        hold.locks_.emplace(tweakId, std::make_unique<pelm::PelmFileLock>(
                                         folder_ / tweakLockFileName(tweakId), 0600, wait));
    }
    return hold;
}

void TweakChangeJournal::begin(const Entry& entry) {
    std::lock_guard lock(mutex_);
    openLocked();
    // On the disk before the value is: a power cut right after the write must not find the value
    // changed and nothing that says so.
    if (!pelm::writeAllBytes(descriptor_, beginLine(entry)) || ::fdatasync(descriptor_) != 0) {
        throw systemError("Could not write the journal of changes", file_);
    }
    underWay_.insert(entry.record.id);
}

void TweakChangeJournal::end(const Uuid& recordId) noexcept {
    std::lock_guard lock(mutex_);
    if (descriptor_ < 0 || underWay_.erase(recordId) == 0) {
        return;
    }
    if (underWay_.empty()) {
        // Nothing under way: the whole journal is done, and an empty file says so best.
        if (::ftruncate(descriptor_, 0) == 0) {
            return;
        }
    }
    pelm::writeAllBytes(descriptor_, endLine(recordId));
}

void TweakChangeJournal::noteValueInPlace(const Uuid& recordId) noexcept {
    std::lock_guard lock(mutex_);
    if (descriptor_ < 0 || !underWay_.contains(recordId)) {
        return;
    }
    if (pelm::writeAllBytes(descriptor_, inPlaceLine(recordId))) {
        ::fdatasync(descriptor_);
    }
}

TweakChangeJournal::FolderListing TweakChangeJournal::listFolder() const {
    FolderListing listing;
    std::error_code error;
    for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        if (hasJournalExtension(it->path()) && it->path() != file_) {
            listing.otherJournals.push_back(it->path());
        } else if (isNewJournal(it->path())) {
            listing.unnamedJournals.push_back(it->path());
        }
    }
    return listing;
}

std::vector<TweakChangeJournal::Entry> TweakChangeJournal::recordsWaitingInEndedJournals() const {
    std::vector<Entry> waiting;
    for (const fs::path& file : listFolder().otherJournals) {
        const int descriptor = lockEndedJournal(file);
        if (descriptor < 0) {
            continue;
        }
        const pelm::PelmFileDescriptor held(descriptor);
        for (Entry& entry : unfinishedChanges(descriptor)) {
            if (entry.valueInPlace) {
                waiting.push_back(std::move(entry));
            }
        }
    }
    return waiting;
}

std::vector<TweakChangeJournal::Entry> TweakChangeJournal::changesLeftByRunningProcesses(
    const std::set<std::string>& tweakIds) const {
    std::vector<Entry> left;
    if (tweakIds.empty()) {
        return left;
    }
    for (const fs::path& file : listFolder().otherJournals) {
        const pelm::PelmFileDescriptor descriptor(
            ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        struct stat opened {};
        if (!descriptor.isOpen() || ::fstat(descriptor.get(), &opened) != 0 ||
            !S_ISREG(opened.st_mode)) {
            continue;
        }
        // A lock that can be taken belongs to nobody: an ended journal, which settling deals
        // with. Taken shared and let go at once, so that it stands in no settler's way for long.
        if (::flock(descriptor.get(), LOCK_SH | LOCK_NB) == 0) {
            ::flock(descriptor.get(), LOCK_UN);
            continue;
        }
        for (Entry& entry : unfinishedChanges(descriptor.get())) {
            if (tweakIds.contains(entry.record.tweakId)) {
                left.push_back(std::move(entry));
            }
        }
    }
    return left;
}

std::vector<TweakChangeJournal::Entry> TweakChangeJournal::settleInterrupted(
    const Settle& settle) const {
    const FolderListing listing = listFolder();
    for (const fs::path& file : listing.unnamedJournals) {
        // Held by no process: its maker was killed before it named it a journal, so it holds
        // no change (nothing is written to a journal before it has its name).
        const int descriptor = lockEndedJournal(file);
        if (descriptor >= 0) {
            const pelm::PelmFileDescriptor held(descriptor);
            ::unlink(file.c_str());
        }
    }
    std::vector<Entry> waiting;
    for (const fs::path& file : listing.otherJournals) {
        const int descriptor = lockEndedJournal(file);
        if (descriptor < 0) {
            continue;
        }
        const pelm::PelmFileDescriptor held(descriptor);
        for (Entry& entry : settleEndedJournal(file, descriptor, settle)) {
            waiting.push_back(std::move(entry));
        }
    }
    return waiting;
}

std::vector<TweakChangeJournal::Entry> TweakChangeJournal::settleEndedJournal(
    const fs::path& file, int descriptor, const Settle& settle) const {
    const std::optional<std::string> bytes =
        pelm::readRemainingBytes(descriptor, kMaximumJournalSize);
    if (!bytes) {
        return {};  // unreadable now; left for a later look
    }
    JournalContents contents = readJournalContents(*bytes);
    std::vector<Entry> left;
    for (Entry& entry : contents.unfinished) {
        const Settlement settlement = settle(entry);
        if (settlement == Settlement::recordWaiting) {
            entry.valueInPlace = true;
        }
        if (settlement != Settlement::done) {
            left.push_back(std::move(entry));
        }
    }
    std::vector<Entry> waiting;
    std::copy_if(left.begin(), left.end(), std::back_inserter(waiting),
                 [](const Entry& entry) { return entry.valueInPlace; });
    std::error_code error;
    if (!contents.garbage) {
        if (left.empty()) {
            fs::remove(file, error);
        } else {
            rewriteEndedJournal(descriptor, left);
        }
        return waiting;
    }
    // What is beyond any journal's size may still hold something a person wants to see: the file
    // keeps it under another name, which no settling reads again. The changes still to settle go
    // on in a journal of their own, complete before it takes a journal's name.
    const fs::path keptAs =
        pelm::PelmAtomicFile::setAside(file, file.filename().string() + ".garbage",
                                       pelm::PelmAtomicFile::AsideMode::move)
            .keptAs;
    if (!left.empty()) {
        pelm::PelmAtomicFile::replace(newJournalFile(folder_), beginLines(left), {});
    }
    warn_("A journal of changes under way in " + folder_.string() +
          " held more than any journal does; what could be read of it was settled, and the file "
          "was kept as " +
          keptAs.filename().string() + ".");
    return waiting;
}

}  // namespace dovrel
