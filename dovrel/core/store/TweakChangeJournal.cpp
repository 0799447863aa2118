#include "dovrel/core/store/TweakChangeJournal.h"

#include "dovrel/core/store/TweakStoreCoding.h"
#include "pelmkit/core/files/PelmApplicationSupport.h"
#include "pelmkit/core/files/PelmFileContents.h"
#include "pelmkit/core/files/PelmFileDescriptor.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

namespace dovrel {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kExtension = ".journal";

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

std::filesystem::filesystem_error systemError(const char* what, const fs::path& path) {
    return fs::filesystem_error(what, path, std::error_code(errno, std::generic_category()));
}

// The changes a journal began and did not end, in the order they began. Lines that do not decode
// are passed over: the last one may be cut short where its writer ended, and then its change had
// not begun.
std::vector<TweakChangeJournal::Entry> unfinishedChanges(const std::string& text) {
    std::map<Uuid, TweakChangeJournal::Entry> begun;
    std::vector<Uuid> order;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        try {
            const nlohmann::json object = TweakStoreCoding::parse(line);
            if (const auto ended = object.find("end"); ended != object.end()) {
                if (const auto id = Uuid::fromString(ended->get<std::string>())) {
                    begun.erase(*id);
                }
                continue;
            }
            const nlohmann::json& change = object.at("begin");
            TweakChangeJournal::Entry entry;
            entry.record = TweakStoreCoding::decodeChangeRecord(change.at("record"));
            entry.startedAt = Timestamp(std::chrono::milliseconds(
                TweakStoreCoding::requireInteger(change, "startedAtMilliseconds")));
            order.push_back(entry.record.id);
            begun.insert_or_assign(entry.record.id, std::move(entry));
        } catch (const std::exception&) {
        }
    }
    std::vector<TweakChangeJournal::Entry> unfinished;
    for (const Uuid& id : order) {
        if (const auto found = begun.find(id); found != begun.end()) {
            unfinished.push_back(std::move(found->second));
            begun.erase(found);
        }
    }
    return unfinished;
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

// Replaces what an ended journal holds by the changes still to settle; holding its lock.
void rewriteEndedJournal(int descriptor, const std::vector<TweakChangeJournal::Entry>& left) {
    std::string text;
    for (const TweakChangeJournal::Entry& entry : left) {
        text += beginLine(entry);
    }
    if (::ftruncate(descriptor, 0) == 0 && ::lseek(descriptor, 0, SEEK_SET) == 0) {
        pelm::writeAllBytes(descriptor, text);
    }
}

}  // namespace

TweakChangeJournal::TweakChangeJournal(fs::path folder)
    : folder_(std::move(folder)),
      file_(folder_ / (Uuid::random().toString() + std::string(kExtension))) {}

TweakChangeJournal::~TweakChangeJournal() {
    std::lock_guard lock(mutex_);
    if (descriptor_ < 0) {
        return;
    }
    // Removed while still locked, so that nobody settles a journal that is only being put away.
    std::error_code error;
    fs::remove(file_, error);
    ::close(descriptor_);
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
    const int descriptor = ::open(
        file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) {
        throw systemError("Could not create the journal of changes", file_);
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const auto failure = systemError("Could not lock file", file_);
        ::close(descriptor);
        throw failure;
    }
    descriptor_ = descriptor;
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

void TweakChangeJournal::settleInterrupted(const Settle& settle) const {
    std::vector<fs::path> others;
    std::error_code error;
    for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == kExtension && it->path() != file_) {
            others.push_back(it->path());
        }
    }
    for (const fs::path& file : others) {
        const int descriptor = lockEndedJournal(file);
        if (descriptor < 0) {
            continue;
        }
        const pelm::PelmFileDescriptor held(descriptor);
        const std::optional<std::string> text = pelm::readRemainingBytes(descriptor);
        if (!text) {
            continue;  // unreadable now; left for a later look
        }
        std::vector<Entry> left;
        for (Entry& entry : unfinishedChanges(*text)) {
            if (settle(entry) == Settlement::notYet) {
                left.push_back(std::move(entry));
            }
        }
        if (left.empty()) {
            fs::remove(file, error);
        } else {
            rewriteEndedJournal(descriptor, left);
        }
    }
}

}  // namespace dovrel
