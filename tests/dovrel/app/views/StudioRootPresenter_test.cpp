#include "dovrel/app/views/StudioRootPresenter.h"

#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "tests/dovrel/app/StudioViewModelFixture.h"

#include <gtest/gtest.h>

#include <optional>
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
        EXPECT_EQ(StudioRootPresenter::rootTexts(
                      c.language,
                      {.blockedDomains = c.domains, .skippedCount = c.skipped, .pending = pending})
                      .at(c.key)
                      .toStdString(),
                  c.expected)
            << c.key;
    }
}

// Values the engine could not read: how many, the cause it tells (with a full stop where the
// program that failed wrote none) and what the window does with them.
TEST(StudioRootPresenter, TheUnreadBannerTellsHowManyAndWhy) {
    const std::string restEN =
        "They are shown as unknown, left out of the audit, and no mode counts as active on them. "
        "Reload once the cause is fixed.";
    const std::string restTR =
        "Bu değerler bilinmiyor olarak gösteriliyor, denetime katılmıyor ve hiçbir mod bunlarla "
        "etkin sayılmıyor. Sorun giderilince yenileyin.";
    struct Case {
        PelmLanguage language;
        int count;
        std::optional<std::string> reason;
        std::string title;
        std::string explanation;
    };
    const Case cases[] = {
        {PelmLanguage::en, 193, "/nonexistent: No such file or directory",
         "Could not read 193 tweak value(s) from macOS",
         "/nonexistent: No such file or directory. " + restEN},
        {PelmLanguage::tr, 26, "Timed out waiting for macOS defaults.",
         "26 ayarın değeri macOS'tan okunamadı", "Timed out waiting for macOS defaults. " + restTR},
        {PelmLanguage::en, 1, "  Not a regular file\n",
         "Could not read 1 tweak value(s) from macOS", "Not a regular file. " + restEN},
        {PelmLanguage::en, 2, std::nullopt, "Could not read 2 tweak value(s) from macOS", restEN},
    };
    for (const auto& c : cases) {
        const auto texts = StudioRootPresenter::rootTexts(
            c.language, {.unreadCount = c.count, .unreadReason = c.reason});
        EXPECT_EQ(texts.at("unreadTitle").toStdString(), c.title);
        EXPECT_EQ(texts.at("unreadExplanation").toStdString(), c.explanation);
    }
    EXPECT_EQ(StudioRootPresenter::rootTexts(PelmLanguage::tr, {}).at("reload").toStdString(),
              "Yenile");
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
