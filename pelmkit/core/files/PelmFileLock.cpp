#include "pelmkit/core/files/PelmFileLock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <system_error>

namespace pelm {

PelmFileLock::PelmFileLock(const std::filesystem::path& lockFile, mode_t permissions)
    : descriptor_(::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, permissions)) {
    if (!descriptor_.isOpen()) {
        throw std::filesystem::filesystem_error("Could not open lock file", lockFile,
                                                std::error_code(errno, std::generic_category()));
    }
    while (::flock(descriptor_.get(), LOCK_EX) != 0) {
        if (errno == EINTR) {
            continue;
        }
        throw std::filesystem::filesystem_error("Could not lock file", lockFile,
                                                std::error_code(errno, std::generic_category()));
    }
}

// Closing the only descriptor of this open file (the member's destructor) releases the lock.
PelmFileLock::~PelmFileLock() = default;

}  // namespace pelm
