/*
 * Tests for PelmAtomicFile: replacing a file through a temporary, removing leftover temporaries,
 * and setting a file aside. replace writes the content into a hidden temporary beside the target,
 * named in one of three TemporaryNaming shapes. It then runs the beforeReplacing hook while the
 * target still holds the old bytes, and renames the temporary onto the target. The tests check the
 * temporary's name, the final mode under different umasks, and that a failure at any step leaves
 * the target unchanged with no temporary behind. They also check that removeLeftoverTemporaries
 * deletes only regular files of the exact shape, and that setAside picks a free name instead of
 * overwriting one.
 */
#include "pelmkit/core/files/PelmAtomicFile.h"

#include "tests/support/ScopedUmask.h"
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
using test_support::ScopedUmask;
using test_support::TemporaryDirectory;
using test_support::writeFile;
using Naming = PelmAtomicFile::TemporaryNaming;

// Returns the folder's entries in directory-iteration order, which is unspecified; callers sort
// before comparing lists of more than one name.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// Compares only the 0777 permission bits, since the cases set no special bits.
mode_t modeOf(const fs::path& file) {
    struct stat status {};
    EXPECT_EQ(::stat(file.c_str(), &status), 0) << file;
    return status.st_mode & 0777;
}

TEST(PelmAtomicFile, EachCallerKeepsItsTemporaryNameAndPermissions) {
    struct Case {
        Naming naming;
        mode_t permissions;
        bool exactPermissions;
        mode_t umask;
        const char* temporaryName;  // for the target "doc.json"
        mode_t writtenMode;
    };
    // writtenMode follows the umask unless exactPermissions is set: 0666 & ~022 = 0644 and 0666 &
    // ~077 = 0600, while 0644 with exactPermissions survives umask 077 unchanged.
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
        // The hook runs after the temporary is written and before the rename, so at that moment
        // the folder holds exactly the target and one temporary, and the target still reads "old".
        PelmAtomicFile::replace(target, "new content",
                                {.naming = c.naming,
                                 .permissions = c.permissions,
                                 .exactPermissions = c.exactPermissions,
                                 .beforeReplacing = [&] {
                                     namesDuringWrite = namesIn(folder.path());
                                     contentDuringWrite = readFile(target);
                                 }});

        ASSERT_EQ(namesDuringWrite.size(), 2U);
        // The temporary is whichever of the two names is not the target, because iteration order
        // is not fixed.
        const std::string temporary =
            namesDuringWrite[0] == "doc.json" ? namesDuringWrite[1] : namesDuringWrite[0];
        EXPECT_TRUE(std::regex_match(temporary, std::regex(c.temporaryName))) << temporary;
        // rfind(prefix, 0) == 0 is a starts-with test: the temporary must begin with the prefix
        // temporaryNamePrefix reports for the same target and naming.
        EXPECT_EQ(temporary.rfind(PelmAtomicFile::temporaryNamePrefix(target, c.naming), 0), 0U);
        EXPECT_EQ(contentDuringWrite, "old");
        EXPECT_EQ(readFile(target), "new content");
        EXPECT_EQ(modeOf(target), c.writtenMode);
        // After the rename only the target is left; a temporary that stayed behind would show up
        // here.
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"doc.json"});
    }
}

TEST(PelmAtomicFile, AFailedWriteLeavesTheTargetAndNoTemporaryFile) {
    const TemporaryDirectory folder;
    const fs::path target = folder.path() / "doc.json";
    writeFile(target, "old");
    // A throw from the hook passes out of replace unchanged, and the temporary already written is
    // removed before it does.
    EXPECT_THROW(PelmAtomicFile::replace(
                     target, "new",
                     {.beforeReplacing = [] { throw std::runtime_error("set aside failed"); }}),
                 std::runtime_error);
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"doc.json"});

    // A folder in the way of the rename.
    fs::create_directory(folder.path() / "taken");
    writeFile(folder.path() / "taken" / "inside", "x");
    // The target is a non-empty folder, so the rename fails with filesystem_error. The temporary
    // written beside it is removed, and the folder and its contents stay.
    EXPECT_THROW(PelmAtomicFile::replace(folder.path() / "taken", "new", {}), fs::filesystem_error);
    std::vector<std::string> names = namesIn(folder.path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"doc.json", "taken"}));

    std::error_code error;
    // With the error_code overload, a missing parent folder is reported as
    // no_such_file_or_directory instead of being thrown.
    PelmAtomicFile::replace(folder.path() / "missing" / "doc.json", "new", {}, error);
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
}

// A writer killed before its rename leaves its temporary file. Under the writers' lock, only
// names of exactly the form the naming makes are such leftovers; every near miss is somebody
// else's file.
TEST(PelmAtomicFile, RemovesOnlyLeftoverTemporariesOfTheExactShape) {
    struct Case {
        Naming naming;
        std::vector<std::string> leftovers;
        std::vector<std::string> nearMisses;
        std::string folderOfTheShape;
    };
    const std::vector<std::string> alwaysKept = {"doc.json", ".doc.json",
                                                 ".other.json.tmp-1a2b3c4d", ".other.json.a1B2c3"};
    // Each shape is exact: six letters or digits of either case; "tmp-" and eight lowercase hex
    // digits; or uppercase hex grouped 8-4-4-4-12. A name one character short or long, a wrong
    // case, a missing separator or a missing leading dot is kept.
    const Case cases[] = {
        {Naming::sixRandomCharacters,
         {".doc.json.a1B2c3", ".doc.json.ZZZZZZ"},
         {".doc.json.a1B2c", ".doc.json.a1B2c3d", ".doc.json.a1B2-3", "doc.json.a1B2c3"},
         ".doc.json.FOLDER"},
        {Naming::tmpAndEightHexDigits,
         {".doc.json.tmp-1a2b3c4d"},
         {".doc.json.tmp-1A2B3C4D", ".doc.json.tmp-1a2b3c4", ".doc.json.tmp-1a2b3c4d5",
          ".doc.json.tmp-1a2b3c4g", ".doc.json.1a2b3c4d"},
         ".doc.json.tmp-dddddddd"},
        {Naming::uuidShaped,
         {".doc.json.0123ABCD-4567-89EF-0123-456789ABCDEF"},
         {".doc.json.0123abcd-4567-89ef-0123-456789abcdef",
          ".doc.json.0123ABCD456789EF0123456789ABCDEF",
          ".doc.json.0123ABCD-4567-89EF-0123-456789ABCDE",
          ".doc.json.0123ABCD-4567-89EF-0123-456789ABCDEF-"},
         ".doc.json.AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leftovers.front());
        const TemporaryDirectory folder;
        const fs::path target = folder.path() / "doc.json";
        std::vector<std::string> kept = alwaysKept;
        kept.insert(kept.end(), c.nearMisses.begin(), c.nearMisses.end());
        std::vector<std::string> files = kept;
        files.insert(files.end(), c.leftovers.begin(), c.leftovers.end());
        for (const std::string& name : files) {
            writeFile(folder.path() / name, "x");
        }
        // Of the right shape, but no file a writer creates.
        fs::create_directory(folder.path() / c.folderOfTheShape);
        kept.push_back(c.folderOfTheShape);

        // The return value counts removed files, so a removed near miss or folder would also
        // change the count.
        EXPECT_EQ(PelmAtomicFile::removeLeftoverTemporaries(target, c.naming), c.leftovers.size());

        std::vector<std::string> names = namesIn(folder.path());
        std::sort(names.begin(), names.end());
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(names, kept);
    }
}

TEST(PelmAtomicFile, AWriteAloneLeavesOtherTemporaryFilesAlone) {
    // A writer that does not hold the writers' lock cannot tell a leftover from the temporary
    // file of a writer at work, so replacing never removes one.
    const TemporaryDirectory folder;
    const fs::path target = folder.path() / "doc.json";
    // This name has the sixRandomCharacters shape for doc.json, yet replace must leave it and its
    // content as they are.
    writeFile(folder.path() / ".doc.json.a1B2c3", "another writer's");
    PelmAtomicFile::replace(target, "new", {.naming = Naming::sixRandomCharacters});
    EXPECT_EQ(readFile(folder.path() / ".doc.json.a1B2c3"), "another writer's");
}

TEST(PelmAtomicFile, SettingAsideNeverReplacesAFile) {
    struct Case {
        PelmAtomicFile::AsideMode mode;
        bool nameKept;
    };
    // move takes the file off its old name; keepName leaves the damaged content under the old name
    // as well as the new one.
    for (const Case c : {Case{PelmAtomicFile::AsideMode::move, false},
                         Case{PelmAtomicFile::AsideMode::keepName, true}}) {
        const TemporaryDirectory folder;
        const fs::path file = folder.path() / "history.json";
        writeFile(file, "damaged");
        writeFile(folder.path() / "history.json.corrupt-1", "earlier");

        const PelmAtomicFile::SetAsideResult aside =
            PelmAtomicFile::setAside(file, "history.json.corrupt-1", c.mode);

        // "history.json.corrupt-1" is already taken, so the requested name gets "-2" appended and
        // the earlier file keeps its content.
        EXPECT_EQ(aside.keptAs, folder.path() / "history.json.corrupt-1-2");
        EXPECT_EQ(aside.nameKept, c.nameKept);
        EXPECT_EQ(readFile(aside.keptAs), "damaged");
        EXPECT_EQ(readFile(folder.path() / "history.json.corrupt-1"), "earlier");
        EXPECT_EQ(fs::exists(file), c.nameKept);
    }
}

}  // namespace
}  // namespace pelm
