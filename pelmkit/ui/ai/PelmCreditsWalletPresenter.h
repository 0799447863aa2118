#pragma once

#include "pelmkit/core/localization/PelmLanguage.h"
#include "pelmkit/ui/ai/PelmCreditsAccountSnapshot.h"
#include "pelmkit/ui/design/PelmRgba.h"

#include <optional>
#include <string>

namespace pelm {

// What the wallet popover shows for one state of the account.
struct PelmCreditsWalletPresenter {
    PelmRgba healthColor;
    bool showsAccount = false;
    std::string balanceText;
    // "≈ $2.50"
    std::string dollarText;
    std::optional<std::string> email;
    // "· Held: 1.5", only for a held amount of at least one micro-dollar.
    std::optional<std::string> heldText;
    std::string introduction;
    std::optional<std::string> errorText;
    // The settings card's account step shows the spending summary only when there is a budget
    // or a warning to show.
    bool showsBudgetSummary = false;

    static PelmCreditsWalletPresenter present(const PelmCreditsAccountSnapshot& account,
                                              PelmLanguage language);
};

// The dot colour of the account's health, shared by the pill and the wallet.
PelmRgba creditsHealthColor(PelmCreditsHealthStatus status);

}  // namespace pelm
