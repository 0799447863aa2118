#include "pelmkit/core/credits/PelmCreditsAccountFile.h"

#include "tests/support/ScopedUmask.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/TextFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace pelm {
namespace {

namespace fs = std::filesystem;
using test_support::readFile;
using test_support::ScopedUmask;
using test_support::TemporaryDirectory;
using test_support::writeFile;

mode_t modeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// What a save killed between creating its temporary file and renaming it leaves behind.
const std::string kLeftover = ".account.json.0123ABCD-4567-89AB-CDEF-0123456789AB";

// Runs `work` in a forked child; its pid.
pid_t forkRunning(const std::function<void()>& work) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int status = 0;
        try {
            work();
        } catch (...) {
            status = 1;
        }
        ::_exit(status);
    }
    return pid;
}

bool exitedCleanly(pid_t pid) {
    int status = -1;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class PelmCreditsAccountFileTest : public ::testing::Test {
  protected:
    fs::path folder() const { return temporary_.path() / "Fennimor"; }
    PelmCreditsAccountFile file() const {
        return PelmCreditsAccountFile(folder() / "account.json");
    }

    TemporaryDirectory temporary_;
    ScopedUmask umask_{0};
};

TEST_F(PelmCreditsAccountFileTest, NewFileAndFolderArePrivateWhateverTheUmask) {
    file().setString("k", "v");
    EXPECT_EQ(modeOf(folder()), 0700);
    EXPECT_EQ(modeOf(folder() / "account.json"), 0600);
    EXPECT_EQ(modeOf(folder() / ".account.json.lock"), 0600);
    EXPECT_EQ(file().string("k"), "v");
    EXPECT_EQ(namesIn(folder()), (std::set<std::string>{".account.json.lock", "account.json"}));
}

TEST_F(PelmCreditsAccountFileTest, ReadableFolderOfOursIsNarrowedToTheOwner) {
    fs::create_directories(folder());
    fs::permissions(folder(), static_cast<fs::perms>(0755));
    file().setString("k", "v");
    EXPECT_EQ(modeOf(folder()), 0700);
}

// A folder of ours that others can write into (0775 is what a umask of 002 makes of a plain
// mkdir) is never read from, but a write narrows it to 0700 first and then goes ahead; what
// others keep in the file survives.
TEST_F(PelmCreditsAccountFileTest, FolderOfOursOthersCanWriteIntoIsNarrowedBeforeAWrite) {
    for (const mode_t mode : {0775, 0770, 0707, 0777}) {
        SCOPED_TRACE(mode);
        writeFile(folder() / "account.json", R"({"k": "old", "other": 7})");
        fs::permissions(folder(), static_cast<fs::perms>(mode));
        EXPECT_EQ(file().string("k"), std::nullopt);
        file().setString("k", "v");
        EXPECT_EQ(modeOf(folder()), 0700);
        EXPECT_EQ(file().string("k"), "v");
        EXPECT_EQ(nlohmann::json::parse(readFile(folder() / "account.json"))["other"], 7);

        fs::permissions(folder(), static_cast<fs::perms>(mode));
        EXPECT_TRUE(file().remove("k"));
        EXPECT_EQ(modeOf(folder()), 0700);
        EXPECT_EQ(file().string("k"), std::nullopt);
    }
}

// Under the file's lock every change first removes the full copies of the map that killed
// writers left, and nothing else: names of another form are not ours to remove.
TEST_F(PelmCreditsAccountFileTest, ChangesRemoveTheCopiesKilledWritersLeftBehind) {
    const std::vector<std::string> others = {
        ".account.json.0123abcd-4567-89ab-cdef-0123456789ab",
        ".account.json.0123ABCD-4567-89AB-CDEF-0123456789",
        ".account.json.tmp",
        "account.json.0123ABCD-4567-89AB-CDEF-0123456789AB",
        ".models.json.0123ABCD-4567-89AB-CDEF-0123456789AB",
    };
    struct Case {
        const char* name;
        bool fileExists;
        std::function<void(const PelmCreditsAccountFile&)> change;
    };
    const Case cases[] = {
        {"save", true, [](const PelmCreditsAccountFile& f) { f.setString("k", "v"); }},
        {"save of a new file", false,
         [](const PelmCreditsAccountFile& f) { f.setString("k", "v"); }},
        {"removal", true, [](const PelmCreditsAccountFile& f) { f.remove("k"); }},
        {"removal of a missing member", true,
         [](const PelmCreditsAccountFile& f) { f.remove("x"); }},
        {"removal without a file", false, [](const PelmCreditsAccountFile& f) { f.remove("k"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder());
        fs::create_directories(folder());
        fs::permissions(folder(), static_cast<fs::perms>(0700));
        if (c.fileExists) {
            writeFile(folder() / "account.json", R"({"k": "secret-token"})");
        }
        writeFile(folder() / kLeftover, R"({"k": "secret-token"})");
        for (const std::string& name : others) {
            writeFile(folder() / name, "keep");
        }
        c.change(file());
        const std::set<std::string> names = namesIn(folder());
        EXPECT_FALSE(names.contains(kLeftover));
        for (const std::string& name : others) {
            EXPECT_TRUE(names.contains(name)) << name;
        }
    }
}

// Saves killed at random moments leave copies behind; the next save removes every one of them.
TEST_F(PelmCreditsAccountFileTest, NoCopyOfKilledSavesOutlivesTheNextSave) {
    file().setString("k", "first");
    std::mt19937 random(20250301);
    std::uniform_int_distribution<int> delay(0, 3000);
    for (int round = 0; round < 40; ++round) {
        const pid_t child = forkRunning([this] {
            for (int index = 0;; ++index) {
                file().setString("k", "token-" + std::to_string(index));
            }
        });
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    file().setString("k", "last");
    EXPECT_EQ(namesIn(folder()), (std::set<std::string>{".account.json.lock", "account.json"}));
    EXPECT_EQ(file().string("k"), "last");
}

// Programs of the suite saving their own members at the same moment: every one's last value is
// in the file at the end.
TEST_F(PelmCreditsAccountFileTest, SeveralProcessesSavingAtOnceLoseNoMember) {
    constexpr int kWriters = 6;
    constexpr int kSaves = 30;
    std::vector<pid_t> children;
    for (int writer = 0; writer < kWriters; ++writer) {
        children.push_back(forkRunning([this, writer] {
            for (int save = 0; save < kSaves; ++save) {
                file().setString("account-token https://gateway-" + std::to_string(writer),
                                 "token-" + std::to_string(save));
            }
        }));
    }
    for (const pid_t child : children) {
        EXPECT_TRUE(exitedCleanly(child));
    }
    for (int writer = 0; writer < kWriters; ++writer) {
        EXPECT_EQ(file().string("account-token https://gateway-" + std::to_string(writer)),
                  "token-" + std::to_string(kSaves - 1))
            << writer;
    }
}

// A member nested a hundred thousand levels deep, written by another program: the file reads as
// damaged (no token, no save over it), nothing crashes, and the file stays as it was.
TEST_F(PelmCreditsAccountFileTest, MemberNestedTooDeepMakesTheFileDamagedNotACrash) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string text = R"({"k": "token", "other": )" + deep + "}";
    writeFile(folder() / "account.json", text);
    fs::permissions(folder(), static_cast<fs::perms>(0700));
    EXPECT_EQ(file().string("k"), std::nullopt);
    EXPECT_THROW(file().setString("k", "v"), fs::filesystem_error);
    EXPECT_FALSE(file().remove("k"));
    EXPECT_EQ(readFile(folder() / "account.json"), text);
}

TEST_F(PelmCreditsAccountFileTest, FolderOfAnotherUserIsRefused) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a folder to another user";
    }
    writeFile(folder() / "account.json", R"({"k": "planted"})");
    fs::permissions(folder(), static_cast<fs::perms>(0700));
    ASSERT_EQ(::chown(folder().c_str(), 65534, 65534), 0);
    EXPECT_EQ(file().string("k"), std::nullopt);
    EXPECT_THROW(file().setString("k", "v"), fs::filesystem_error);
}

TEST_F(PelmCreditsAccountFileTest, LinkInPlaceOfTheFileIsNeitherReadNorReplaced) {
    writeFile(temporary_.path() / "elsewhere.json", R"({"k": "elsewhere"})");
    fs::create_directories(folder());
    fs::permissions(folder(), static_cast<fs::perms>(0700));
    fs::create_symlink(temporary_.path() / "elsewhere.json", folder() / "account.json");
    EXPECT_EQ(file().string("k"), std::nullopt);
    EXPECT_THROW(file().setString("k", "v"), fs::filesystem_error);
    EXPECT_TRUE(fs::is_symlink(folder() / "account.json"));
}

// Whatever stands at the lock's path in place of a lock file of ours stays as it is, and every
// change fails saying what it is: a link there is not followed to lock (or create) its target.
TEST_F(PelmCreditsAccountFileTest, AnythingButALockFileOfOursAtTheLockPathIsNamedAndLeftAlone) {
    const fs::path lockPath = folder() / ".account.json.lock";
    const fs::path elsewhere = temporary_.path() / "elsewhere.lock";
    struct Case {
        const char* name;
        std::function<void()> plant;
        std::string says;
        bool onlyRootCanPlant = false;
    };
    const Case cases[] = {
        {"a folder", [&] { fs::create_directory(lockPath); },
         "A folder stands where the lock file should be"},
        {"a link to nothing", [&] { fs::create_symlink(elsewhere, lockPath); },
         "A link stands where the lock file should be"},
        {"a link to a file of ours",
         [&] {
             writeFile(elsewhere, "");
             fs::create_symlink(elsewhere, lockPath);
         },
         "A link stands where the lock file should be"},
        {"another user's file",
         [&] {
             writeFile(lockPath, "");
             ASSERT_EQ(::chown(lockPath.c_str(), 65534, 65534), 0);
         },
         "The lock file belongs to another user", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.onlyRootCanPlant && ::geteuid() != 0) {
            continue;
        }
        fs::remove_all(folder());
        fs::remove_all(elsewhere);
        file().setString("k", "v");
        fs::remove(lockPath);
        c.plant();
        const std::function<void()> changes[] = {[&] { file().setString("k", "w"); },
                                                 [&] { file().remove("k"); }};
        for (const auto& change : changes) {
            try {
                change();
                ADD_FAILURE() << "the change went through";
            } catch (const fs::filesystem_error& error) {
                EXPECT_THAT(error.what(), ::testing::HasSubstr(c.says));
                EXPECT_EQ(error.path1(), lockPath);
            }
        }
        EXPECT_EQ(file().string("k"), "v");
        EXPECT_TRUE(fs::exists(fs::symlink_status(lockPath)));
        EXPECT_EQ(fs::exists(elsewhere), std::string(c.name) == "a link to a file of ours");
    }
}

}  // namespace
}  // namespace pelm
