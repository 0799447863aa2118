#include "dovrel/app/views/StudioRootPresenter.h"

#include <gtest/gtest.h>

#include <string>

namespace dovrel {
namespace {

using pelm::PelmLanguage;

TEST(StudioRootPresenter, BannersListTheProtectedAppsAndTheQueuedServices) {
    struct Case {
        PelmLanguage language;
        std::vector<std::string> domains;
        std::string key;
        std::string expected;
    };
    const std::vector<TweakServiceTarget> pending = {TweakServiceTarget::dock,
                                                     TweakServiceTarget::finder};
    const Case cases[] = {
        {PelmLanguage::en,
         {"com.apple.Safari", "com.apple.mail"},
         "fdaTitle",
         "Full Disk Access required for sandboxed Apple apps (Safari, Mail)"},
        {PelmLanguage::tr,
         {"com.apple.systempreferences"},
         "fdaTitle",
         "Korumalı Apple uygulamaları için Tam Disk Erişimi gerekiyor (Sistem Ayarları)"},
        {PelmLanguage::en, {}, "restartDetail", "Allowlisted targets queued: Dock / Finder"},
        {PelmLanguage::en, {}, "applyRestart", "Apply & Restart Dock / Finder"},
        {PelmLanguage::tr, {}, "applyRestart", "Uygula & Yenile (Dock / Finder)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            StudioRootPresenter::rootTexts(c.language, c.domains, pending).at(c.key).toStdString(),
            c.expected);
    }
}

}  // namespace
}  // namespace dovrel
