#pragma once

#include <filesystem>

namespace dovrel {

// An exclusive advisory lock (flock) on one lock file, held from construction to destruction. Two
// holders block each other whether they live in two processes or are two objects of one process,
// because each opens the file anew. The lock file is created when missing and never removed.
class InterProcessFileLock {
  public:
    // Blocks until the lock is held; throws std::filesystem::filesystem_error when the file
    // cannot be opened or locked.
    explicit InterProcessFileLock(const std::filesystem::path& lockFile);
    ~InterProcessFileLock();

    InterProcessFileLock(const InterProcessFileLock&) = delete;
    InterProcessFileLock& operator=(const InterProcessFileLock&) = delete;

  private:
    int fd_ = -1;
};

}  // namespace dovrel
