#pragma once

#include "pelmkit/core/credits/PelmAppBudgetStatus.h"
#include "pelmkit/core/credits/PelmBudgetWarning.h"
#include "pelmkit/core/suite/PelmSuiteJSON.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelm {

// The signed-in account as the gateway's profile call returns it. Amounts are whole
// micro-US-dollars; balance = available + held.
struct PelmCreditAccountProfile {
    std::optional<std::string> userId;
    std::optional<std::string> email;
    std::optional<std::string> name;
    std::int64_t balanceMicros = 0;
    std::int64_t heldMicros = 0;
    std::int64_t availableMicros = 0;
    // Micros per credit; 1000 when the gateway does not say.
    std::int64_t creditUnitMicros = 1000;
    bool lowBalance = false;
    // The account portal's base address.
    std::string portalUrl;
    std::optional<double> lowBalanceThresholdCredits;
    std::optional<std::vector<PelmAppBudgetStatus>> appBudgets;
    std::optional<PelmAppBudgetStatus> currentAppBudget;
    std::optional<std::vector<PelmBudgetWarning>> budgetWarnings;

    friend bool operator==(const PelmCreditAccountProfile&,
                           const PelmCreditAccountProfile&) = default;

    // The credit unit as a divisor: a unit of 1 or less counts as 1.
    std::int64_t effectiveCreditUnit() const;
    double creditsAvailable() const;
    double creditsHeld() const;
    double availableUSD() const;

    // The same profile with the available balance an AI reply reported: the dollar figure when
    // it is usable, else the credit figure; unchanged when neither is. Below 0 counts as 0.
    PelmCreditAccountProfile updatingBalance(std::optional<double> availableUSD,
                                             std::optional<double> creditsAvailable) const;

    // Whole micros for `amount` micros: nearest, halves away from zero, below 0 as 0. Absent when
    // the amount is not finite or does not fit a signed 64-bit integer.
    static std::optional<std::int64_t> wholeMicros(double amount);

    // Keys in field order; absent optional fields are left out.
    PelmSuiteJSONObject toJSON() const;
    // Every key may be missing (see the fallbacks of the fields). Throws PelmSuiteDecodingError,
    // also when the balance that the fallback sum gives does not fit.
    static PelmCreditAccountProfile fromJSON(const PelmSuiteJSONObject& json);
};

}  // namespace pelm
