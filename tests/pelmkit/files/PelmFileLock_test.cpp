/*
 * Tests for PelmFileLock and its static checkUsable. Constructing a PelmFileLock opens the lock
 * file, creating it with the given permissions under the umask, and holds a lock until it is
 * destroyed. While the lock is held, a non-blocking exclusive flock from another open file fails.
 * Destruction releases the lock but keeps the file. checkUsable inspects the same path without
 * creating anything. Both refuse a link, folder, FIFO or another user's file with a
 * PelmLockRefusal code, a message stating the cause and the path, and leave the thing in place.
 */
#include "pelmkit/core/files/PelmFileLock.h"

#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace pelm {
namespace {

namespace fs = std::filesystem;
using test_support::TemporaryDirectory;

// Whether another open file of `lockFile` could take the lock right now, without waiting.
bool lockIsFree(const fs::path& lockFile) {
    // There is no O_CREAT, so the lock file must already exist. flock locks belong to the open
    // file description, so this second open contends with the held lock even inside the same
    // process.
    const int descriptor = ::open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
    EXPECT_GE(descriptor, 0);
    const bool free = ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
    // A flock failure other than EWOULDBLOCK counts as a test failure, not as the lock being held.
    EXPECT_TRUE(free || errno == EWOULDBLOCK);
    ::close(descriptor);
    return free;
}

TEST(PelmFileLock, HoldsTheLockUntilDestroyedAndKeepsTheFile) {
    const TemporaryDirectory folder;
    const fs::path lockFile = folder.path() / ".lock";
    // Umask 022 shows that the requested 0666 is masked to 0644 when the file is created.
    const mode_t previousMask = ::umask(022);
    {
        std::optional<PelmFileLock> lock;
        // Holding the lock in an optional lets reset() release it without leaving the scope, so
        // both states can be probed.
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
        // A missing parent folder is not created: the constructor throws no_such_file_or_directory
        // with the lock path as path1.
        const PelmFileLock lock(folder.path() / "missing" / ".lock", 0600);
        ADD_FAILURE() << "locked a file in a missing folder";
    } catch (const fs::filesystem_error& error) {
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
        EXPECT_EQ(error.path1(), folder.path() / "missing" / ".lock");
    }
}

// Whatever stands where a lock file belongs and is no regular file of this user is refused and
// left as it is, with the cause in words. The plain lock (the store's folder lock, the preference
// store's domain locks) used to follow a link and create an empty file where it pointed, and a
// folder in its place failed as "Is a directory".
TEST(PelmFileLock, AnythingButALockFileOfOursIsRefusedInWordsAndLeftAlone) {
    const TemporaryDirectory folder;
    const fs::path lockFile = folder.path() / ".lock";
    const fs::path elsewhere = folder.path() / "elsewhere";
    struct Case {
        const char* name;
        std::function<void()> plant;
        PelmLockRefusal refusal;
        std::string says;
        bool onlyRootCanPlant = false;
    };
    const Case cases[] = {
        {"a link to nothing", [&] { fs::create_symlink(elsewhere, lockFile); },
         PelmLockRefusal::linkInPlace, "A link stands where the lock file should be"},
        {"a link to itself", [&] { fs::create_symlink(lockFile.filename(), lockFile); },
         PelmLockRefusal::linkInPlace, "A link stands where the lock file should be"},
        {"a folder", [&] { fs::create_directory(lockFile); }, PelmLockRefusal::folderInPlace,
         "A folder stands where the lock file should be"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(lockFile.c_str(), 0600), 0); },
         PelmLockRefusal::notRegularFile, "The lock file is not a regular file"},
        {"another user's file",
         [&] {
             const int made = ::open(lockFile.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
             ASSERT_GE(made, 0);
             ::close(made);
             // Giving the file to another uid needs root, so this case is skipped unless the test
             // runs as root.
             ASSERT_EQ(::chown(lockFile.c_str(), 65534, 65534), 0);
         },
         PelmLockRefusal::otherUsersFile, "The lock file belongs to another user", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.onlyRootCanPlant && ::geteuid() != 0) {
            continue;
        }
        // Clears whatever the previous case planted. remove_all removes a link itself, not what it
        // points to.
        fs::remove_all(lockFile);
        c.plant();
        // The constructor and checkUsable must refuse in the same way, with the same code, message
        // and path.
        const std::function<void()> looks[] = {
            [&] { const PelmFileLock lock(lockFile, 0600); },
            [&] { PelmFileLock::checkUsable(lockFile); },
        };
        for (const auto& look : looks) {
            try {
                look();
                ADD_FAILURE() << "taken";
            } catch (const fs::filesystem_error& error) {
                EXPECT_EQ(error.code(), make_error_code(c.refusal));
                EXPECT_EQ(error.code().message(), c.says);
                EXPECT_EQ(error.path1(), lockFile);
            }
        }
        EXPECT_TRUE(fs::exists(fs::symlink_status(lockFile))) << "left as it was";
        // `elsewhere` must still be missing: a lock that followed the dangling link would have
        // created a file there.
        EXPECT_FALSE(fs::exists(fs::symlink_status(elsewhere))) << "made where the link points";
    }
    fs::remove_all(lockFile);
    // A missing lock file passes checkUsable, and the check does not create it.
    EXPECT_NO_THROW(PelmFileLock::checkUsable(lockFile)) << "a missing lock file is usable";
    EXPECT_FALSE(fs::exists(lockFile)) << "a look makes nothing";
}

}  // namespace
}  // namespace pelm
