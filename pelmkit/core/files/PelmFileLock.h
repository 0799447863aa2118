#pragma once

#include "pelmkit/core/files/PelmFileDescriptor.h"

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <stop_token>

namespace pelm {

// An exclusive advisory lock (flock) on one lock file, held from construction to destruction.
// Two holders block each other whether they live in two processes or are two objects of one
// process, because each opens the file anew. The lock file is created when missing and never
// removed: removing it would let two writers hold "the" lock on two different files.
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
    // the umask). Throws std::filesystem::filesystem_error ("Could not open lock file", "Could
    // not lock file") naming the lock file and the system's error.
    PelmFileLock(const std::filesystem::path& lockFile, mode_t permissions);
    // The same for a lock that guards secrets: waits at most `wait.limit` and until a stop
    // request, and takes only a regular file of this user (a link at the path is not followed).
    // Throws std::filesystem::filesystem_error, also when something else stands at the path (it
    // is left as it is), when another holder kept the lock past the limit (code
    // resource_unavailable_try_again) and when the wait was stopped (code operation_canceled).
    PelmFileLock(const std::filesystem::path& lockFile, mode_t permissions,
                 const BoundedWait& wait);
    // Blocks until the lock is held, taking only a regular file of this user as the bounded form
    // does, and tells `wait.notice` once when that takes longer than `wait.noticeAfter`.
    PelmFileLock(const std::filesystem::path& lockFile, mode_t permissions,
                 const PatientWait& wait);
    ~PelmFileLock();

    PelmFileLock(const PelmFileLock&) = delete;
    PelmFileLock& operator=(const PelmFileLock&) = delete;

  private:
    void refuseAnythingButOwnRegularFile(const std::filesystem::path& lockFile) const;
    void lockWithin(const std::filesystem::path& lockFile, const BoundedWait& wait) const;
    void lockPatiently(const std::filesystem::path& lockFile, const PatientWait& wait) const;

    PelmFileDescriptor descriptor_;
};

}  // namespace pelm
