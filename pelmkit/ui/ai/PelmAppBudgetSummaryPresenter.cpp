/*
 * Turns the application's optional budget status and its warnings into the spending summary's
 * display values. present picks a badge from the exceeded and near-limit flags. It then adds a
 * today row and a this-month row through spendRow, or the no-budget sentence when the status is
 * absent. Each warning becomes a row with a symbol name and a tone.
 */
#include "pelmkit/ui/ai/PelmAppBudgetSummaryPresenter.h"

#include "pelmkit/core/localization/PelmLocalization.h"
#include "pelmkit/ui/ai/PelmCreditsUIFormatter.h"
#include "pelmkit/ui/design/PelmGlassTokens.h"

#include <algorithm>
#include <cmath>

namespace pelm {

namespace {

std::string t(std::string_view en, std::string_view tr, PelmLanguage language) {
    return pelmText(en, tr, std::nullopt, language);
}

// The ratio as a whole percentage, halves away from zero, at most 999. A ratio too far below
// zero (or not a number) for a 64-bit integer reads 0.
std::string percentText(double ratio) {
    // Clamping before the cast keeps large ratios in range: 12.3456 becomes 1235, then 999; 0.125
    // gives 12.5, which rounds away from zero to 13.
    const double percent = std::min(std::round(ratio * 100), 999.0);
    if (!(percent > -9.2e18)) {
        return "0";
    }
    return std::to_string(static_cast<std::int64_t>(percent));
}

// Thresholds are inclusive: a ratio of exactly 0.8 is already warning, and exactly 1.0 is danger.
PelmRgba barColor(double ratio) {
    if (ratio >= 1) {
        return PelmGlassTokens::danger;
    }
    if (ratio >= 0.8) {
        return PelmGlassTokens::warning;
    }
    return PelmGlassTokens::success;
}

}  // namespace

PelmAppBudgetSummaryPresenter::SpendRow PelmAppBudgetSummaryPresenter::spendRow(
    const std::string& label, double spent, std::optional<double> cap,
    std::optional<double> gatewayRatio, PelmLanguage language) {
    SpendRow row;
    row.label = label;
    // A cap of 0 or less counts as none: the row shows only the spent amount and "No cap", with
    // ratio 0 and the default bar colour.
    row.hasCap = cap && *cap > 0;
    const std::string unit = t("cr", "kr", language);
    const std::string spentText = PelmCreditsUIFormatter::formatCredits(spent, language);
    if (!row.hasCap) {
        row.amountText = spentText + " " + unit + " · " + t("No cap", "Limitsiz", language);
        return row;
    }
    // A ratio from the gateway wins over the local one; otherwise 45 spent against a cap of 60
    // gives 0.75, shown as 75% on a success-coloured bar.
    row.ratio = gatewayRatio ? *gatewayRatio : spent / *cap;
    row.amountText = spentText + " / " + PelmCreditsUIFormatter::formatCredits(*cap, language) +
                     " " + unit + " (" + percentText(row.ratio) + "%)";
    row.barColor = barColor(row.ratio);
    return row;
}

PelmAppBudgetSummaryPresenter PelmAppBudgetSummaryPresenter::present(
    const std::string& appName, const std::optional<PelmAppBudgetStatus>& budget,
    const std::vector<PelmBudgetWarning>& warnings, PelmLanguage language) {
    PelmAppBudgetSummaryPresenter summary;
    summary.title = t(appName + " Spending", appName + " Harcaması", language);
    if (budget) {
        // exceeded is tested first, so a status with both flags gets only the Cap Reached badge;
        // with neither flag the badge stays absent.
        if (budget->exceeded) {
            summary.badge =
                Badge{t("Cap Reached", "Limit Doldu", language), PelmGlassTokens::danger};
        } else if (budget->nearLimit) {
            summary.badge =
                Badge{t("Near Cap", "Limite Yakın", language), PelmGlassTokens::warning};
        }
        summary.rows.push_back(spendRow(t("Today", "Bugün", language), budget->spentTodayCredits,
                                        budget->dailyLimitCredits, budget->dailyRatio, language));
        summary.rows.push_back(spendRow(t("This Month", "Bu Ay", language),
                                        budget->spentMonthCredits, budget->monthlyLimitCredits,
                                        budget->monthlyRatio, language));
    } else {
        summary.noBudgetText = t("No spending cap configured for " + appName + " yet.",
                                 appName + " için henüz harcama limiti tanımlanmadı.", language);
    }
    for (const PelmBudgetWarning& warning : warnings) {
        const bool critical = warning.isCritical();
        summary.warnings.push_back(
            {warning.id(), warning.message,
             critical ? "exclamationmark.octagon.fill" : "exclamationmark.triangle.fill",
             critical ? PelmGlassTokens::danger : PelmGlassTokens::warning});
    }
    return summary;
}

}  // namespace pelm
