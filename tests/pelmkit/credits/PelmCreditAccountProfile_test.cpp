#include "pelmkit/core/credits/PelmCreditAccountProfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace pelm {
namespace {

PelmCreditAccountProfile decode(const std::string& text) {
    return PelmCreditAccountProfile::fromJSON(PelmSuiteJSONObject::parse(text));
}

PelmCreditAccountProfile profileWith(std::int64_t unit, std::int64_t held,
                                     std::optional<double> threshold = std::nullopt) {
    PelmCreditAccountProfile profile = decode("{}");
    profile.creditUnitMicros = unit;
    profile.heldMicros = held;
    profile.lowBalanceThresholdCredits = threshold;
    return profile;
}

TEST(PelmCreditAccountProfile, EmptyObjectTakesEveryFallback) {
    const PelmCreditAccountProfile profile = decode("{}");
    EXPECT_EQ(profile.userId, std::nullopt);
    EXPECT_EQ(profile.balanceMicros, 0);
    EXPECT_EQ(profile.availableMicros, 0);
    EXPECT_EQ(profile.creditUnitMicros, 1000);
    EXPECT_FALSE(profile.lowBalance);
    EXPECT_EQ(profile.portalUrl, "https://hesap.fennimor.com");
    EXPECT_EQ(profile.appBudgets, std::nullopt);
    EXPECT_EQ(profile.budgetWarnings, std::nullopt);
}

TEST(PelmCreditAccountProfile, BalanceAndUnitFallbacks) {
    struct Case {
        const char* body;
        std::int64_t balance;
        std::int64_t unit;
    };
    const Case cases[] = {
        {R"({"available_micros": 1500000, "held_micros": 250000})", 1750000, 1000},
        {R"({"balance_micros": 7, "available_micros": 1})", 7, 1000},
        {R"({"credit_unit_micros": 0})", 0, 1},
        {R"({"credit_unit_micros": -5})", 0, 1},
        {R"({"credit_unit_micros": 1})", 0, 1},
        {R"({"credit_unit_micros": 2})", 0, 2},
        {R"({"credit_unit_micros": null})", 0, 1000},
        {R"({"balance_micros": 1.0e6})", 1000000, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const PelmCreditAccountProfile profile = decode(c.body);
        EXPECT_EQ(profile.balanceMicros, c.balance);
        EXPECT_EQ(profile.creditUnitMicros, c.unit);
    }
}

TEST(PelmCreditAccountProfile, NumbersThatCannotBeWholeMicrosFailTheDecode) {
    for (const char* body : {
             R"({"balance_micros": "12"})",
             R"({"low_balance": 1})",
             R"({"available_micros": 1.5})",
             R"({"available_micros": 18446744073709551615})",
             R"({"available_micros": 9223372036854775807, "held_micros": 1})",
             R"({"app_budgets": [{"daily_limit_credits": 5}]})",
             R"({"budget_warnings": [{"kind": "k", "severity": "s"}]})",
         }) {
        SCOPED_TRACE(body);
        EXPECT_THROW(decode(body), PelmSuiteDecodingError);
    }
}

TEST(PelmCreditAccountProfile, EncodesInDeclarationOrderWithoutAbsentFields) {
    const std::string body =
        R"({"email":"a@b.test","balance_micros":3,"held_micros":1,"available_micros":2,)"
        R"("credit_unit_micros":1000,"low_balance":true,"portal_url":"https://p.test",)"
        R"("current_app_budget":{"app":"Dovrel","spent_today_credits":0.0,)"
        R"("spent_month_credits":0.0,"near_limit":false,"exceeded":false}})";
    EXPECT_EQ(decode(body).toJSON().dump(), body);
    EXPECT_EQ(decode(decode(body).toJSON().dump()), decode(body));
}

TEST(PelmCreditAccountProfile, UpdatingBalancePrefersUsableDollars) {
    struct Case {
        const char* name;
        PelmCreditAccountProfile profile;
        std::optional<double> dollars;
        std::optional<double> credits;
        std::int64_t available;
        std::int64_t balance;
        std::int64_t unit;
        bool low;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"dollars win", profileWith(1000, 500), 1.5, 99, 1500000, 1500500, 1000, true},
        {"half a micro goes up", profileWith(1000, 0), 0.0000025, std::nullopt, 3, 3, 1000, true},
        {"credits at unit 2", profileWith(2, 0), std::nullopt, 0.25, 1, 1, 2, true},
        {"not-a-number dollars", profileWith(1000, 0), nan, 2.5, 2500, 2500, 1000, true},
        {"negative to 0", profileWith(1000, 0), -3, std::nullopt, 0, 0, 1000, true},
        {"unit 0 becomes 1", profileWith(0, 0), std::nullopt, 5000, 5000, 5000, 1, false},
        {"exactly the threshold", profileWith(1000, 0, 10), std::nullopt, 10, 10000, 10000, 1000,
         false},
        {"below the threshold", profileWith(1000, 0, 10), std::nullopt, 9.999, 9999, 9999, 1000,
         true},
        {"dollars too large fall to credits", profileWith(1000, 0), 1e300, 3000, 3000000, 3000000,
         1000, false},
        {"sum with held saturates", profileWith(1000, std::numeric_limits<std::int64_t>::max()), 1,
         std::nullopt, 1000000, std::numeric_limits<std::int64_t>::max(), 1000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PelmCreditAccountProfile updated = c.profile.updatingBalance(c.dollars, c.credits);
        EXPECT_EQ(updated.availableMicros, c.available);
        EXPECT_EQ(updated.balanceMicros, c.balance);
        EXPECT_EQ(updated.creditUnitMicros, c.unit);
        EXPECT_EQ(updated.lowBalance, c.low);
    }
}

TEST(PelmCreditAccountProfile, WithoutAUsableFigureTheProfileStaysAsItWas) {
    const PelmCreditAccountProfile profile = profileWith(0, 7);
    EXPECT_EQ(profile.updatingBalance(std::nullopt, std::nullopt), profile);
    EXPECT_EQ(profile.updatingBalance(std::numeric_limits<double>::quiet_NaN(), 1e300 * 1e300),
              profile);
}

TEST(PelmCreditAccountProfile, DerivedCreditsDivideByAUnitOfAtLeastOne) {
    PelmCreditAccountProfile profile = profileWith(0, 30);
    profile.availableMicros = 2500000;
    EXPECT_DOUBLE_EQ(profile.creditsAvailable(), 2500000);
    EXPECT_DOUBLE_EQ(profile.creditsHeld(), 30);
    EXPECT_DOUBLE_EQ(profile.availableUSD(), 2.5);
    profile.creditUnitMicros = 1000;
    EXPECT_DOUBLE_EQ(profile.creditsAvailable(), 2500);
}

}  // namespace
}  // namespace pelm
