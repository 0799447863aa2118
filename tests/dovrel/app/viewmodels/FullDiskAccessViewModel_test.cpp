// The Full Disk Access banner: what refused writes add to it and its three actions.

#include "dovrel/app/viewmodels/FullDiskAccessViewModel.h"

#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/DockExtrasViewModel.h"
#include "tests/dovrel/app/StudioViewModelFixture.h"

#include <gtest/gtest.h>

namespace dovrel {
namespace {

using test_support::processEventsUntil;

class FullDiskAccessViewModelTest : public test_support::StudioViewModelFixture {};

TEST_F(FullDiskAccessViewModelTest, TheBannersActionsLaunchAndRelaunchOnlyWhenTheyStarted) {
    auto& model = viewModel();
    auto& banner = model.fullDiskAccess();
    executor->denyDomain("com.apple.Safari");
    ASSERT_TRUE(toastAfter(
        [&] { model.catalog().rollbackTweak(*TweakCatalog::tweak("apps.safari-status-bar")); }));
    ASSERT_EQ(banner.fdaBlockedDomainsForView(), QStringList{"com.apple.Safari"});
    banner.dismissFullDiskAccessBanner();
    EXPECT_TRUE(banner.fdaBlockedDomainsForView().isEmpty());
    EXPECT_EQ(banner.fdaSkippedCount(), 0);

    banner.openFullDiskAccessSettings();
    ASSERT_TRUE(processEventsUntil([&] { return workspace->calls().size() == 1; }));
    EXPECT_EQ(workspace->calls().front(),
              "url:x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles");
    banner.relaunchAppForPermissions();
    ASSERT_TRUE(processEventsUntil([&] { return workspace->calls().size() == 3; }));
    EXPECT_EQ(workspace->calls()[1], "new-instance");
    EXPECT_EQ(workspace->calls()[2], "quit");

    // A relaunch that could not start leaves this instance running and says why.
    workspace->failLaunchesWith("no such program");
    EXPECT_EQ(toastOf([&] { banner.relaunchAppForPermissions(); }), "no such program");
    EXPECT_TRUE(model.toastIsError());
    EXPECT_EQ(toastOf([&] { model.dockExtras().openTerminalApp(); }), "no such program");
    EXPECT_EQ(workspace->calls().size(), 3U);
}

}  // namespace
}  // namespace dovrel
