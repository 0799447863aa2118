#include "dovrel/app/views/StudioRootPresenter.h"

#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "tests/dovrel/app/StudioViewModelFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace dovrel {
namespace {

using pelm::PelmLanguage;

TEST(StudioRootPresenter, BannersListTheProtectedAppsAndTheQueuedServices) {
    struct Case {
        PelmLanguage language;
        std::vector<std::string> domains;
        int skipped;
        std::string key;
        std::string expected;
    };
    const std::string explanationEN =
        "After enabling Dovrel in Full Disk Access (or removing '-' & re-adding '+' after an app "
        "update), click Relaunch so macOS activates the permission.";
    const std::string explanationTR =
        "Tam Disk Erişimi'nde Dovrel'i açtıktan sonra (güncelleme sonrası eski kayıt varsa '-' "
        "ile kaldırıp '+' ile tekrar ekleyin) iznin geçerli olması için Yeniden Başlat'a basın.";
    const std::vector<TweakServiceTarget> pending = {TweakServiceTarget::dock,
                                                     TweakServiceTarget::finder};
    const Case cases[] = {
        {PelmLanguage::en,
         {"com.apple.Safari", "com.apple.mail"},
         2,
         "fdaTitle",
         "Full Disk Access required for sandboxed Apple apps (Safari, Mail)"},
        {PelmLanguage::tr,
         {"com.apple.systempreferences"},
         1,
         "fdaTitle",
         "Korumalı Apple uygulamaları için Tam Disk Erişimi gerekiyor (Sistem Ayarları)"},
        // The banner says how many changes wait for the access.
        {PelmLanguage::en,
         {"com.apple.Safari", "com.apple.mail"},
         2,
         "fdaExplanation",
         "2 setting(s) could not be written. " + explanationEN},
        {PelmLanguage::tr,
         {"com.apple.Safari"},
         3,
         "fdaExplanation",
         "3 ayar yazılamadı. " + explanationTR},
        {PelmLanguage::en, {}, 0, "fdaExplanation", explanationEN},
        {PelmLanguage::en, {}, 0, "restartDetail", "Allowlisted targets queued: Dock / Finder"},
        {PelmLanguage::en, {}, 0, "applyRestart", "Apply & Restart Dock / Finder"},
        {PelmLanguage::tr, {}, 0, "applyRestart", "Uygula & Yenile (Dock / Finder)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StudioRootPresenter::rootTexts(c.language, c.domains, c.skipped, pending)
                      .at(c.key)
                      .toStdString(),
                  c.expected)
            << c.key;
    }
}

// The catalog stays on screen for the pages that list tweaks; every other page has a view of
// its own, and the root hears of each move.
class StudioRootPresenterOverViewModel : public test_support::StudioViewModelFixture {};

TEST_F(StudioRootPresenterOverViewModel, OnlyThePagesThatListTweaksShowTheCatalog) {
    using Kind = TweakSidebarDestination::Kind;
    StudioRootPresenter presenter;
    presenter.setViewModelObject(&viewModel());
    int changes = 0;
    QObject::connect(&presenter, &StudioRootPresenter::textsChanged, [&] { ++changes; });
    const std::pair<TweakSidebarDestination, bool> cases[] = {
        {TweakSidebarDestination::plain(Kind::audit), false},
        {TweakSidebarDestination::all(), true},
        {TweakSidebarDestination::plain(Kind::profiles), false},
        {TweakSidebarDestination::plain(Kind::favorites), true},
        {TweakSidebarDestination::plain(Kind::perApp), false},
        {TweakSidebarDestination::plain(Kind::modified), true},
        {TweakSidebarDestination::plain(Kind::systemApps), false},
        {TweakSidebarDestination::category(TweakCategory::finder), true},
        {TweakSidebarDestination::plain(Kind::snapshots), false},
        {TweakSidebarDestination::plain(Kind::wifiQR), false},
        {TweakSidebarDestination::plain(Kind::versionAndLogs), false},
    };
    for (const auto& [destination, showsCatalog] : cases) {
        SCOPED_TRACE(destination.id());
        const int before = changes;
        viewModel().catalog().setSelectedDestination(destination);
        EXPECT_GT(changes, before);
        EXPECT_EQ(presenter.showsCatalog(), showsCatalog);
    }
}

}  // namespace
}  // namespace dovrel
