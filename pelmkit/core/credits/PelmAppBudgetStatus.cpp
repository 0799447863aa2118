#include "pelmkit/core/credits/PelmAppBudgetStatus.h"

namespace pelm {
namespace {

std::optional<double> effectiveRatio(std::optional<double> ratio, std::optional<double> limit,
                                     double spent) {
    if (ratio) {
        return ratio;
    }
    if (limit && *limit > 0) {
        return spent / *limit;
    }
    return std::nullopt;
}

void putOptional(PelmSuiteJSONObject& json, const char* key, std::optional<double> value) {
    if (value) {
        json[key] = finiteForEncoding(*value, key);
    }
}

}  // namespace

std::optional<double> PelmAppBudgetStatus::effectiveDailyRatio() const {
    return effectiveRatio(dailyRatio, dailyLimitCredits, spentTodayCredits);
}

std::optional<double> PelmAppBudgetStatus::effectiveMonthlyRatio() const {
    return effectiveRatio(monthlyRatio, monthlyLimitCredits, spentMonthCredits);
}

bool PelmAppBudgetStatus::hasAnyLimit() const {
    return (dailyLimitCredits && *dailyLimitCredits > 0) ||
           (monthlyLimitCredits && *monthlyLimitCredits > 0);
}

PelmSuiteJSONObject PelmAppBudgetStatus::toJSON() const {
    PelmSuiteJSONObject json = PelmSuiteJSONObject::object();
    json["app"] = app;
    putOptional(json, "daily_limit_credits", dailyLimitCredits);
    putOptional(json, "monthly_limit_credits", monthlyLimitCredits);
    json["spent_today_credits"] = finiteForEncoding(spentTodayCredits, "spent_today_credits");
    json["spent_month_credits"] = finiteForEncoding(spentMonthCredits, "spent_month_credits");
    putOptional(json, "daily_ratio", dailyRatio);
    putOptional(json, "monthly_ratio", monthlyRatio);
    json["near_limit"] = nearLimit;
    json["exceeded"] = exceeded;
    putOptional(json, "low_balance_threshold_credits", lowBalanceThresholdCredits);
    return json;
}

PelmAppBudgetStatus PelmAppBudgetStatus::fromJSON(const PelmSuiteJSONObject& json) {
    const PelmSuiteJSONReader reader(json);
    PelmAppBudgetStatus status;
    status.app = reader.requiredString("app");
    status.dailyLimitCredits = reader.optionalDouble("daily_limit_credits");
    status.monthlyLimitCredits = reader.optionalDouble("monthly_limit_credits");
    status.spentTodayCredits = reader.optionalDouble("spent_today_credits").value_or(0);
    status.spentMonthCredits = reader.optionalDouble("spent_month_credits").value_or(0);
    status.dailyRatio = reader.optionalDouble("daily_ratio");
    status.monthlyRatio = reader.optionalDouble("monthly_ratio");
    status.nearLimit = reader.optionalBool("near_limit").value_or(false);
    status.exceeded = reader.optionalBool("exceeded").value_or(false);
    status.lowBalanceThresholdCredits = reader.optionalDouble("low_balance_threshold_credits");
    return status;
}

}  // namespace pelm
