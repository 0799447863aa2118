// What the Studio does with a "dovrel:" address: open its page, offer a profile, apply nothing.

#include "dovrel/app/viewmodels/URLCommandsViewModel.h"

#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/ProfilesViewModel.h"
#include "dovrel/app/viewmodels/StudioQtText.h"
#include "tests/dovrel/app/StudioViewModelFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace dovrel {
namespace {

using test_support::processEventsUntil;

class URLCommandsViewModelTest : public test_support::StudioViewModelFixture {
  protected:
    // What the application frame does with an address: only a "dovrel:" command reaches the
    // view model.
    void open(const QString& url) {
        if (const auto command = TweakURLCommand::parse(stdText(url))) {
            viewModel().urlCommands().handleURLCommand(*command);
        }
    }
};

TEST_F(URLCommandsViewModelTest, AddressesOpenPagesAndNeverApplyAProfileThemselves) {
    auto& model = viewModel();
    ASSERT_TRUE(reloadAndWait(false));
    int opened = 0;
    model.urlCommands().setOnOpenStudioRequested([&] { ++opened; });
    struct Case {
        QString url;
        std::string page;
    };
    const Case cases[] = {
        {"dovrel://open", "all"},
        {"dovrel://open?section=Audit", "audit"},
        {"dovrel://studio?section=favorites", "all"},
        {"dovrel://?section=history", "snapshots"},
        {"dovrel://category/Dock", "category.dock"},
    };
    for (const auto& testCase : cases) {
        open(testCase.url);
        EXPECT_EQ(model.catalog().selectedDestination().id(), testCase.page)
            << testCase.url.toStdString();
    }
    EXPECT_EQ(opened, 5);
    EXPECT_TRUE(
        logged(pelm::PelmLogLevel::info, "url", "Handling URL command: openCategory(dock)"));

    open("dovrel://profile/turbo");
    const auto turbo = model.profiles().profile("turbo");
    ASSERT_TRUE(turbo);
    EXPECT_EQ(model.catalog().selectedDestination().id(), "profiles");
    EXPECT_EQ(model.urlCommands().requestedProfileID(), turbo->id);
    EXPECT_EQ(model.urlCommands().requestedProfileDiffForView().size(),
              static_cast<qsizetype>(model.profiles().profileDiff(*turbo).size()));
    EXPECT_FALSE(model.isBusy());
    EXPECT_FALSE(model.profiles().lastAppliedProfileID());

    model.urlCommands().applyRequestedProfile();
    EXPECT_FALSE(model.urlCommands().requestedProfileID());
    ASSERT_TRUE(processEventsUntil([&] { return !model.isBusy(); }));
    EXPECT_EQ(model.profiles().lastAppliedProfileID(), turbo->id);

    EXPECT_EQ(toastOf([&] { open("dovrel://profile/no-such-profile"); }),
              "Unknown profile 'no-such-profile'.");
    EXPECT_TRUE(model.toastIsError());
    EXPECT_FALSE(model.urlCommands().requestedProfileID());
    open("mailto:someone");
    EXPECT_EQ(opened, 7);
}

}  // namespace
}  // namespace dovrel
