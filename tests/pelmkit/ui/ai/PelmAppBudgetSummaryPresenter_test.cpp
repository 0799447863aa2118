/*
 * Tests the per-app budget summary presenter. spendRow turns spent credits, an optional cap and an
 * optional gateway ratio into amount text and a bar colour. present builds the app's title, status
 * badge, today and monthly rows, and warnings, in English or Turkish.
 */
#include "pelmkit/ui/ai/PelmAppBudgetSummaryPresenter.h"

#include "pelmkit/ui/design/PelmGlassTokens.h"
#include "tests/pelmkit/ui/ai/CreditsSnapshots.h"

#include <gtest/gtest.h>

namespace pelm {
namespace {

using Presenter = PelmAppBudgetSummaryPresenter;

TEST(PelmAppBudgetSummaryPresenter, SpendRowsReadCapRatioAndBand) {
    struct Case {
        const char* name;
        double spent;
        std::optional<double> cap;
        std::optional<double> gatewayRatio;
        PelmLanguage language;
        std::string amount;
        bool hasCap;
        PelmRgba bar;
    };
    // The percentage comes from the gateway ratio when one is given, and from spent over cap
    // otherwise. From 80% the bar takes the warning colour and from 100% the danger colour, and
    // the shown figure stops at 999. Amounts keep at most two decimals (0.125 shows as 0.12),
    // group thousands, and in Turkish use a decimal comma and the Turkish unit. A cap of zero
    // counts as no cap, and then the ratio is ignored.
    const Case cases[] = {
        {"half of the cap", 12.5, 50.0, std::nullopt, PelmLanguage::en, "12.5 / 50 cr (25%)", true,
         PelmGlassTokens::success},
        {"tr", 12.5, 50.0, std::nullopt, PelmLanguage::tr, "12,5 / 50 kr (25%)", true,
         PelmGlassTokens::success},
        {"own ratio at the warning band", 40, 50.0, std::nullopt, PelmLanguage::en,
         "40 / 50 cr (80%)", true, PelmGlassTokens::warning},
        {"gateway ratio below the band", 1, 50.0, 0.79, PelmLanguage::en, "1 / 50 cr (79%)", true,
         PelmGlassTokens::success},
        {"gateway ratio at the cap", 1, 50.0, 1.0, PelmLanguage::en, "1 / 50 cr (100%)", true,
         PelmGlassTokens::danger},
        {"percentage limited", 1000, 50.0, std::nullopt, PelmLanguage::en, "1,000 / 50 cr (999%)",
         true, PelmGlassTokens::danger},
        {"below half a percent", 0.125, 100.0, std::nullopt, PelmLanguage::en, "0.12 / 100 cr (0%)",
         true, PelmGlassTokens::success},
        {"half a percent rounds away from zero", 0.5, 100.0, std::nullopt, PelmLanguage::en,
         "0.5 / 100 cr (1%)", true, PelmGlassTokens::success},
        {"no cap ignores the gateway ratio", 3, 0.0, 0.9, PelmLanguage::en, "3 cr · No cap", false,
         PelmRgba{}},
        {"absent cap tr", 3, std::nullopt, std::nullopt, PelmLanguage::tr, "3 kr · Limitsiz", false,
         PelmRgba{}},
    };
    for (const Case& c : cases) {
        const auto row = Presenter::spendRow("Today", c.spent, c.cap, c.gatewayRatio, c.language);
        EXPECT_EQ(row.amountText, c.amount) << c.name;
        EXPECT_EQ(row.hasCap, c.hasCap) << c.name;
        // Without a cap the bar colour is undefined for display, so it is checked only when a cap
        // exists.
        if (c.hasCap) {
            EXPECT_EQ(row.barColor, c.bar) << c.name;
        }
    }
}

TEST(PelmAppBudgetSummaryPresenter, TitleBadgeAndAbsentBudget) {
    // With no budget status there are no rows and no badge, only the title and a sentence naming
    // the app.
    const auto none = Presenter::present("Dovrel", std::nullopt, {}, PelmLanguage::en);
    EXPECT_EQ(none.title, "Dovrel Spending");
    EXPECT_FALSE(none.badge.has_value());
    EXPECT_TRUE(none.rows.empty());
    EXPECT_EQ(none.noBudgetText, "No spending cap configured for Dovrel yet.");
    EXPECT_TRUE(none.warnings.empty());
    const auto noneTurkish = Presenter::present("Dovrel", std::nullopt, {}, PelmLanguage::tr);
    EXPECT_EQ(noneTurkish.title, "Dovrel Harcaması");
    EXPECT_EQ(noneTurkish.noBudgetText, "Dovrel için henüz harcama limiti tanımlanmadı.");

    struct Case {
        bool exceeded;
        bool nearLimit;
        std::optional<std::string> badge;
    };
    // Exceeded takes precedence over near-limit for the badge; with neither flag set there is no
    // badge.
    const Case cases[] = {
        {true, true, "Cap Reached"}, {false, true, "Near Cap"}, {false, false, std::nullopt}};
    for (const Case& c : cases) {
        PelmAppBudgetStatus budget;
        budget.app = "Dovrel";
        budget.dailyLimitCredits = 50;
        budget.spentTodayCredits = 10;
        budget.exceeded = c.exceeded;
        budget.nearLimit = c.nearLimit;
        const auto summary = Presenter::present("Dovrel", budget, {}, PelmLanguage::en);
        ASSERT_EQ(summary.rows.size(), 2U);
        EXPECT_EQ(summary.rows[0].label, "Today");
        EXPECT_EQ(summary.rows[1].label, "This Month");
        EXPECT_FALSE(summary.noBudgetText.has_value());
        // Maps the optional badge to its text so that absent and present badges compare in one
        // expression.
        EXPECT_EQ(summary.badge ? std::optional(summary.badge->text) : std::nullopt, c.badge);
        if (c.exceeded) {
            EXPECT_EQ(summary.badge->color, PelmGlassTokens::danger);
        }
    }
}

TEST(PelmAppBudgetSummaryPresenter, WarningsKeepOrderAndToneBySeverity) {
    // Severity is matched regardless of case, so CRITICAL gets the danger style, and warnings keep
    // their input order.
    const auto summary =
        Presenter::present("Dovrel", std::nullopt,
                           {test_support::budgetWarning("CRITICAL", "Cap reached"),
                            test_support::budgetWarning("warning", "Near the cap")},
                           PelmLanguage::en);
    ASSERT_EQ(summary.warnings.size(), 2U);
    EXPECT_EQ(summary.warnings[0].message, "Cap reached");
    EXPECT_EQ(summary.warnings[0].symbol, "exclamationmark.octagon.fill");
    EXPECT_EQ(summary.warnings[0].tone, PelmGlassTokens::danger);
    EXPECT_EQ(summary.warnings[1].symbol, "exclamationmark.triangle.fill");
    EXPECT_EQ(summary.warnings[1].tone, PelmGlassTokens::warning);
}

}  // namespace
}  // namespace pelm
