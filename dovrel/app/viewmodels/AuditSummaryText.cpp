#include "dovrel/app/viewmodels/AuditSummaryText.h"

#include "pelmkit/core/localization/PelmLocalization.h"

namespace dovrel {

std::string AuditSummaryText::liveAudit(const TweakAuditReport& report, const std::string& time,
                                        pelm::PelmLanguage language) {
    const auto unread = std::to_string(report.unreadCount());
    if (!report.hasScore()) {
        return pelm::pelmText("⚠ No score — could not read any of the " + unread +
                                  " tweak(s) the audit checks (" + time + ").",
                              "⚠ Skor yok — denetimin baktığı " + unread +
                                  " ayarın hiçbiri okunamadı (" + time + ").",
                              std::nullopt, language);
    }
    const auto score = std::to_string(report.overallScore);
    const auto actionable = report.actionableFindings().size();
    // A score over what could be read is no peak: the rest was never looked at.
    if (actionable > 0 || report.unreadCount() > 0) {
        const std::string grade(rawValue(report.grade));
        const auto count = std::to_string(actionable);
        const bool someUnread = report.unreadCount() > 0;
        return pelm::pelmText(
            "✓ Audit complete (" + time + ") — Score: " + score + "/100 (Grade " + grade + ") · " +
                count + " optimization(s) found" +
                (someUnread ? " · " + unread + " tweak(s) could not be read" : std::string()) + ".",
            "✓ Denetim tamamlandı (" + time + ") — Skor: " + score + "/100 (Not: " + grade +
                ") · " + count + " iyileştirme önerisi bulundu" +
                (someUnread ? " · " + unread + " ayar okunamadı" : std::string()) + ".",
            std::nullopt, language);
    }
    const auto total = std::to_string(report.totalCount());
    return pelm::pelmText("✓ Peak score — " + score + "/100 (" + total + "/" + total +
                              " checks passed · 0 missing) · " + time,
                          "✓ Mükemmel — " + score + "/100 (" + total + "/" + total +
                              " kural geçti · 0 eksik ayar) · " + time,
                          std::nullopt, language);
}

std::string AuditSummaryText::auditFix(int appliedCount, int oldScore, int newScore,
                                       pelm::PelmLanguage language) {
    const auto score = std::to_string(newScore);
    if (appliedCount == 0) {
        return pelm::pelmText("✓ Already up to date — Score: " + score + "/100.",
                              "✓ Seçili ayarlar zaten güncel — Skor: " + score + "/100.",
                              std::nullopt, language);
    }
    const int gain = newScore - oldScore;
    const auto gainNote = gain >= 1 ? " (+" + std::to_string(gain) + ")" : std::string();
    const auto applied = std::to_string(appliedCount);
    return pelm::pelmText(
        "✓ Applied " + applied + " optimization(s) — New score: " + score + "/100" + gainNote + ".",
        "✓ " + applied + " iyileştirme uygulandı — Yeni skor: " + score + "/100" + gainNote + ".",
        std::nullopt, language);
}

}  // namespace dovrel
