#include "dovrel/app/frame/StudioFramePresenter.h"

#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/StudioDependencies.h"
#include "dovrel/app/views/TweakSidebarPresenter.h"
#include "tests/dovrel/app/frame/StudioTestWorld.h"
#include "tests/pelmkit/ui/frame/QtGuiTestApplication.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using dovrel::StudioFramePresenter;
using dovrel::TweakSidebarDestination;
using pelm::PelmLanguage;

TEST(StudioFramePresenter, TextsInEnglishAndTurkish) {
    const auto english = StudioFramePresenter::frameTexts(3, PelmLanguage::en);
    const auto turkish = StudioFramePresenter::frameTexts(3, PelmLanguage::tr);
    EXPECT_EQ(english.at("modifiedCount"), "3 modified tweaks");
    EXPECT_EQ(turkish.at("modifiedCount"), "3 aktif ayar");
    EXPECT_EQ(english.at("apply"), "Apply");
    EXPECT_EQ(turkish.at("apply"), "Uygula");
    EXPECT_EQ(turkish.at("pageNotBuilt"), "Bu sayfanın görünümü henüz hazır değil.");
    EXPECT_EQ(english.size(), turkish.size());
}

TEST(StudioFramePresenter, TheSidebarListsEveryPageOnceInTheCurrentLanguage) {
    test_support::StudioTestWorld world;
    dovrel::TweakStudioViewModel viewModel(dovrel::TweakStudioViewModel::systemDependencies());
    StudioFramePresenter presenter(viewModel);
    int changes = 0;
    QObject::connect(&presenter, &StudioFramePresenter::frameChanged, [&changes] { ++changes; });

    const auto items = presenter.sidebarItems();
    ASSERT_EQ(items.size(), 4U + 12U + 6U);
    EXPECT_EQ(items.front().id, "all");
    EXPECT_EQ(items[4].id, "category.dock");
    EXPECT_EQ(items.back().id, "versionAndLogs");

    viewModel.setLanguage(PelmLanguage::tr);
    EXPECT_GT(changes, 0);
    EXPECT_EQ(presenter.sidebarItems().front().title, "Tüm Ayarlar");
    // The frame names each page as the sidebar does.
    const auto rows = dovrel::TweakSidebarPresenter::sidebarRows({}, PelmLanguage::tr);
    const auto turkish = presenter.sidebarItems();
    ASSERT_EQ(turkish.size(), rows.size());
    for (std::size_t index = 0; index < rows.size(); ++index) {
        EXPECT_EQ(turkish[index].id, rows[index].id);
        EXPECT_EQ(turkish[index].title, rows[index].title.toStdString()) << rows[index].id;
    }
    viewModel.catalog().setSelectedDestination(
        TweakSidebarDestination::category(dovrel::TweakCategory::dock));
    EXPECT_EQ(presenter.selectedTitle().toStdString(), "Dock");
}

}  // namespace
