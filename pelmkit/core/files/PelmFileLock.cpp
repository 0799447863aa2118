#include "pelmkit/core/files/PelmFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace pelm {
namespace {

namespace fs = std::filesystem;

// flock has no timed form: a bounded wait tries again this often.
constexpr std::chrono::milliseconds kRetryInterval{20};

[[noreturn]] void fail(const char* what, const fs::path& lockFile, std::error_code code) {
    throw fs::filesystem_error(what, lockFile, code);
}

[[noreturn]] void failWithErrno(const char* what, const fs::path& lockFile) {
    fail(what, lockFile, std::error_code(errno, std::generic_category()));
}

class PelmLockRefusalCategory : public std::error_category {
  public:
    const char* name() const noexcept override { return "pelm lock refusal"; }
    std::string message(int value) const override {
        switch (static_cast<PelmLockRefusal>(value)) {
            case PelmLockRefusal::linkInPlace:
                return "A link stands where the lock file should be";
            case PelmLockRefusal::folderInPlace:
                return "A folder stands where the lock file should be";
            case PelmLockRefusal::notRegularFile:
                return "The lock file is not a regular file";
            case PelmLockRefusal::otherUsersFile:
                return "The lock file belongs to another user";
        }
        return "The lock file was refused";
    }
};

// Says what stands at the lock path when it is not a regular file of this user.
void refuseUnlessOwnRegularFile(const struct stat& info, const fs::path& lockFile) {
    const auto refuse = [&lockFile](PelmLockRefusal refusal) {
        fail("Refused the lock file", lockFile, make_error_code(refusal));
    };
    if (S_ISLNK(info.st_mode)) {
        refuse(PelmLockRefusal::linkInPlace);
    }
    if (S_ISDIR(info.st_mode)) {
        refuse(PelmLockRefusal::folderInPlace);
    }
    if (!S_ISREG(info.st_mode)) {
        refuse(PelmLockRefusal::notRegularFile);
    }
    if (info.st_uid != ::geteuid()) {
        refuse(PelmLockRefusal::otherUsersFile);
    }
}

}  // namespace

const std::error_category& pelmLockRefusalCategory() {
    static const PelmLockRefusalCategory category;
    return category;
}

std::error_code make_error_code(PelmLockRefusal refusal) {
    return {static_cast<int>(refusal), pelmLockRefusalCategory()};
}

void PelmFileLock::checkUsable(const std::filesystem::path& lockFile) {
    struct stat info {};
    if (::lstat(lockFile.c_str(), &info) == 0) {
        refuseUnlessOwnRegularFile(info, lockFile);
    }
}

int PelmFileLock::openLockFile(const std::filesystem::path& lockFile, mode_t permissions) {
    return ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, permissions);
}

PelmFileLock::PelmFileLock(const std::filesystem::path& lockFile, mode_t permissions)
    : descriptor_(openLockFile(lockFile, permissions)) {
    refuseAnythingButOwnRegularFile(lockFile);
    while (::flock(descriptor_.get(), LOCK_EX) != 0) {
        if (errno == EINTR) {
            continue;
        }
        failWithErrno("Could not lock file", lockFile);
    }
}

PelmFileLock::PelmFileLock(const std::filesystem::path& lockFile, mode_t permissions,
                           const BoundedWait& wait)
    : descriptor_(openLockFile(lockFile, permissions)) {
    refuseAnythingButOwnRegularFile(lockFile);
    lockWithin(lockFile, wait);
}

PelmFileLock::PelmFileLock(const std::filesystem::path& lockFile, mode_t permissions,
                           const PatientWait& wait)
    : descriptor_(openLockFile(lockFile, permissions)) {
    refuseAnythingButOwnRegularFile(lockFile);
    lockPatiently(lockFile, wait);
}

// Another user's file, a folder or a link at the path makes every change fail; the error says
// which, rather than the bare "permission denied" or "is a directory" of the open.
void PelmFileLock::refuseAnythingButOwnRegularFile(const std::filesystem::path& lockFile) const {
    if (!descriptor_.isOpen()) {
        const int openError = errno;
        checkUsable(lockFile);
        fail("Could not open lock file", lockFile,
             std::error_code(openError, std::generic_category()));
    }
    struct stat info {};
    if (::fstat(descriptor_.get(), &info) != 0) {
        failWithErrno("Could not inspect lock file", lockFile);
    }
    refuseUnlessOwnRegularFile(info, lockFile);
}

void PelmFileLock::lockWithin(const std::filesystem::path& lockFile,
                              const BoundedWait& wait) const {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + wait.limit;
    std::mutex mutex;
    std::condition_variable_any stopped;
    std::unique_lock hold(mutex);
    while (::flock(descriptor_.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK) {
            failWithErrno("Could not lock file", lockFile);
        }
        if (wait.stop.stop_requested()) {
            fail("Stopped waiting for the lock file", lockFile,
                 std::make_error_code(std::errc::operation_canceled));
        }
        const Clock::time_point now = Clock::now();
        if (now >= deadline) {
            fail("Another program holds the lock file", lockFile,
                 std::make_error_code(std::errc::resource_unavailable_try_again));
        }
        stopped.wait_until(hold, wait.stop, std::min(now + kRetryInterval, deadline),
                           [] { return false; });
    }
}

void PelmFileLock::lockPatiently(const std::filesystem::path& lockFile,
                                 const PatientWait& wait) const {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point noticeAt = Clock::now() + wait.noticeAfter;
    for (;;) {
        if (::flock(descriptor_.get(), LOCK_EX | LOCK_NB) == 0) {
            return;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK) {
            failWithErrno("Could not lock file", lockFile);
        }
        if (Clock::now() >= noticeAt) {
            break;
        }
        std::this_thread::sleep_for(kRetryInterval);
    }
    // Said once, and then the wait goes on without end, as an unbounded lock waits.
    if (wait.notice) {
        wait.notice();
    }
    while (::flock(descriptor_.get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            failWithErrno("Could not lock file", lockFile);
        }
    }
}

// Closing the only descriptor of this open file (the member's destructor) releases the lock.
PelmFileLock::~PelmFileLock() = default;

}  // namespace pelm
