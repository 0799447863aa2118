#include "dovrel/app/frame/StudioURLRouter.h"

#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/ProfilesViewModel.h"
#include "dovrel/app/viewmodels/StudioDependencies.h"
#include "dovrel/app/viewmodels/URLCommandsViewModel.h"
#include "tests/dovrel/app/frame/StudioTestWorld.h"
#include "tests/pelmkit/ui/frame/QtGuiTestApplication.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using dovrel::StudioURLRouter;
using dovrel::TweakSidebarDestination;
using Kind = TweakSidebarDestination::Kind;

class StudioURLRouterTest : public ::testing::Test {
  protected:
    test_support::StudioTestWorld world;
    std::unique_ptr<dovrel::TweakStudioViewModel> viewModel =
        std::make_unique<dovrel::TweakStudioViewModel>(
            dovrel::TweakStudioViewModel::systemDependencies());
    // The destination the page had when the Studio was asked to come forward.
    std::vector<std::string> destinationsWhenOpened;
    StudioURLRouter router{*viewModel};

    void SetUp() override {
        viewModel->urlCommands().setOnOpenStudioRequested([this] {
            destinationsWhenOpened.push_back(viewModel->catalog().selectedDestination().id());
        });
    }
};

TEST_F(StudioURLRouterTest, ACategoryAddressBringsTheStudioForwardThenOpensTheCategory) {
    EXPECT_TRUE(router.open("dovrel://category/dock"));
    EXPECT_EQ(viewModel->catalog().selectedDestination(),
              TweakSidebarDestination::category(dovrel::TweakCategory::dock));
    EXPECT_EQ(destinationsWhenOpened, std::vector<std::string>{"all"});
    EXPECT_TRUE(router.open("dovrel://open?section=AUDIT"));
    EXPECT_EQ(viewModel->catalog().selectedDestination().kind(), Kind::audit);
}

TEST_F(StudioURLRouterTest, AddressesThatAreNotOursDoNothingAtAll) {
    for (const char* url : {"https://example.com", "dovrel://profile", "dovrel://nowhere/x"}) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(router.open(url));
    }
    EXPECT_TRUE(destinationsWhenOpened.empty());
    EXPECT_EQ(viewModel->catalog().selectedDestination().kind(), Kind::all);
}

TEST_F(StudioURLRouterTest, AProfileAddressOnlyOffersTheProfileUntilTheUserApplies) {
    ASSERT_TRUE(router.open("dovrel://profile?id=ultra-producer"));
    EXPECT_EQ(viewModel->catalog().selectedDestination().kind(), Kind::profiles);
    EXPECT_EQ(router.linkedProfileIDText().toStdString(), "ultra-producer");
    EXPECT_EQ(router.linkedProfileName().toStdString(), "Ultra Producer Mode");
    EXPECT_FALSE(viewModel->isBusy()) << "a link applies nothing by itself";

    router.applyLinkedProfile();
    EXPECT_TRUE(test_support::processEventsUntil([this] {
        return viewModel->profiles().lastAppliedProfileID() ==
                   std::optional<std::string>("ultra-producer") &&
               !viewModel->isBusy();
    }));
    EXPECT_TRUE(router.linkedProfileIDText().isEmpty());
}

TEST_F(StudioURLRouterTest, TheOfferIsTheViewModelsRequestWhicheverWayTheAddressCame) {
    int changes = 0;
    QObject::connect(&router, &StudioURLRouter::linkedProfileChanged, [&changes] { ++changes; });
    viewModel->urlCommands().handleURLCommand(
        *dovrel::TweakURLCommand::parse("dovrel://profile?id=ultra-producer"));
    EXPECT_EQ(router.linkedProfileIDText().toStdString(), "ultra-producer");
    EXPECT_GE(changes, 1);

    router.dismissLinkedProfile();
    EXPECT_FALSE(viewModel->urlCommands().requestedProfileID().has_value());
    EXPECT_TRUE(router.linkedProfileIDText().isEmpty());

    ASSERT_TRUE(router.open("dovrel://profile?id=ultra-producer"));
    EXPECT_EQ(viewModel->urlCommands().requestedProfileID(),
              std::optional<std::string>("ultra-producer"));
}

TEST_F(StudioURLRouterTest, AnUnknownProfileShowsTheProfilesPageAndAnErrorToast) {
    viewModel->setLanguage(pelm::PelmLanguage::tr);
    ASSERT_TRUE(router.open("dovrel://profile?id=nope"));
    EXPECT_EQ(viewModel->catalog().selectedDestination().kind(), Kind::profiles);
    EXPECT_EQ(viewModel->toastMessage(), std::optional<std::string>("Bilinmeyen profil 'nope'."));
    EXPECT_TRUE(viewModel->toastIsError());
    EXPECT_TRUE(router.linkedProfileIDText().isEmpty());
}

}  // namespace
