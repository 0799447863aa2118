// The suite's companion applications: scanned, suggested per category, hidden, and opened.

#include "dovrel/app/viewmodels/CompanionsViewModel.h"

#include "dovrel/core/companions/PelmSystemCompanionCatalog.h"
#include "tests/dovrel/app/StudioViewModelFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace dovrel {
namespace {

using test_support::processEventsUntil;

class CompanionsViewModelTest : public test_support::StudioViewModelFixture {};

TEST_F(CompanionsViewModelTest, CompanionsAreScannedSuggestedAndOpened) {
    auto& model = viewModel();
    // Before any scan, the checker reports Belvast as not installed.
    EXPECT_FALSE(model.companions().isBelvastInstalled());
    // The toast counts every catalog entry, so at this point none of the catalog's apps is
    // reported installed.
    const auto total = PelmSystemCompanionCatalog::all().size();
    EXPECT_EQ(toastOf([&] { model.companions().refreshSystemCompanions(true); }),
              std::to_string(total) + " Fennimor system app(s) available to install.");
    EXPECT_FALSE(model.companions().uninstalledCompanions(TweakCategory::dock).empty());
    // Dismissing the dock category hides its suggestions even though the apps stay uninstalled.
    model.companions().dismissInlineCompanions(TweakCategory::dock);
    EXPECT_TRUE(model.companions().uninstalledCompanions(TweakCategory::dock).empty());

    model.companions().openBelvast();
    // Opening goes through the event loop, so the test waits for the workspace to record the call;
    // while Belvast is missing, the maker's website is opened.
    ASSERT_TRUE(processEventsUntil([&] { return workspace->calls().size() == 1; }));
    EXPECT_EQ(workspace->calls().back(),
              "url:" + std::string(PelmSystemCompanion::kMakerWebsiteURLString));

    // Once every companion reports installed, a forced refresh switches to the all-installed
    // toast.
    companionChecker->installAll();
    EXPECT_EQ(toastOf([&] { model.companions().refreshSystemCompanions(true); }),
              "All " + std::to_string(total) + " Fennimor system apps are installed.");
    EXPECT_TRUE(model.companions().isBelvastInstalled());
    EXPECT_EQ(model.companions().installedSystemCompanions().size(), total);
    // With Belvast installed, opening launches the application bundle instead of the website.
    model.companions().openBelvast();
    ASSERT_TRUE(processEventsUntil([&] { return workspace->calls().size() == 2; }));
    EXPECT_EQ(workspace->calls().back(), "application:/Applications/Belvast.app");
}

}  // namespace
}  // namespace dovrel
