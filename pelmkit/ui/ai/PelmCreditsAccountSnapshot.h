#pragma once

#include "pelmkit/core/credits/PelmAppBudgetStatus.h"
#include "pelmkit/core/credits/PelmBudgetWarning.h"
#include "pelmkit/core/credits/PelmCreditAccountProfile.h"
#include "pelmkit/core/credits/PelmCreditsHealthStatus.h"
#include "pelmkit/core/credits/PelmDeviceSignInStart.h"
#include "pelmkit/core/localization/PelmLanguage.h"

#include <optional>
#include <string>
#include <vector>

namespace pelm {

class PelmCreditsAccountStore;

// What the credits views read of the account store at one moment, so that their rules are
// plain functions of values that a test writes down.
struct PelmCreditsAccountSnapshot {
    bool isSignedIn = false;
    std::optional<PelmCreditAccountProfile> profile;
    bool isRefreshing = false;
    bool isSigningIn = false;
    bool isSavingBudget = false;
    std::optional<std::string> pendingConnectURL;
    std::optional<PelmDeviceSignInStart> pendingDeviceSignIn;
    std::optional<std::string> lastError;
    std::string currentAppName;
    std::optional<PelmAppBudgetStatus> currentAppBudget;
    std::vector<PelmBudgetWarning> budgetWarnings;
    PelmCreditsHealthStatus healthStatus = PelmCreditsHealthStatus::disconnected;

    static PelmCreditsAccountSnapshot of(const PelmCreditsAccountStore& store);

    // Signed in with a profile: the views show the account, else the way to connect one.
    bool showsAccount() const { return isSignedIn && profile.has_value(); }
    // The profile's available balance in credits (a unit of 1 or less divides by 1).
    double availableCredits() const;
    // The balance in credits with the unit word: "12,500 cr".
    std::string balanceText(PelmLanguage language) const;
};

}  // namespace pelm
