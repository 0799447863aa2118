/*
 * Tests for createDirectoriesKeepingFennimorPrivate. The function creates the requested folders,
 * gives the suite's folder (fennimorDirectory) mode 0700 whatever the umask, and leaves deeper
 * folders and folders elsewhere to the umask. Each case runs under a fresh ScopedTestHome, and a
 * ScopedUmask fixes the process umask for it. The tests also check that a suite folder that
 * already exists keeps its mode. A file standing where the suite folder belongs is reported either
 * through the error_code overload or as a thrown filesystem_error.
 */
#include "pelmkit/core/files/PelmApplicationSupport.h"

#include "tests/support/ScopedTestHome.h"
#include "tests/support/ScopedUmask.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace pelm {
namespace {

namespace fs = std::filesystem;
using test_support::ScopedTestHome;
using test_support::ScopedUmask;

// Keeps the setuid, setgid and sticky bits (07777) as well as the permissions, so a stray special
// bit also fails the comparison. A failed stat is recorded as a test failure, and the zeroed
// struct then yields 0.
mode_t modeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// The suite's folder holds the account file with its tokens: whoever makes it makes it 0700,
// whatever the umask; the folders below it and elsewhere get what the umask leaves, as before.
TEST(PelmApplicationSupport, TheSuitesFolderIsMadePrivateWhateverTheUmask) {
    struct Case {
        mode_t umask;
        const char* below;
    };
    // An empty `below` makes the target the suite folder itself, so only the 0700 check applies.
    // With umask 077 that check shows 0700 is set explicitly, not just left over from the mask.
    const Case cases[] = {{002, "Dovrel"}, {022, "AI"}, {0, "Dovrel/logs"}, {077, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.umask) + " " + c.below);
        const ScopedTestHome home;
        const ScopedUmask umask(c.umask);
        const fs::path folder = fennimorDirectory() / c.below;
        createDirectoriesKeepingFennimorPrivate(folder);
        EXPECT_TRUE(fs::is_directory(folder));
        EXPECT_EQ(modeOf(fennimorDirectory()), 0700);
        if (std::string(c.below).empty()) {
            continue;
        }
        // Folders below the suite folder get 0777 masked by the umask: 0777 & ~002 = 0775 for
        // "Dovrel" and 0777 & ~022 = 0755 for "AI".
        EXPECT_EQ(modeOf(folder), 0777 & ~c.umask);
    }
}

TEST(PelmApplicationSupport, FoldersElsewhereAndAnExistingSuiteFolderAreLeftAsTheyAre) {
    const ScopedTestHome home;
    const ScopedUmask umask(002);
    // A folder named Fennimor under another parent is not the suite folder, so umask 002 gives it
    // 0775, and the suite folder itself is never created.
    const fs::path elsewhere = applicationSupportDirectory() / "Other" / "Fennimor";
    createDirectoriesKeepingFennimorPrivate(elsewhere);
    EXPECT_EQ(modeOf(elsewhere), 0775);
    EXPECT_FALSE(fs::exists(fennimorDirectory()));

    fs::create_directories(fennimorDirectory());
    // A suite folder that already exists with 0755 must stay 0755: the private mode is given only
    // when the call makes the folder.
    fs::permissions(fennimorDirectory(), static_cast<fs::perms>(0755));
    std::error_code error;
    createDirectoriesKeepingFennimorPrivate(fennimorDirectory() / "AI", error);
    EXPECT_FALSE(error);
    EXPECT_EQ(modeOf(fennimorDirectory()), 0755);
}

TEST(PelmApplicationSupport, AFileInTheWayIsReported) {
    const ScopedTestHome home;
    fs::create_directories(applicationSupportDirectory());
    { std::ofstream(fennimorDirectory()) << "not a folder"; }
    std::error_code error;
    createDirectoriesKeepingFennimorPrivate(fennimorDirectory() / "AI", error);
    EXPECT_TRUE(error);
    EXPECT_THROW(createDirectoriesKeepingFennimorPrivate(fennimorDirectory() / "AI"),
                 fs::filesystem_error);
}

}  // namespace
}  // namespace pelm
