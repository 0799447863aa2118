#include "pelmkit/core/credits/PelmCreditAccountProfile.h"

#include "pelmkit/core/credits/PelmCreditsAccountManager.h"
#include "pelmkit/core/text/PelmSaturatingArithmetic.h"

#include <cmath>

namespace pelm {
namespace {

constexpr double kMicrosPerUSD = 1'000'000;
// Without a threshold of its own, an account is low below this many credits.
constexpr double kDefaultLowBalanceCredits = 2000;

template <class Record>
std::optional<std::vector<Record>> optionalList(const PelmSuiteJSONReader& reader,
                                                std::string_view key) {
    if (!reader.has(key)) {
        return std::nullopt;
    }
    std::vector<Record> records;
    for (const PelmSuiteJSONObject& element : reader.requiredArray(key)) {
        records.push_back(Record::fromJSON(element));
    }
    return records;
}

template <class Record>
void putList(PelmSuiteJSONObject& json, const char* key,
             const std::optional<std::vector<Record>>& records) {
    if (!records) {
        return;
    }
    PelmSuiteJSONObject list = PelmSuiteJSONObject::array();
    for (const Record& record : *records) {
        list.push_back(record.toJSON());
    }
    json[key] = std::move(list);
}

std::optional<double> finiteValue(std::optional<double> value) {
    return value && std::isfinite(*value) ? value : std::nullopt;
}

}  // namespace

std::int64_t PelmCreditAccountProfile::effectiveCreditUnit() const {
    return creditUnitMicros <= 1 ? 1 : creditUnitMicros;
}

double PelmCreditAccountProfile::creditsAvailable() const {
    return static_cast<double>(availableMicros) / static_cast<double>(effectiveCreditUnit());
}

double PelmCreditAccountProfile::creditsHeld() const {
    return static_cast<double>(heldMicros) / static_cast<double>(effectiveCreditUnit());
}

double PelmCreditAccountProfile::availableUSD() const {
    return static_cast<double>(availableMicros) / kMicrosPerUSD;
}

std::optional<std::int64_t> PelmCreditAccountProfile::wholeMicros(double amount) {
    if (!std::isfinite(amount)) {
        return std::nullopt;
    }
    const double rounded = std::round(amount);
    if (rounded <= 0) {
        return 0;
    }
    // 2^63, the first double above the range.
    if (rounded >= 9223372036854775808.0) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(rounded);
}

PelmCreditAccountProfile PelmCreditAccountProfile::updatingBalance(
    std::optional<double> availableUSD, std::optional<double> creditsAvailable) const {
    const std::int64_t unit = effectiveCreditUnit();
    std::optional<std::int64_t> available;
    if (const std::optional<double> dollars = finiteValue(availableUSD)) {
        available = wholeMicros(*dollars * kMicrosPerUSD);
    }
    if (!available) {
        if (const std::optional<double> credits = finiteValue(creditsAvailable)) {
            available = wholeMicros(*credits * static_cast<double>(unit));
        }
    }
    if (!available) {
        return *this;
    }
    PelmCreditAccountProfile updated = *this;
    updated.availableMicros = *available;
    updated.balanceMicros = saturatingAdd(*available, heldMicros);
    updated.creditUnitMicros = unit;
    updated.lowBalance =
        *available == 0 || static_cast<double>(*available) / static_cast<double>(unit) <
                               lowBalanceThresholdCredits.value_or(kDefaultLowBalanceCredits);
    return updated;
}

PelmSuiteJSONObject PelmCreditAccountProfile::toJSON() const {
    PelmSuiteJSONObject json = PelmSuiteJSONObject::object();
    if (userId) {
        json["user_id"] = *userId;
    }
    if (email) {
        json["email"] = *email;
    }
    if (name) {
        json["name"] = *name;
    }
    json["balance_micros"] = balanceMicros;
    json["held_micros"] = heldMicros;
    json["available_micros"] = availableMicros;
    json["credit_unit_micros"] = creditUnitMicros;
    json["low_balance"] = lowBalance;
    json["portal_url"] = portalUrl;
    if (lowBalanceThresholdCredits) {
        json["low_balance_threshold_credits"] =
            finiteForEncoding(*lowBalanceThresholdCredits, "low_balance_threshold_credits");
    }
    putList(json, "app_budgets", appBudgets);
    if (currentAppBudget) {
        json["current_app_budget"] = currentAppBudget->toJSON();
    }
    putList(json, "budget_warnings", budgetWarnings);
    return json;
}

PelmCreditAccountProfile PelmCreditAccountProfile::fromJSON(const PelmSuiteJSONObject& json) {
    const PelmSuiteJSONReader reader(json);
    PelmCreditAccountProfile profile;
    profile.userId = reader.optionalString("user_id");
    profile.email = reader.optionalString("email");
    profile.name = reader.optionalString("name");
    profile.availableMicros = reader.optionalInt64("available_micros").value_or(0);
    profile.heldMicros = reader.optionalInt64("held_micros").value_or(0);
    if (const std::optional<std::int64_t> balance = reader.optionalInt64("balance_micros")) {
        profile.balanceMicros = *balance;
    } else if (__builtin_add_overflow(profile.availableMicros, profile.heldMicros,
                                      &profile.balanceMicros)) {
        throw PelmSuiteDecodingError("balance_micros: available and held micros do not fit");
    }
    const std::optional<std::int64_t> unit = reader.optionalInt64("credit_unit_micros");
    profile.creditUnitMicros = !unit ? 1000 : (*unit <= 1 ? 1 : *unit);
    profile.lowBalance = reader.optionalBool("low_balance").value_or(false);
    profile.portalUrl = reader.optionalString("portal_url")
                            .value_or(std::string(PelmCreditsAccountManager::defaultPortalURL));
    profile.lowBalanceThresholdCredits = reader.optionalDouble("low_balance_threshold_credits");
    profile.appBudgets = optionalList<PelmAppBudgetStatus>(reader, "app_budgets");
    if (const PelmSuiteJSONObject* budget = reader.optionalObject("current_app_budget")) {
        profile.currentAppBudget = PelmAppBudgetStatus::fromJSON(*budget);
    }
    profile.budgetWarnings = optionalList<PelmBudgetWarning>(reader, "budget_warnings");
    return profile;
}

}  // namespace pelm
