/*
 * Shared fixture builders for credits tests. One returns a signed-in, healthy account snapshot
 * whose profile holds the given available amount and credit unit, both in micros. The other builds
 * a budget warning with a fixed kind and app, plus a chosen severity and message.
 */
#pragma once

#include "pelmkit/ui/ai/PelmCreditsAccountSnapshot.h"

#include <cstdint>
#include <optional>
#include <string>

namespace test_support {

// A signed-in account with a profile of `availableMicros` at `creditUnitMicros` per credit.
inline pelm::PelmCreditsAccountSnapshot signedInAccount(std::int64_t availableMicros,
                                                        std::int64_t creditUnitMicros = 1000) {
    pelm::PelmCreditsAccountSnapshot account;
    account.isSignedIn = true;
    // The optional profile is given a value first, so the writes through -> that follow reach a
    // real object.
    account.profile = pelm::PelmCreditAccountProfile{};
    account.profile->availableMicros = availableMicros;
    account.profile->creditUnitMicros = creditUnitMicros;
    account.profile->email = "ada@example.com";
    account.healthStatus = pelm::PelmCreditsHealthStatus::healthy;
    account.currentAppName = "Dovrel";
    return account;
}

inline pelm::PelmBudgetWarning budgetWarning(std::string severity, std::string message) {
    return {"cap", std::move(severity), std::string("Dovrel"), std::move(message)};
}

}  // namespace test_support
