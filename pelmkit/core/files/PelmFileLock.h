#pragma once

#include "pelmkit/core/files/PelmFileDescriptor.h"

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <stop_token>
#include <system_error>
#include <type_traits>

namespace pelm {

// Why a lock file was refused: something other than a lock file of this user stands at its path.
// A category of its own, so that what a user reads names the cause ("A link stands where the lock
// file should be") rather than the system's text for the open that failed ("Too many levels of
// symbolic links").
enum class PelmLockRefusal {
    linkInPlace = 1,
    folderInPlace,
    notRegularFile,
    otherUsersFile,
};
const std::error_category& pelmLockRefusalCategory();
std::error_code make_error_code(PelmLockRefusal refusal);

// An exclusive advisory lock (flock) on one lock file, held from construction to destruction.
// Two holders block each other whether they live in two processes or are two objects of one
// process, because each opens the file anew. The lock file is created when missing and never
// removed: removing it would let two writers hold "the" lock on two different files.
//
// Only a regular file of this user is taken, and a link at the path is never followed: lock
// files live in folders where someone may put anything, and following a link would create an
// empty file wherever it points (as root, anywhere). Whatever stands in the lock's place is left
// as it is and refused with a PelmLockRefusal code.
class PelmFileLock {
  public:
    // How long a lock that must not wait without end waits for another holder.
    struct BoundedWait {
        std::chrono::milliseconds limit;
        // A stop request ends the wait at once; a lock that is free is still taken.
        std::stop_token stop;
    };

    // How long a lock that waits without end waits before it says so.
    struct PatientWait {
        std::chrono::milliseconds noticeAfter;
        // Called once, on the waiting thread, when another holder still has the lock after
        // `noticeAfter`; the wait goes on.
        std::function<void()> notice;
    };

    // Blocks until the lock is held. A missing lock file is created with `permissions` (less
    // the umask). Throws std::filesystem::filesystem_error naming the lock file: with a
    // PelmLockRefusal code when something else stands at the path, else ("Could not open lock
    // file", "Could not lock file") with the system's error.
    PelmFileLock(const std::filesystem::path& lockFile, mode_t permissions);
    // The same for a lock that must not wait without end: waits at most `wait.limit` and until a
    // stop request. Throws also when another holder kept the lock past the limit (code
    // resource_unavailable_try_again) and when the wait was stopped (code operation_canceled).
    PelmFileLock(const std::filesystem::path& lockFile, mode_t permissions,
                 const BoundedWait& wait);
    // Blocks until the lock is held, and tells `wait.notice` once when that takes longer than
    // `wait.noticeAfter`.
    PelmFileLock(const std::filesystem::path& lockFile, mode_t permissions,
                 const PatientWait& wait);
    ~PelmFileLock();

    // Refuses, as the constructors would, whatever stands at `lockFile` that is no regular file
    // of this user; a missing lock file passes. Creates, opens and waits for nothing: for a look
    // before work that must not begin unless the lock can be taken later.
    static void checkUsable(const std::filesystem::path& lockFile);

    PelmFileLock(const PelmFileLock&) = delete;
    PelmFileLock& operator=(const PelmFileLock&) = delete;

  private:
    static int openLockFile(const std::filesystem::path& lockFile, mode_t permissions);
    void refuseAnythingButOwnRegularFile(const std::filesystem::path& lockFile) const;
    void lockWithin(const std::filesystem::path& lockFile, const BoundedWait& wait) const;
    void lockPatiently(const std::filesystem::path& lockFile, const PatientWait& wait) const;

    PelmFileDescriptor descriptor_;
};

}  // namespace pelm

template <>
struct std::is_error_code_enum<pelm::PelmLockRefusal> : std::true_type {};
