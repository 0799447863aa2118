/*
 * Holds an exclusive flock on a lock file for the object's lifetime. The constructor opens the
 * file (creating it if missing) and blocks until the lock is granted; the destructor closes the
 * descriptor.
 */
#include "dovrel/core/store/InterProcessFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace dovrel {

InterProcessFileLock::InterProcessFileLock(const std::filesystem::path& lockFile) {
    fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        throw std::filesystem::filesystem_error("Could not open lock file", lockFile,
                                                std::error_code(errno, std::generic_category()));
    }
    // An interrupted wait is retried; any other error closes the descriptor here, because no
    // destructor runs when a constructor throws.
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno == EINTR) {
            continue;
        }
        const int error = errno;
        ::close(fd_);
        throw std::filesystem::filesystem_error("Could not lock file", lockFile,
                                                std::error_code(error, std::generic_category()));
    }
}

InterProcessFileLock::~InterProcessFileLock() {
    // Closing the only descriptor of this open file releases the lock.
    ::close(fd_);
}

}  // namespace dovrel
