#include "dovrel/app/frame/StudioURLRouter.h"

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
    StudioURLRouter router{
        *viewModel,
        [this] { destinationsWhenOpened.push_back(viewModel->selectedDestination().id()); },
        nullptr};
};

TEST(StudioURLRouterSections, EverySectionWordLeadsToItsPage) {
    const std::vector<std::pair<std::optional<std::string>, Kind>> cases{
        {std::nullopt, Kind::all},
        {"modified", Kind::modified},
        {"score", Kind::audit},
        {"per-app", Kind::perApp},
        {"companions", Kind::systemApps},
        {"history", Kind::snapshots},
        {"qr", Kind::wifiQR},
        {"logs", Kind::versionAndLogs},
        {"favorites", Kind::all},
        {"dock", Kind::all},
        {"", Kind::all},
    };
    for (const auto& [word, kind] : cases) {
        SCOPED_TRACE(word.value_or("(none)"));
        EXPECT_EQ(StudioURLRouter::destinationForSection(word).kind(), kind);
    }
}

TEST_F(StudioURLRouterTest, ACategoryAddressBringsTheStudioForwardThenOpensTheCategory) {
    EXPECT_TRUE(router.open("dovrel://category/dock"));
    EXPECT_EQ(viewModel->selectedDestination(),
              TweakSidebarDestination::category(dovrel::TweakCategory::dock));
    EXPECT_EQ(destinationsWhenOpened, std::vector<std::string>{"all"});
    EXPECT_TRUE(router.open("dovrel://open?section=AUDIT"));
    EXPECT_EQ(viewModel->selectedDestination().kind(), Kind::audit);
}

TEST_F(StudioURLRouterTest, AddressesThatAreNotOursDoNothingAtAll) {
    for (const char* url : {"https://example.com", "dovrel://profile", "dovrel://nowhere/x"}) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(router.open(url));
    }
    EXPECT_TRUE(destinationsWhenOpened.empty());
    EXPECT_EQ(viewModel->selectedDestination().kind(), Kind::all);
}

TEST_F(StudioURLRouterTest, AProfileAddressOnlyOffersTheProfileUntilTheUserApplies) {
    ASSERT_TRUE(router.open("dovrel://profile?id=ultra-producer"));
    EXPECT_EQ(viewModel->selectedDestination().kind(), Kind::profiles);
    EXPECT_EQ(router.linkedProfileIDText().toStdString(), "ultra-producer");
    EXPECT_EQ(router.linkedProfileName().toStdString(), "Ultra Producer Mode");
    EXPECT_FALSE(viewModel->isBusy()) << "a link applies nothing by itself";

    router.applyLinkedProfile();
    EXPECT_TRUE(test_support::processEventsUntil([this] {
        return viewModel->lastAppliedProfileID() == std::optional<std::string>("ultra-producer") &&
               !viewModel->isBusy();
    }));
    EXPECT_TRUE(router.linkedProfileIDText().isEmpty());
}

TEST_F(StudioURLRouterTest, AnUnknownProfileShowsTheProfilesPageAndAnErrorToast) {
    viewModel->setLanguage(pelm::PelmLanguage::tr);
    ASSERT_TRUE(router.open("dovrel://profile?id=nope"));
    EXPECT_EQ(viewModel->selectedDestination().kind(), Kind::profiles);
    EXPECT_EQ(viewModel->toastMessage(), std::optional<std::string>("Bilinmeyen profil 'nope'."));
    EXPECT_TRUE(viewModel->toastIsError());
    EXPECT_TRUE(router.linkedProfileIDText().isEmpty());
}

}  // namespace
