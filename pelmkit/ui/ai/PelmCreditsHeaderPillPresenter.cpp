/*
 * Builds the header pill's label, tooltip and colours from an account snapshot. Once an account is
 * shown, the label and tooltip carry the balance; otherwise they show a generic label and a
 * connect prompt. The dot takes the shared health colour, while the border and the warning
 * triangle follow health, low balance and budget warnings.
 */
#include "pelmkit/ui/ai/PelmCreditsHeaderPillPresenter.h"

#include "pelmkit/core/credits/PelmCreditsAccountManager.h"
#include "pelmkit/core/localization/PelmLocalization.h"
#include "pelmkit/ui/ai/PelmCreditsWalletPresenter.h"
#include "pelmkit/ui/design/PelmGlassTokens.h"

namespace pelm {

namespace {

std::string tooltipText(const PelmCreditsAccountSnapshot& account, PelmLanguage language) {
    const std::string host = PelmCreditsAccountManager::portalHost();
    if (!account.showsAccount()) {
        return pelmText("Connect your " + host + " shared credits wallet",
                        host + " ortak kredi cüzdanınızı bağlayın", std::nullopt, language);
    }
    const std::optional<std::string>& email = account.profile->email;
    // The email falls back to the portal host, and only the first budget warning is appended after
    // a dash.
    std::string text = account.balanceText(language) + " · " + (email ? *email : host);
    if (!account.budgetWarnings.empty()) {
        text += " — " + account.budgetWarnings.front().message;
    }
    return text;
}

}  // namespace

PelmCreditsHeaderPillPresenter PelmCreditsHeaderPillPresenter::present(
    const PelmCreditsAccountSnapshot& account, PelmLanguage language) {
    PelmCreditsHeaderPillPresenter pill;
    pill.label = account.showsAccount() ? account.balanceText(language)
                                        : pelmText("Credits", "Kredi", std::nullopt, language);
    pill.tooltip = tooltipText(account, language);
    pill.dotColor = creditsHealthColor(account.healthStatus);
    // Disconnected and healthy share the subtle border; critical gets a stronger alpha than
    // warning.
    switch (account.healthStatus) {
        case PelmCreditsHealthStatus::warning:
            pill.borderColor = PelmGlassTokens::warning.withAlpha(0.55);
            break;
        case PelmCreditsHealthStatus::critical:
            pill.borderColor = PelmGlassTokens::danger.withAlpha(0.65);
            break;
        case PelmCreditsHealthStatus::disconnected:
        case PelmCreditsHealthStatus::healthy:
            pill.borderColor = PelmGlassTokens::borderSubtle;
            break;
    }
    const bool critical = account.healthStatus == PelmCreditsHealthStatus::critical;
    // The triangle needs only a signed-in account, not a profile, so it can show while the label
    // still reads Credits.
    pill.showsWarningTriangle =
        account.isSignedIn &&
        ((account.profile && account.profile->lowBalance) || !account.budgetWarnings.empty() ||
         account.healthStatus == PelmCreditsHealthStatus::warning || critical);
    // Only critical health turns the triangle red; a low balance or warnings alone keep the
    // warning colour.
    pill.triangleColor = critical ? PelmGlassTokens::danger : PelmGlassTokens::warning;
    return pill;
}

}  // namespace pelm
