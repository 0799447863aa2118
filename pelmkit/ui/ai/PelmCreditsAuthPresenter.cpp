/*
 * Derives the sign-in block's flags, texts and openable addresses from an account snapshot and the
 * view's own disclosure flags. A pending device sign-in selects device mode, and a sign-in without
 * one is treated as a browser sign-in. Every address taken from the account passes through
 * openable, which returns it only when the account manager accepts it as a gateway URL.
 */
#include "pelmkit/ui/ai/PelmCreditsAuthPresenter.h"

#include "pelmkit/core/credits/PelmCreditsAccountManager.h"
#include "pelmkit/core/localization/PelmLocalization.h"
#include "pelmkit/core/text/PelmUnicode.h"

namespace pelm {

namespace {

// Every connection code the portal issues starts with it; shown as a hint only.
constexpr std::string_view connectionCodePrefix = "fnm_";

std::optional<std::string> openable(const std::string& address) {
    if (PelmCreditsAuthPresenter::isOpenableAddress(address)) {
        return address;
    }
    return std::nullopt;
}

}  // namespace

bool PelmCreditsAuthPresenter::isOpenableAddress(const std::string& address) {
    return PelmCreditsAccountManager::isAcceptedGatewayURL(address);
}

PelmCreditsAuthPresenter PelmCreditsAuthPresenter::present(
    const PelmCreditsAccountSnapshot& account, const Disclosures& disclosures,
    PelmLanguage language) {
    const auto t = [language](std::string_view en, std::string_view tr) {
        return pelmText(en, tr, std::nullopt, language);
    };
    PelmCreditsAuthPresenter auth;
    auth.showsSwitchAccount = account.isSignedIn;
    // A signed-in account sees the sign-in buttons again only after the reconnect options are
    // opened.
    auth.showsAuthButtons = !account.isSignedIn || disclosures.showReconnectOptions;
    const bool deviceRunning = account.pendingDeviceSignIn.has_value();
    auth.browserButtonEnabled = !account.isSigningIn;
    // The browser button spins only for a browser sign-in; during a device sign-in it is just
    // disabled.
    auth.browserShowsSpinner = account.isSigningIn && !deviceRunning;
    auth.showsProgressRow = account.isSigningIn;
    auth.progressText =
        deviceRunning
            ? t("Waiting for device approval in browser…", "Tarayıcıda cihaz onayı bekleniyor…")
            : t("Complete sign-in in your browser…", "Tarayıcıda oturum açmayı tamamlayın…");
    // The connect page is offered only while a browser sign-in runs and its address is openable.
    if (account.isSigningIn && !deviceRunning && account.pendingConnectURL) {
        auth.openBrowserAddress = openable(*account.pendingConnectURL);
    }
    auth.showsDeviceRow = deviceRunning;
    if (deviceRunning) {
        const PelmDeviceSignInStart& start = *account.pendingDeviceSignIn;
        auth.userCode = start.userCode;
        auth.verificationAddress = openable(start.verificationURIComplete);
        // The complete verification address is preferred. When it is not openable the plain one is
        // tried, and if neither is openable the field stays absent.
        if (!auth.verificationAddress) {
            auth.verificationAddress = openable(start.verificationURI);
        }
    }
    auth.copyLabel = disclosures.copiedCode ? t("Copied", "Kopyalandı") : t("Copy", "Kopyala");
    auth.deviceCodeEnabled = !account.isSigningIn;
    auth.saveEnabled = !unicode::trimmed(disclosures.manualTokenInput).empty();
    const std::string host = PelmCreditsAccountManager::portalHost();
    const std::string prefix(connectionCodePrefix);
    auth.tokenPlaceholder = t("Paste " + host + " connection code (" + prefix + "…)…",
                              host + " bağlantı kodunu yapıştırın (" + prefix + "…)…");
    return auth;
}

}  // namespace pelm
