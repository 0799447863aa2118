#include "dovrel/app/viewmodels/TweakBatchMessage.h"

#include <gtest/gtest.h>

#include <string>

namespace dovrel {
namespace {

TEST(TweakBatchMessage, CountsChooseTheText) {
    const auto report = [](int applied, int skipped, bool restarted) {
        TweakBatchReport result;
        result.applied.resize(static_cast<std::size_t>(applied));
        result.skipped.resize(static_cast<std::size_t>(skipped));
        if (restarted) {
            result.restartedTargets = {TweakServiceTarget::dock};
        }
        return result;
    };
    struct Case {
        TweakBatchReport report;
        bool restartRequested;
        std::string english;
        std::string turkish;
    };
    const Case cases[] = {
        {report(3, 2, true), true,
         "Applied 'Focus': 3 updated (2 sandboxed app tweaks need Full Disk Access).",
         "'Focus' uygulandı: 3 ayar güncellendi (2 korumalı uygulama ayarı için Tam Disk "
         "Erişimi gerekli)."},
        {report(3, 0, true), true, "Applied 'Focus' (3 tweaks) & refreshed services.",
         "'Focus' uygulandı (3 ayar) ve servisler yenilendi."},
        {report(3, 0, true), false, "Applied 'Focus' (3 tweaks updated).",
         "'Focus' uygulandı (3 ayar güncellendi)."},
        {report(3, 0, false), true, "Applied 'Focus' (3 tweaks updated).",
         "'Focus' uygulandı (3 ayar güncellendi)."},
        {report(0, 2, true), true,
         "2 protected app tweak(s) need Full Disk Access — open System Settings above.",
         "2 korumalı uygulama ayarı için Tam Disk Erişimi gerekiyor — yukarıdan Sistem "
         "Ayarlarını açın."},
        {report(0, 0, true), true, "already", "zaten"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(tweakBatchMessage("Focus", testCase.report, "already", "zaten",
                                    testCase.restartRequested, pelm::PelmLanguage::en),
                  testCase.english);
        EXPECT_EQ(tweakBatchMessage("Focus", testCase.report, "already", "zaten",
                                    testCase.restartRequested, pelm::PelmLanguage::tr),
                  testCase.turkish);
    }
}

}  // namespace
}  // namespace dovrel
