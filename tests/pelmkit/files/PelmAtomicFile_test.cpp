#include "pelmkit/core/files/PelmAtomicFile.h"

#include "tests/support/TemporaryDirectory.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

namespace pelm {
namespace {

namespace fs = std::filesystem;
using test_support::readFile;
using test_support::TemporaryDirectory;
using test_support::writeFile;
using Naming = PelmAtomicFile::TemporaryNaming;

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

mode_t modeOf(const fs::path& file) {
    struct stat status {};
    EXPECT_EQ(::stat(file.c_str(), &status), 0) << file;
    return status.st_mode & 0777;
}

// Sets the process's umask for one test.
class ScopedUmask {
  public:
    explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(previous_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

  private:
    mode_t previous_;
};

TEST(PelmAtomicFile, EachCallerKeepsItsTemporaryNameAndPermissions) {
    struct Case {
        Naming naming;
        mode_t permissions;
        bool exactPermissions;
        mode_t umask;
        const char* temporaryName;  // for the target "doc.json"
        mode_t writtenMode;
    };
    const Case cases[] = {
        {Naming::sixRandomCharacters, 0600, false, 022, R"(\.doc\.json\.[A-Za-z0-9]{6})", 0600},
        {Naming::tmpAndEightHexDigits, 0666, false, 022, R"(\.doc\.json\.tmp-[0-9a-f]{8})", 0644},
        {Naming::uuidShaped, 0666, false, 077,
         R"(\.doc\.json\.[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12})", 0600},
        {Naming::sixRandomCharacters, 0644, true, 077, R"(\.doc\.json\.[A-Za-z0-9]{6})", 0644},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.temporaryName);
        const ScopedUmask mask(c.umask);
        const TemporaryDirectory folder;
        const fs::path target = folder.path() / "doc.json";
        writeFile(target, "old");
        std::vector<std::string> namesDuringWrite;
        std::string contentDuringWrite;
        PelmAtomicFile::replace(target, "new content",
                                {.naming = c.naming,
                                 .permissions = c.permissions,
                                 .exactPermissions = c.exactPermissions,
                                 .beforeReplacing = [&] {
                                     namesDuringWrite = namesIn(folder.path());
                                     contentDuringWrite = readFile(target);
                                 }});

        ASSERT_EQ(namesDuringWrite.size(), 2U);
        const std::string temporary =
            namesDuringWrite[0] == "doc.json" ? namesDuringWrite[1] : namesDuringWrite[0];
        EXPECT_TRUE(std::regex_match(temporary, std::regex(c.temporaryName))) << temporary;
        EXPECT_EQ(temporary.rfind(PelmAtomicFile::temporaryNamePrefix(target, c.naming), 0), 0U);
        EXPECT_EQ(contentDuringWrite, "old");
        EXPECT_EQ(readFile(target), "new content");
        EXPECT_EQ(modeOf(target), c.writtenMode);
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"doc.json"});
    }
}

TEST(PelmAtomicFile, AFailedWriteLeavesTheTargetAndNoTemporaryFile) {
    const TemporaryDirectory folder;
    const fs::path target = folder.path() / "doc.json";
    writeFile(target, "old");
    EXPECT_THROW(PelmAtomicFile::replace(
                     target, "new",
                     {.beforeReplacing = [] { throw std::runtime_error("set aside failed"); }}),
                 std::runtime_error);
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"doc.json"});

    // A folder in the way of the rename.
    fs::create_directory(folder.path() / "taken");
    writeFile(folder.path() / "taken" / "inside", "x");
    EXPECT_THROW(PelmAtomicFile::replace(folder.path() / "taken", "new", {}), fs::filesystem_error);
    std::vector<std::string> names = namesIn(folder.path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"doc.json", "taken"}));

    std::error_code error;
    PelmAtomicFile::replace(folder.path() / "missing" / "doc.json", "new", {}, error);
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
}

TEST(PelmAtomicFile, SettingAsideNeverReplacesAFile) {
    struct Case {
        PelmAtomicFile::AsideMode mode;
        bool nameKept;
    };
    for (const Case c : {Case{PelmAtomicFile::AsideMode::move, false},
                         Case{PelmAtomicFile::AsideMode::keepName, true}}) {
        const TemporaryDirectory folder;
        const fs::path file = folder.path() / "history.json";
        writeFile(file, "damaged");
        writeFile(folder.path() / "history.json.corrupt-1", "earlier");

        const PelmAtomicFile::SetAsideResult aside =
            PelmAtomicFile::setAside(file, "history.json.corrupt-1", c.mode);

        EXPECT_EQ(aside.keptAs, folder.path() / "history.json.corrupt-1-2");
        EXPECT_EQ(aside.nameKept, c.nameKept);
        EXPECT_EQ(readFile(aside.keptAs), "damaged");
        EXPECT_EQ(readFile(folder.path() / "history.json.corrupt-1"), "earlier");
        EXPECT_EQ(fs::exists(file), c.nameKept);
    }
}

}  // namespace
}  // namespace pelm
