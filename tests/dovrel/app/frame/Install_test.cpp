#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedTestHome.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/TextFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

// The build installed into a fresh prefix, and the installed programs run from there as a user
// would run them: with no variable pointing at the build's stand-ins.
class InstallTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        prefix_ = new test_support::TemporaryDirectory();
        test_support::TemporaryDirectory output;
        const auto result = test_support::runProgramWithin(
            120s, DOVREL_CMAKE_COMMAND,
            {"--install", DOVREL_BUILD_DIR, "--prefix", prefix_->path().string()},
            test_support::isolatedEnvironment(output.path(), output.path()), output.path());
        installStatus_ = result.exitStatus;
        installOutput_ = result.out + result.err;
    }
    static void TearDownTestSuite() { delete prefix_; }

    void SetUp() override { ASSERT_EQ(installStatus_, 0) << installOutput_; }

    static std::filesystem::path installed(const std::string& relative) {
        return prefix_->path() / relative;
    }
    test_support::ProcessResult run(const std::string& program,
                                    const std::vector<std::string>& arguments) {
        return test_support::runProgramWithin(
            60s, installed(program).string(), arguments,
            test_support::isolatedEnvironment(home.home(), home.preferences()), output.path());
    }

    test_support::ScopedTestHome home;
    test_support::TemporaryDirectory output;

  private:
    static inline test_support::TemporaryDirectory* prefix_ = nullptr;
    static inline int installStatus_ = -1;
    static inline std::string installOutput_;
};

TEST_F(InstallTest, ProgramsGoToBinAndTheStandinsToLibexecOnly) {
    for (const char* file :
         {"bin/dovrel", "bin/dovrel-studio", "libexec/dovrel/defaults", "libexec/dovrel/killall",
          "share/icons/hicolor/scalable/apps/dovrel-studio.svg"}) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(std::filesystem::is_regular_file(installed(file)));
    }
    // A `killall` of ours in bin/ would shadow the system's.
    EXPECT_FALSE(std::filesystem::exists(installed("bin/killall")));
    EXPECT_FALSE(std::filesystem::exists(installed("bin/defaults")));
}

TEST_F(InstallTest, TheDesktopEntryHandlesDovrelAddresses) {
    const std::string entry =
        test_support::readFile(installed("share/applications/dovrel-studio.desktop"));
    EXPECT_THAT(entry, HasSubstr("\nMimeType=x-scheme-handler/dovrel;\n"));
    EXPECT_THAT(entry, HasSubstr("\nExec=dovrel-studio %u\n"));
    EXPECT_THAT(entry, HasSubstr("\nName=Dovrel\n"));
}

TEST_F(InstallTest, TheInstalledProgramsRunAndFindTheirStandins) {
    const auto list = run("bin/dovrel", {"list"});
    EXPECT_EQ(list.exitStatus, 0) << list.err;
    EXPECT_THAT(list.out, HasSubstr("[dock] dock.tilesize — "));

    // Reading a live value runs the `defaults` stand-in from libexec/dovrel.
    const auto get = run("bin/dovrel", {"get", "dock.tilesize"});
    EXPECT_EQ(get.exitStatus, 0) << get.err;
    EXPECT_THAT(get.out, HasSubstr("dock.tilesize = "));

    const auto version = run("bin/dovrel-studio", {"--version"});
    EXPECT_EQ(version.exitStatus, 0) << version.err;
    EXPECT_EQ(version.out, "Dovrel v1.0.0 (100)\n");
}

}  // namespace
