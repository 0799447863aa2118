#pragma once

#include "pelmkit/core/files/PelmFileDescriptor.h"

#include <sys/types.h>

#include <filesystem>

namespace pelm {

// An exclusive advisory lock (flock) on one lock file, held from construction to destruction.
// Two holders block each other whether they live in two processes or are two objects of one
// process, because each opens the file anew. The lock file is created when missing and never
// removed: removing it would let two writers hold "the" lock on two different files.
class PelmFileLock {
  public:
    // Blocks until the lock is held. A missing lock file is created with `permissions` (less
    // the umask). Throws std::filesystem::filesystem_error ("Could not open lock file", "Could
    // not lock file") naming the lock file and the system's error.
    PelmFileLock(const std::filesystem::path& lockFile, mode_t permissions);
    ~PelmFileLock();

    PelmFileLock(const PelmFileLock&) = delete;
    PelmFileLock& operator=(const PelmFileLock&) = delete;

  private:
    PelmFileDescriptor descriptor_;
};

}  // namespace pelm
