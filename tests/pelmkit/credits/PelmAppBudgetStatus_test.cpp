#include "pelmkit/core/credits/PelmAppBudgetStatus.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pelm {
namespace {

PelmAppBudgetStatus decode(const std::string& text) {
    return PelmAppBudgetStatus::fromJSON(PelmSuiteJSONObject::parse(text));
}

TEST(PelmAppBudgetStatus, OnlyTheAppIsRequired) {
    const PelmAppBudgetStatus status = decode(R"({"app": "Dovrel"})");
    EXPECT_EQ(status.id(), "Dovrel");
    EXPECT_EQ(status.spentTodayCredits, 0);
    EXPECT_FALSE(status.nearLimit);
    EXPECT_FALSE(status.exceeded);
    EXPECT_EQ(status.effectiveDailyRatio(), std::nullopt);
    EXPECT_FALSE(status.hasAnyLimit());
    for (const char* body : {R"({})", R"({"app": null})", R"({"app": "a", "exceeded": "true"})",
                             R"({"app": "a", "daily_ratio": "0.5"})"}) {
        EXPECT_THROW(decode(body), PelmSuiteDecodingError) << body;
    }
}

TEST(PelmAppBudgetStatus, EffectiveRatiosPreferTheGatewaysOwn) {
    struct Case {
        const char* body;
        std::optional<double> daily;
        std::optional<double> monthly;
        bool anyLimit;
    };
    const Case cases[] = {
        {R"({"app":"a","daily_limit_credits":50,"spent_today_credits":20})", 0.4, std::nullopt,
         true},
        {R"({"app":"a","daily_limit_credits":50,"spent_today_credits":20,"daily_ratio":0.9})", 0.9,
         std::nullopt, true},
        {R"({"app":"a","daily_limit_credits":0,"spent_today_credits":20})", std::nullopt,
         std::nullopt, false},
        {R"({"app":"a","monthly_limit_credits":-1,"daily_limit_credits":-2})", std::nullopt,
         std::nullopt, false},
        {R"({"app":"a","monthly_limit_credits":10,"spent_month_credits":8})", std::nullopt, 0.8,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const PelmAppBudgetStatus status = decode(c.body);
        EXPECT_EQ(status.effectiveDailyRatio(), c.daily);
        EXPECT_EQ(status.effectiveMonthlyRatio(), c.monthly);
        EXPECT_EQ(status.hasAnyLimit(), c.anyLimit);
    }
}

TEST(PelmAppBudgetStatus, EncodesInDeclarationOrder) {
    const std::string body =
        R"({"app":"a","monthly_limit_credits":10.5,"spent_today_credits":1.0,)"
        R"("spent_month_credits":2.0,"daily_ratio":0.25,"near_limit":true,"exceeded":false,)"
        R"("low_balance_threshold_credits":3.0})";
    EXPECT_EQ(decode(body).toJSON().dump(), body);
}

}  // namespace
}  // namespace pelm
