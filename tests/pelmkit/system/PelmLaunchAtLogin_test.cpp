#include "pelmkit/core/system/PelmLaunchAtLogin.h"

#include "pelmkit/core/system/PelmUserDefaults.h"
#include "tests/support/IsolatedHomeEnvironment.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/TextFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

namespace pelm {
namespace {

namespace fs = std::filesystem;
using test_support::readFile;
using test_support::ScopedEnvironmentVariable;
using test_support::TemporaryDirectory;
using test_support::writeFile;
using ::testing::HasSubstr;

// Points XDG_CONFIG_HOME at a folder of the test's own.
class PelmLaunchAtLoginTest : public ::testing::Test {
  protected:
    fs::path entry() const {
        return folder_.path() / "config" / "autostart" /
               (PelmUserDefaults::applicationDomain() + ".desktop");
    }

    TemporaryDirectory folder_;
    ScopedEnvironmentVariable configHome_{"XDG_CONFIG_HOME", (folder_.path() / "config").string()};
};

TEST_F(PelmLaunchAtLoginTest, WritesAndRemovesTheAutostartEntry) {
    EXPECT_EQ(PelmLaunchAtLogin::autostartEntryPath(), entry());
    EXPECT_FALSE(PelmLaunchAtLogin::isEnabled());

    ASSERT_TRUE(PelmLaunchAtLogin::setEnabled(true));
    EXPECT_TRUE(PelmLaunchAtLogin::isEnabled());
    const std::string text = readFile(entry());
    const std::string executable = fs::read_symlink("/proc/self/exe").string();
    EXPECT_THAT(text, ::testing::StartsWith("[Desktop Entry]\nType=Application\nName="));
    EXPECT_THAT(text,
                HasSubstr("\nExec=" + PelmLaunchAtLogin::desktopExecArgument(executable) + "\n"));
    EXPECT_EQ(
        std::distance(fs::directory_iterator(entry().parent_path()), fs::directory_iterator()),
        1);  // no temporary file left behind

    ASSERT_TRUE(PelmLaunchAtLogin::setEnabled(false));
    EXPECT_FALSE(fs::exists(entry()));
    EXPECT_FALSE(PelmLaunchAtLogin::isEnabled());
    EXPECT_TRUE(PelmLaunchAtLogin::setEnabled(false));
}

TEST_F(PelmLaunchAtLoginTest, AnEntryTheDesktopSwitchedOffIsNotEnabled) {
    fs::create_directories(entry().parent_path());
    for (const char* switchedOff : {"X-GNOME-Autostart-enabled=false", "Hidden=true"}) {
        writeFile(entry(),
                  std::string("[Desktop Entry]\nType=Application\nExec=x\n") + switchedOff + "\n");
        EXPECT_FALSE(PelmLaunchAtLogin::isEnabled()) << switchedOff;
    }
    writeFile(entry(), "[Desktop Entry]\nExec=x\n[Desktop Action new]\nHidden=true\n");
    EXPECT_TRUE(PelmLaunchAtLogin::isEnabled());
    writeFile(entry(), "not a desktop entry\n");
    EXPECT_FALSE(PelmLaunchAtLogin::isEnabled());
}

TEST_F(PelmLaunchAtLoginTest, FailsWhenTheFolderCannotBeMade) {
    fs::create_directories(folder_.path() / "config");
    writeFile(folder_.path() / "config" / "autostart", "a file in the way");
    EXPECT_FALSE(PelmLaunchAtLogin::setEnabled(true));
    EXPECT_FALSE(PelmLaunchAtLogin::isEnabled());
}

TEST(PelmLaunchAtLoginExec, QuotesWhatTheLauncherWouldRead) {
    struct Case {
        const char* argument;
        const char* written;
    };
    const std::vector<Case> cases{
        {"/usr/bin/dovrel", "/usr/bin/dovrel"},
        {"/opt/My Apps/dovrel", "\"/opt/My Apps/dovrel\""},
        {"/opt/100%/dovrel", "/opt/100%%/dovrel"},
        {"/opt/$HOME/a\"b`c", "\"/opt/\\\\$HOME/a\\\\\"b\\\\`c\""},
        {"/opt/back\\slash", "\"/opt/back\\\\\\\\slash\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PelmLaunchAtLogin::desktopExecArgument(c.argument), c.written) << c.argument;
    }
}

}  // namespace
}  // namespace pelm
