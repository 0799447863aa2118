#include "dovrel/core/engine/ScreenshotLocation.h"

#include "tests/support/ScopedCurrentDirectory.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/ScopedTestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dovrel {
namespace {

namespace fs = std::filesystem;
using test_support::ScopedTestHome;

// Every file and folder below `folder`, so a test sees whatever anything made there.
std::vector<fs::path> contentsOf(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        found.push_back(entry.path());
    }
    return found;
}

class ScreenshotLocationTest : public ::testing::Test {
  protected:
    ScopedTestHome home_;
};

TEST_F(ScreenshotLocationTest, OnlyAbsoluteFoldersOfOurOwnAreAccepted) {
    const std::string home = home_.home().string();
    struct Case {
        std::string folder;
        std::optional<std::string> accepted;
    };
    const std::vector<Case> cases = {
        {"~/Pictures/Shots", home + "/Pictures/Shots"},
        {"~", home},
        {"~/", home + "/"},
        {"/tmp/Shots", "/tmp/Shots"},
        {"/tmp/a b/./c", "/tmp/a b/./c"},  // "." changes nothing the folder means
        // Relative text would land under whatever folder the caller works in.
        {"Shots", std::nullopt},
        {"./Shots", std::nullopt},
        {"", std::nullopt},
        // Another user's home, or a tilde that is not ours.
        {"~root/x", std::nullopt},
        {"~root", std::nullopt},
        {"~-/x", std::nullopt},
        // ".." climbs out of the folder the text seems to name.
        {"~/../..", std::nullopt},
        {"~/Pictures/../../elsewhere", std::nullopt},
        {"/tmp/..", std::nullopt},
        {"/tmp/../etc/x", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.folder + "'");
        EXPECT_EQ(ScreenshotLocation::acceptedScreenshotFolder(c.folder), c.accepted);
    }
}

TEST_F(ScreenshotLocationTest, ATildeUnderARelativeHomeIsNotAccepted) {
    const test_support::ScopedEnvironmentVariable relativeHome("HOME", "relative/home");
    EXPECT_EQ(ScreenshotLocation::acceptedScreenshotFolder("~/Shots"), std::nullopt);
    EXPECT_EQ(ScreenshotLocation::acceptedScreenshotFolder("/tmp/Shots"), "/tmp/Shots");
}

TEST_F(ScreenshotLocationTest, OnlyAnAcceptedFolderIsMade) {
    const fs::path work = home_.root() / "work";
    fs::create_directories(work);
    {
        const test_support::ScopedCurrentDirectory inWork(work);
        for (const std::string folder : {"Shots", "~/../escaped", "~root/x", ""}) {
            SCOPED_TRACE("'" + folder + "'");
            EXPECT_EQ(ScreenshotLocation::preparedScreenshotFolder(folder), folder);
        }
    }
    EXPECT_TRUE(contentsOf(work).empty());
    EXPECT_FALSE(fs::exists(home_.root() / "escaped"));

    EXPECT_EQ(ScreenshotLocation::preparedScreenshotFolder("~/Pictures/Shots"),
              (home_.home() / "Pictures/Shots").string());
    EXPECT_TRUE(fs::is_directory(home_.home() / "Pictures/Shots"));
    const fs::path absolute = home_.root() / "absolute" / "Shots";
    EXPECT_EQ(ScreenshotLocation::preparedScreenshotFolder(absolute.string()), absolute.string());
    EXPECT_TRUE(fs::is_directory(absolute));
}

}  // namespace
}  // namespace dovrel
