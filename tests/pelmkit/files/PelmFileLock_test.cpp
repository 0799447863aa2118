#include "pelmkit/core/files/PelmFileLock.h"

#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

namespace pelm {
namespace {

namespace fs = std::filesystem;
using test_support::TemporaryDirectory;

// Whether another open file of `lockFile` could take the lock right now, without waiting.
bool lockIsFree(const fs::path& lockFile) {
    const int descriptor = ::open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
    EXPECT_GE(descriptor, 0);
    const bool free = ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
    EXPECT_TRUE(free || errno == EWOULDBLOCK);
    ::close(descriptor);
    return free;
}

TEST(PelmFileLock, HoldsTheLockUntilDestroyedAndKeepsTheFile) {
    const TemporaryDirectory folder;
    const fs::path lockFile = folder.path() / ".lock";
    const mode_t previousMask = ::umask(022);
    {
        std::optional<PelmFileLock> lock;
        lock.emplace(lockFile, 0666);
        EXPECT_FALSE(lockIsFree(lockFile));
        lock.reset();
        EXPECT_TRUE(lockIsFree(lockFile));
    }
    ::umask(previousMask);
    struct stat status {};
    ASSERT_EQ(::stat(lockFile.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644U);
}

TEST(PelmFileLock, ALockFileThatCannotBeOpenedThrows) {
    const TemporaryDirectory folder;
    try {
        const PelmFileLock lock(folder.path() / "missing" / ".lock", 0600);
        ADD_FAILURE() << "locked a file in a missing folder";
    } catch (const fs::filesystem_error& error) {
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
        EXPECT_EQ(error.path1(), folder.path() / "missing" / ".lock");
    }
}

}  // namespace
}  // namespace pelm
