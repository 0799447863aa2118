/*
 * Maps the account's health to a dot colour and builds the wallet popover's values from an account
 * snapshot. Balance, approximate dollar value, email and held amount are filled only when the
 * account is shown. The introduction and the budget-summary flag are set in every state, and the
 * error text only when it is non-empty.
 */
#include "pelmkit/ui/ai/PelmCreditsWalletPresenter.h"

#include "pelmkit/core/credits/PelmCreditsAccountManager.h"
#include "pelmkit/core/localization/PelmLocalization.h"
#include "pelmkit/ui/ai/PelmCreditsUIFormatter.h"
#include "pelmkit/ui/design/PelmGlassTokens.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace pelm {

PelmRgba creditsHealthColor(PelmCreditsHealthStatus status) {
    switch (status) {
        case PelmCreditsHealthStatus::healthy:
            return PelmGlassTokens::success;
        case PelmCreditsHealthStatus::warning:
            return PelmGlassTokens::warning;
        case PelmCreditsHealthStatus::critical:
            return PelmGlassTokens::danger;
        case PelmCreditsHealthStatus::disconnected:
            break;
    }
    // Disconnected reaches the muted text colour through the break.
    return PelmGlassTokens::textMuted;
}

namespace {

std::string approximateDollars(double dollars) {
    std::array<char, 64> buffer{};
    // Negative and non-finite amounts print as "≈ $0.00".
    const double shown = std::isfinite(dollars) && dollars > 0 ? dollars : 0;
    std::snprintf(buffer.data(), buffer.size(), "≈ $%.2f", shown);
    return buffer.data();
}

}  // namespace

PelmCreditsWalletPresenter PelmCreditsWalletPresenter::present(
    const PelmCreditsAccountSnapshot& account, PelmLanguage language) {
    PelmCreditsWalletPresenter wallet;
    wallet.healthColor = creditsHealthColor(account.healthStatus);
    wallet.showsAccount = account.showsAccount();
    if (wallet.showsAccount) {
        const PelmCreditAccountProfile& profile = *account.profile;
        wallet.balanceText = account.balanceText(language);
        wallet.dollarText =
            approximateDollars(static_cast<double>(profile.availableMicros) / 1'000'000.0);
        // An empty email string is treated like a missing one, so the popover shows no email line.
        if (profile.email && !profile.email->empty()) {
            wallet.email = profile.email;
        }
        // The threshold is on the raw micro-units, not on the formatted credits.
        if (profile.heldMicros >= 1) {
            wallet.heldText =
                "· " + pelmText("Held", "Bloke", std::nullopt, language) + ": " +
                PelmCreditsUIFormatter::formatCredits(profile.creditsHeld(), language);
        }
    }
    const std::string host = PelmCreditsAccountManager::portalHost();
    wallet.introduction = pelmText(
        "Connect your " + host +
            " account once to share Fennimor AI credits and per-app spending limits across all "
            "Fennimor apps.",
        "Tek seferde " + host +
            " hesabınızı bağlayarak tüm Fennimor uygulamalarında ortak AI kredisi ve uygulama "
            "bazlı harcama limiti kullanın.",
        std::nullopt, language);
    // A warning alone is enough to show the summary, even without a budget status.
    wallet.showsBudgetSummary =
        account.currentAppBudget.has_value() || !account.budgetWarnings.empty();
    // An empty error string is dropped as if there were none.
    if (account.lastError && !account.lastError->empty()) {
        wallet.errorText = account.lastError;
    }
    return wallet;
}

}  // namespace pelm
