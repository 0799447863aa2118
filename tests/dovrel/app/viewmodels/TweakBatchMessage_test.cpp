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

// The entry a batch is at, counted from one while it works and ending at its total.
TEST(TweakBatchMessage, ProgressNamesTheEntryAtWork) {
    struct Case {
        std::size_t done;
        std::size_t total;
        std::string english;
        std::string turkish;
        double fraction;
    };
    const Case cases[] = {
        {0, 74, "Applying 1 of 74…", "1/74 ayar uygulanıyor…", 0.0},
        {11, 74, "Applying 12 of 74…", "12/74 ayar uygulanıyor…", 11.0 / 74.0},
        {73, 74, "Applying 74 of 74…", "74/74 ayar uygulanıyor…", 73.0 / 74.0},
        {74, 74, "Applying 74 of 74…", "74/74 ayar uygulanıyor…", 1.0},
        {1, 1, "Applying 1 of 1…", "1/1 ayar uygulanıyor…", 1.0},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(tweakBatchProgressText(testCase.done, testCase.total, pelm::PelmLanguage::en),
                  testCase.english);
        EXPECT_EQ(tweakBatchProgressText(testCase.done, testCase.total, pelm::PelmLanguage::tr),
                  testCase.turkish);
        EXPECT_DOUBLE_EQ(tweakBatchProgressFraction(testCase.done, testCase.total),
                         testCase.fraction);
    }
    EXPECT_DOUBLE_EQ(tweakBatchProgressFraction(0, 0), 0.0);
}

}  // namespace
}  // namespace dovrel
