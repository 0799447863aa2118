#include "pelmkit/core/credits/PelmCreditsAccountFile.h"

#include "tests/support/ScopedUmask.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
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

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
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
    EXPECT_EQ(file().string("k"), "v");
    EXPECT_EQ(namesIn(folder()), std::vector<std::string>{"account.json"});
}

TEST_F(PelmCreditsAccountFileTest, ReadableFolderOfOursIsNarrowedToTheOwner) {
    fs::create_directories(folder());
    fs::permissions(folder(), static_cast<fs::perms>(0755));
    file().setString("k", "v");
    EXPECT_EQ(modeOf(folder()), 0700);
}

TEST_F(PelmCreditsAccountFileTest, FolderOthersCanWriteIntoIsRefused) {
    writeFile(folder() / "account.json", R"({"k": "planted"})");
    for (const mode_t mode : {0770, 0707, 0777}) {
        SCOPED_TRACE(mode);
        fs::permissions(folder(), static_cast<fs::perms>(mode));
        EXPECT_EQ(file().string("k"), std::nullopt);
        EXPECT_THROW(file().setString("k", "v"), fs::filesystem_error);
        EXPECT_THROW(file().remove("k"), fs::filesystem_error);
        EXPECT_EQ(readFile(folder() / "account.json"), R"({"k": "planted"})");
        EXPECT_EQ(modeOf(folder()), mode);
    }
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

}  // namespace
}  // namespace pelm
