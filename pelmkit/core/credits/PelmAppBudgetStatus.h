#pragma once

#include "pelmkit/core/suite/PelmSuiteJSON.h"

#include <optional>
#include <string>

namespace pelm {

// One application's spending caps and spend, in credits, as the gateway reports them. A cap of
// 0 or below counts as no cap.
struct PelmAppBudgetStatus {
    std::string app;
    std::optional<double> dailyLimitCredits;
    std::optional<double> monthlyLimitCredits;
    double spentTodayCredits = 0;
    double spentMonthCredits = 0;
    // Spend divided by cap as the gateway computed them; 1.0 is the cap reached.
    std::optional<double> dailyRatio;
    std::optional<double> monthlyRatio;
    bool nearLimit = false;
    bool exceeded = false;
    std::optional<double> lowBalanceThresholdCredits;

    friend bool operator==(const PelmAppBudgetStatus&, const PelmAppBudgetStatus&) = default;

    const std::string& id() const { return app; }

    // The gateway's ratio, else spend divided by a cap above 0, else absent.
    std::optional<double> effectiveDailyRatio() const;
    std::optional<double> effectiveMonthlyRatio() const;
    bool hasAnyLimit() const;

    // Keys in field order; absent optional fields are left out. Throws PelmSuiteEncodingError
    // for a number that is not finite.
    PelmSuiteJSONObject toJSON() const;
    // Only "app" is required; missing spends read as 0 and missing flags as false. Throws
    // PelmSuiteDecodingError.
    static PelmAppBudgetStatus fromJSON(const PelmSuiteJSONObject& json);
};

}  // namespace pelm
