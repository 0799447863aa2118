// Launch App and Open App start the bundle's own program with no arguments, never through a
// shell: a bundle named with shell syntax starts just that program.

#include "dovrel/app/viewmodels/ProcessStudioWorkspace.h"
#include "tests/pelmkit/PelmSuiteTestSupport.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace dovrel {
namespace {

TEST(ApplicationLaunch, StartsTheBundlesProgramWithNoArgumentsAndNoShell) {
    const test_support::TemporaryDirectory folder;
    const auto marker = folder.path() / "started";
    const auto injected = folder.path() / "injected";
    const auto bundle = pelm::testing::writeBundle(
        folder.path(), "Evil; touch " + injected.string() + "; x", "com.example.evil", "Evil");
    pelm::testing::writeScript(bundle / "Contents" / "MacOS" / "Evil",
                               "echo \"$#\" > '" + marker.string() + "'\n");

    ProcessStudioWorkspace workspace;
    workspace.openApplication(bundle);
    ASSERT_TRUE(pelm::testing::eventually(
        [&] { return std::filesystem::exists(marker) && std::filesystem::file_size(marker) > 0; }));
    EXPECT_EQ(test_support::readFile(marker), "0\n");
    EXPECT_FALSE(std::filesystem::exists(injected));

    EXPECT_THROW(workspace.openApplication(folder.path() / "Missing.app"), std::runtime_error);
    // A bundle whose program is missing cannot be started either.
    const auto empty =
        pelm::testing::writeBundle(folder.path(), "Empty", "com.example.empty", "Empty");
    EXPECT_THROW(workspace.openApplication(empty), std::runtime_error);
}

}  // namespace
}  // namespace dovrel
