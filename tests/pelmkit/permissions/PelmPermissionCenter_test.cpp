/*
 * Tests PelmPermissionCenter's checks of the platform's privacy permissions, along with
 * normalizedFilePath from PelmPathNormalization. Full disk access is judged by probing files and
 * folders under a home and a system root that a fixture fills per case. Code requirement text is
 * sorted into PelmCodeSignatureStatus kinds, and paths are classified into
 * PelmProtectedFolderCategory values. A skip rule decides which subfolders a scan must leave out
 * so it causes no prompt. Permission kinds map to raw values and settings addresses, and opening a
 * settings pane writes one log entry.
 */
#include "pelmkit/core/permissions/PelmPermissionCenter.h"

#include "pelmkit/core/files/PelmPathNormalization.h"
#include "tests/support/IsolatedHomeEnvironment.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/TextFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pelm {
namespace {

namespace fs = std::filesystem;
using test_support::TemporaryDirectory;
using test_support::writeFile;
using ::testing::HasSubstr;

TEST(PelmPathNormalization, ExpandsMakesAbsoluteStandardisesAndDropsOneTrailingSlash) {
    // Expected values are built from HOME and the working folder, so the cases hold on any
    // machine.
    const std::string home = std::getenv("HOME");
    const std::string cwd = fs::current_path().string();
    struct Case {
        std::string path;
        std::string expected;
    };
    // Only one trailing slash is dropped, and "/" stays itself. "/.." stays at the root. "~"
    // expands from HOME, but "~name" for an unknown user is left as a relative path under the
    // working folder.
    const std::vector<Case> cases{
        {"/", "/"},
        {"/Users/ada/", "/Users/ada"},
        {"/Users/ada/Library/../Desktop/./x", "/Users/ada/Desktop/x"},
        {"/Users//ada", "/Users/ada"},
        {"/..", "/"},
        {"~", home},
        {"~/Desktop/", home + "/Desktop"},
        {"relative/dir", cwd + "/relative/dir"},
        {"~nosuchuser-dovrel/x", cwd + "/~nosuchuser-dovrel/x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(normalizedFilePath(c.path), c.expected) << c.path;
    }
}

// A home folder and a system root in a temporary folder, filled per case.
class FullDiskAccessProbe : public ::testing::Test {
  public:
    // home and system are fresh subfolders of one temporary folder, so no case touches the real
    // home or system root.
    fs::path home() const { return folder_.path() / "home"; }
    fs::path system() const { return folder_.path() / "system"; }
    // Creates the parents first, so any nested protected path can be made with a single call.
    void file(const fs::path& path) {
        fs::create_directories(path.parent_path());
        writeFile(path, "x");
    }

    TemporaryDirectory folder_;
};

// Any one probed item that opens grants access. The system database counts only when includeSystem
// is true, and a plain file at the Mail path does not count as the folder.
TEST_F(FullDiskAccessProbe, OpensTheProtectedFilesAndFoldersInTurn) {
    struct Case {
        const char* name;
        std::function<void(FullDiskAccessProbe&)> prepare;
        bool includeSystem;
        bool granted;
    };
    const std::vector<Case> cases{
        {"nothing there", [](auto&) {}, true, false},
        {"system database, asked for",
         [](auto& t) { t.file(t.system() / "Library/Application Support/com.apple.TCC/TCC.db"); },
         true, true},
        {"system database, not asked for",
         [](auto& t) { t.file(t.system() / "Library/Application Support/com.apple.TCC/TCC.db"); },
         false, false},
        {"Safari bookmarks", [](auto& t) { t.file(t.home() / "Library/Safari/Bookmarks.plist"); },
         false, true},
        {"Messages database", [](auto& t) { t.file(t.home() / "Library/Messages/chat.db"); }, false,
         true},
        {"Mail folder", [](auto& t) { fs::create_directories(t.home() / "Library/Mail"); }, false,
         true},
        {"a file named Mail is no folder", [](auto& t) { t.file(t.home() / "Library/Mail"); },
         false, false},
        {"only the trash", [](auto& t) { fs::create_directories(t.home() / ".Trash"); }, false,
         true},
        {"a pipe in place of a database does not hang the probe",
         [](auto& t) {
             fs::create_directories(t.home() / "Library/Messages");
             // ASSERT here leaves only the lambda; the granted true row then shows the probe
             // treats a pipe as present without blocking on opening it.
             ASSERT_EQ(mkfifo((t.home() / "Library/Messages/chat.db").c_str(), 0600), 0);
         },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from empty folders, so a file left by an earlier case cannot grant
        // access.
        fs::remove_all(home());
        fs::remove_all(system());
        fs::create_directories(home());
        fs::create_directories(system());
        c.prepare(*this);
        // The home is passed with a trailing slash while the system root is not.
        EXPECT_EQ(PelmPermissionCenter::isFullDiskAccessGranted(home().string() + "/",
                                                                c.includeSystem, system()),
                  c.granted);
    }
}

// The test expects true from these checks for both values of the flag.
TEST(PelmPermissionCenter, ProbesThatNothingGuardsHereAnswerGranted) {
    EXPECT_TRUE(PelmPermissionCenter::isAccessibilityGranted(false));
    EXPECT_TRUE(PelmPermissionCenter::isAccessibilityGranted(true));
    EXPECT_TRUE(PelmPermissionCenter::isScreenRecordingGranted());
}

TEST(PelmPermissionCenter, RequirementsAreClassifiedByTheirWords) {
    using Status = PelmCodeSignatureStatus;
    struct Case {
        std::string requirement;
        Status expected;
    };
    // Text is trimmed before it is stored. Keywords match in any case, and any certificate or
    // anchor word makes the status stable even beside a cdhash. A cdhash alone is ad hoc, while an
    // identifier alone or blank text is unknown.
    const std::vector<Case> cases{
        {" \n\t ", Status::unknown()},
        {"  identifier \"com.x\" and CERTIFICATE LEAF = H\"ab\"\n",
         Status::stableCertificate("identifier \"com.x\" and CERTIFICATE LEAF = H\"ab\"")},
        {"anchor apple generic and certificate root = H\"x\"",
         Status::stableCertificate("anchor apple generic and certificate root = H\"x\"")},
        {"cdhash H\"01\" or anchor apple",
         Status::stableCertificate("cdhash H\"01\" or anchor apple")},
        {"cdhash H\"0123\"", Status::adHocCDHash("cdhash H\"0123\"")},
        {"identifier \"com.x\"", Status::unknown()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PelmPermissionCenter::classifyCodeRequirement(c.requirement), c.expected)
            << c.requirement;
    }
    // Only the certificate kind counts as stable for TCC; an ad hoc hash does not.
    EXPECT_TRUE(Status::stableCertificate("r").isStableForTCC());
    EXPECT_FALSE(Status::adHocCDHash("r").isStableForTCC());
    EXPECT_EQ(Status::adHocCDHash("cdhash H\"1\"").requirementSummary(), "cdhash H\"1\"");
    EXPECT_EQ(Status::unsignedCode().requirementSummary(), "unsigned");
    EXPECT_EQ(Status::unknown().requirementSummary(), "unknown");
    // Statuses compare by their requirement text too, not only by kind.
    EXPECT_NE(Status::stableCertificate("a"), Status::stableCertificate("b"));
}

TEST(PelmPermissionCenter, ProgramsHereCarryNoSignature) {
    // The test binary itself is expected to read as unsigned code.
    EXPECT_EQ(PelmPermissionCenter::codeSignatureStatus("/proc/self/exe"),
              PelmCodeSignatureStatus::unsignedCode());
    // A path that does not exist is unknown, not unsigned.
    EXPECT_EQ(PelmPermissionCenter::codeSignatureStatus("/nonexistent/Tool.app"),
              PelmCodeSignatureStatus::unknown());
}

TEST(PelmPermissionCenter, ClassifiesProtectedFolders) {
    using enum PelmProtectedFolderCategory;
    const std::string home = "/Users/ada";
    struct Case {
        std::string path;
        std::optional<PelmProtectedFolderCategory> expected;
    };
    // Folders match on whole path parts, so DesktopOld is no Desktop, and a trailing slash is
    // accepted. Photo libraries are caught by their extension in any letter case and on any
    // volume. Library app data covers folders inside Containers and the listed Application Support
    // entry, but not Library or Application Support themselves.
    const std::vector<Case> cases{
        {"/Users/ada/Desktop", desktop},
        {"/Users/ada/Desktop/notes/a.txt", desktop},
        {"/Users/ada/Desktop/", desktop},
        {"/Users/ada/DesktopOld", std::nullopt},
        {"/Users/ada/Documents/x", documents},
        {"/Users/ada/Downloads", downloads},
        {"/Volumes/Disk/Pictures/Photos Library.photoslibrary/originals", photosLibrary},
        {"/tmp/X.PhotosLibrary", photosLibrary},
        {"/Users/ada/Music/Music Library.musiclibrary", mediaLibrary},
        {"/Users/ada/Movies/TV Library.tvlibrary/x", mediaLibrary},
        {"/Users/ada/Library/Containers/com.apple.mail/Data", libraryAppData},
        {"/Users/ada/Library/Application Support/com.apple.TCC", libraryAppData},
        {"/Users/ada/Library/Application Support/com.apple.TCC/TCC.db", libraryAppData},
        {"/Users/ada/Library", std::nullopt},
        {"/Users/ada/Library/Application Support", std::nullopt},
        {"/Users/ada/Library/Application Support/Dovrel", std::nullopt},
        {"/Users/ada/Library/ContainersOld", std::nullopt},
        {"/Users/ada/Pictures", std::nullopt},
        {"~/Desktop", std::nullopt},  // the test's own home, not /Users/ada
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PelmPermissionCenter::classifyProtectedFolder(c.path, home + "/"), c.expected)
            << c.path;
    }
    // A path under ~ falls in a category only when the home given is ~ as well.
    EXPECT_EQ(PelmPermissionCenter::classifyProtectedFolder("~/Desktop/a", "~"), desktop);
}

TEST(PelmPermissionCenter, SkipRuleKeepsScansOutOfFoldersThatWouldPrompt) {
    const std::string home = "/Users/ada";
    struct Case {
        std::string path;
        std::string root;
        bool skip;
    };
    // Skipping applies to protected folders met while scanning above them. Nothing is skipped on
    // the way down to a chosen root or inside a root the user chose. A root of "/" still protects
    // the home's private folders, while a root on another volume does not.
    const std::vector<Case> cases{
        // Scanning the home folder.
        {"/Users/ada/Desktop", home, true},
        {"/Users/ada/Documents", home, true},
        {"/Users/ada/Downloads", home, true},
        {"/Users/ada/.Trash", home, true},
        {"/Users/ada/Library", home, true},
        {"/Users/ada/Projects", home, false},
        {"/Users/ada/Pictures/Photos Library.photoslibrary", home, true},
        // Scanning the Library.
        {"/Users/ada/Library/Mail", home + "/Library", true},
        {"/Users/ada/Library/Safari", home + "/Library", true},
        {"/Users/ada/Library/Containers", home + "/Library", true},
        {"/Users/ada/Library/Application Support", home + "/Library", false},
        {"/Users/ada/Library/Application Support/AddressBook", home + "/Library", true},
        {"/Users/ada/Library/Caches", home + "/Library", false},
        // Scanning inside a trap the user chose.
        {"/Users/ada/Library/Mail/V10", home + "/Library/Mail", false},
        {"/Users/ada/Library/Mail", home + "/Library/Mail", false},
        // On the way to a chosen root.
        {"/Users/ada/Pictures/P.photoslibrary", home + "/Pictures/P.photoslibrary/x", false},
        {"/Users/ada/Library", home + "/Library/Caches", false},
        // A folder inside Desktop is not caught by name when scanning above it.
        {"/Users/ada/Desktop/sub", home, false},
        // The whole disk as the root still protects the home folder.
        {"/Users/ada/Desktop", "/", true},
        {"/Users/ada/.Trash", "/", true},
        {"/Users/ada/Library", "/", true},
        {"/Users", "/", false},
        {"/", "/", false},
        // A root elsewhere leaves the home folder's private folders to the other rules.
        {"/Users/ada/Desktop", "/Volumes/Disk", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PelmPermissionCenter::shouldSkipSubdirectoryToAvoidTCCPrompts(c.path, c.root,
                                                                                false, home),
                  c.skip)
            << c.path << " under " << c.root;
        // With the third argument true, no path is ever skipped.
        EXPECT_FALSE(PelmPermissionCenter::shouldSkipSubdirectoryToAvoidTCCPrompts(c.path, c.root,
                                                                                   true, home));
    }
}

TEST(PelmSystemPermissionKind, RawValuesAndPanes) {
    struct Case {
        PelmSystemPermissionKind kind;
        const char* raw;
        const char* anchor;
    };
    using enum PelmSystemPermissionKind;
    const std::vector<Case> cases{
        {accessibility, "accessibility", "Privacy_Accessibility"},
        {screenRecording, "screenRecording", "Privacy_ScreenCapture"},
        {systemAudio, "systemAudio", "Privacy_AudioCapture"},
        {fullDiskAccess, "fullDiskAccess", "Privacy_AllFiles"},
        {filesAndFolders, "filesAndFolders", "Privacy_FilesAndFolders"},
        {automation, "automation", "Privacy_Automation"},
        {camera, "camera", "Privacy_Camera"},
        {microphone, "microphone", "Privacy_Microphone"},
        {localNetwork, "localNetwork", "Privacy_LocalNetwork"},
    };
    // Keeps the table and the list in step, so a new kind fails here until it gets a row.
    ASSERT_EQ(allSystemPermissionKinds().size(), cases.size());
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const Case& c = cases[index];
        // The list order must match the table order row by row.
        EXPECT_EQ(allSystemPermissionKinds()[index], c.kind);
        EXPECT_EQ(toRawValue(c.kind), c.raw);
        // Raw values round-trip from text back to the kind.
        EXPECT_EQ(systemPermissionKindFromRawValue(c.raw), c.kind);
        EXPECT_EQ(
            settingsURL(c.kind),
            std::string("x-apple.systempreferences:com.apple.preference.security?") + c.anchor);
    }
    // Raw lookups are case-sensitive, so a capitalized name finds nothing.
    EXPECT_EQ(systemPermissionKindFromRawValue("ScreenRecording"), std::nullopt);
    EXPECT_EQ(protectedFolderCategoryFromRawValue("libraryAppData"),
              PelmProtectedFolderCategory::libraryAppData);
    EXPECT_EQ(toRawValue(PelmProtectedFolderCategory::removableVolume), "removableVolume");
    EXPECT_EQ(protectedFolderCategoryFromRawValue("Desktop"), std::nullopt);
}

TEST(PelmPermissionCenter, OpeningAPaneLogsTheRequest) {
    TemporaryDirectory folder;
    // The log lambda discards what it is given; the test reads back through recentEntries instead.
    auto logger = std::make_shared<PelmAppLogger>(
        "Dovrel", folder.path() / "logs", 1 << 20, 1,
        [] {
            return PelmAppVersion{"1.0", "1"};
        },
        [](PelmLogLevel, const std::string&, const std::string&, const std::string&) {});
    // Opening the pane is expected to log exactly one entry in the "permissions" category that
    // carries the full disk access settings address.
    PelmPermissionCenter::openSystemSettings(PelmSystemPermissionKind::fullDiskAccess, logger);

    const std::vector<PelmLogEntry> entries = logger->recentEntries(10, PelmLogLevel::debug);
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0].category, "permissions");
    EXPECT_THAT(entries[0].message,
                HasSubstr("x-apple.systempreferences:com.apple.preference.security?"
                          "Privacy_AllFiles"));
}

}  // namespace
}  // namespace pelm
