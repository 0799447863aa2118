#include "dovrel/app/viewmodels/AuditSummaryText.h"

#include "dovrel/core/audit/TweakAuditService.h"
#include "dovrel/core/catalog/TweakCatalog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <string>

namespace dovrel {
namespace {

TEST(AuditSummaryText, ALiveAuditNamesTheScoreAndWhatCanBeFixed) {
    const auto report = TweakAuditService::evaluate({}, TweakCatalog::allTweaks(), false,
                                                    std::chrono::system_clock::now());
    ASSERT_FALSE(report.actionableFindings().empty());
    const auto score = std::to_string(report.overallScore);
    const std::string grade(rawValue(report.grade));
    const auto count = std::to_string(report.actionableFindings().size());
    EXPECT_EQ(AuditSummaryText::liveAudit(report, "09:15:00", pelm::PelmLanguage::en),
              "✓ Audit complete (09:15:00) — Score: " + score + "/100 (Grade " + grade + ") · " +
                  count + " optimization(s) found.");
    EXPECT_EQ(AuditSummaryText::liveAudit(report, "09:15:00", pelm::PelmLanguage::tr),
              "✓ Denetim tamamlandı (09:15:00) — Skor: " + score + "/100 (Not: " + grade + ") · " +
                  count + " iyileştirme önerisi bulundu.");
}

TEST(AuditSummaryText, APerfectAuditIsThePeakScoreLine) {
    std::map<std::string, TweakValue> live;
    for (const auto& rule : TweakAuditService::rules()) {
        live[rule.tweakId] = rule.recommendedValue;
    }
    const auto report = TweakAuditService::evaluate(live, TweakCatalog::allTweaks(), true,
                                                    std::chrono::system_clock::now());
    ASSERT_TRUE(report.actionableFindings().empty());
    const auto total = std::to_string(report.totalCount());
    EXPECT_EQ(AuditSummaryText::liveAudit(report, "09:15:00", pelm::PelmLanguage::en),
              "✓ Peak score — 100/100 (" + total + "/" + total +
                  " checks passed · 0 missing) · 09:15:00");
    EXPECT_EQ(
        AuditSummaryText::liveAudit(report, "09:15:00", pelm::PelmLanguage::tr),
        "✓ Mükemmel — 100/100 (" + total + "/" + total + " kural geçti · 0 eksik ayar) · 09:15:00");
}

// Values the audit could not read are no part of its score: with none read there is no score
// (and no check mark, so the page shows it as a notice); with some read the score is told with
// how many were not, and never as a peak.
TEST(AuditSummaryText, UnreadValuesAreToldAndWithoutAnyThereIsNoScore) {
    std::set<std::string> everyRule;
    std::map<std::string, TweakValue> recommended;
    for (const auto& rule : TweakAuditService::rules()) {
        everyRule.insert(rule.tweakId);
        recommended[rule.tweakId] = rule.recommendedValue;
    }
    const auto now = std::chrono::system_clock::now();
    const auto none =
        TweakAuditService::evaluate({}, TweakCatalog::allTweaks(), false, now, everyRule);
    ASSERT_FALSE(none.hasScore());
    const auto unreadAll = std::to_string(none.unreadCount());
    const std::set<std::string> one = {TweakAuditService::rules().front().tweakId};
    const auto perfectButOne =
        TweakAuditService::evaluate(recommended, TweakCatalog::allTweaks(), false, now, one);
    ASSERT_TRUE(perfectButOne.hasScore());
    ASSERT_TRUE(perfectButOne.actionableFindings().empty());
    ASSERT_EQ(perfectButOne.unreadCount(), 1);
    struct Case {
        const TweakAuditReport* report;
        pelm::PelmLanguage language;
        std::string text;
    };
    const Case cases[] = {
        {&none, pelm::PelmLanguage::en,
         "⚠ No score — could not read any of the " + unreadAll +
             " tweak(s) the audit checks (09:15:00)."},
        {&none, pelm::PelmLanguage::tr,
         "⚠ Skor yok — denetimin baktığı " + unreadAll + " ayarın hiçbiri okunamadı (09:15:00)."},
        {&perfectButOne, pelm::PelmLanguage::en,
         "✓ Audit complete (09:15:00) — Score: 100/100 (Grade S) · 0 optimization(s) found · 1 "
         "tweak(s) could not be read."},
        {&perfectButOne, pelm::PelmLanguage::tr,
         "✓ Denetim tamamlandı (09:15:00) — Skor: 100/100 (Not: S) · 0 iyileştirme önerisi "
         "bulundu · 1 ayar okunamadı."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AuditSummaryText::liveAudit(*c.report, "09:15:00", c.language), c.text);
    }
}

TEST(AuditSummaryText, AFixNamesTheGainOnlyWhenTheScoreRose) {
    struct Case {
        int applied;
        int oldScore;
        int newScore;
        pelm::PelmLanguage language;
        std::string text;
    };
    const Case cases[] = {
        {3, 70, 82, pelm::PelmLanguage::en,
         "✓ Applied 3 optimization(s) — New score: 82/100 (+12)."},
        {3, 70, 82, pelm::PelmLanguage::tr, "✓ 3 iyileştirme uygulandı — Yeni skor: 82/100 (+12)."},
        {1, 82, 82, pelm::PelmLanguage::en, "✓ Applied 1 optimization(s) — New score: 82/100."},
        {1, 90, 85, pelm::PelmLanguage::en, "✓ Applied 1 optimization(s) — New score: 85/100."},
        {0, 82, 82, pelm::PelmLanguage::en, "✓ Already up to date — Score: 82/100."},
        {0, 82, 82, pelm::PelmLanguage::tr, "✓ Seçili ayarlar zaten güncel — Skor: 82/100."},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(AuditSummaryText::auditFix(testCase.applied, testCase.oldScore, testCase.newScore,
                                             testCase.language),
                  testCase.text);
    }
}

}  // namespace
}  // namespace dovrel
