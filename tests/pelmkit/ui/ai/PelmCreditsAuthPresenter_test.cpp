/*
 * Tests the credits sign-in presenter. It maps an account snapshot plus local disclosure state
 * (reconnect options open, code copied, pasted token) to the rows and buttons to show, whether
 * they are enabled, localized labels, and the addresses the view may open. Browser sign-in and
 * device-code sign-in are both read from the same snapshot, and a pending device sign-in takes
 * over the progress row.
 */
#include "pelmkit/ui/ai/PelmCreditsAuthPresenter.h"

#include "pelmkit/core/credits/PelmCreditsAccountManager.h"

#include <gtest/gtest.h>

namespace pelm {
namespace {

using Presenter = PelmCreditsAuthPresenter;

// Only the two verification addresses vary between device starts; every other field is fixed.
PelmDeviceSignInStart deviceStart(std::string complete, std::string plain) {
    return {"dev", "ABCD-EFGH", std::move(plain), std::move(complete), 600, 5};
}

TEST(PelmCreditsAuthPresenter, StatesOfTheSignInFlows) {
    PelmCreditsAccountSnapshot idle;
    PelmCreditsAccountSnapshot browser;
    browser.isSigningIn = true;
    browser.pendingConnectURL = "https://hesap.example/connect?x=1";
    PelmCreditsAccountSnapshot device;
    device.isSigningIn = true;
    device.pendingConnectURL = "https://hesap.example/connect";
    device.pendingDeviceSignIn = deviceStart("https://hesap.example/d?c=1", "https://x/d");
    PelmCreditsAccountSnapshot connected;
    connected.isSignedIn = true;
    struct Case {
        const char* name;
        PelmCreditsAccountSnapshot account;
        bool reconnectOpen;
        bool switchRow;
        bool buttons;
        bool browserEnabled;
        bool spinner;
        bool progress;
        std::optional<std::string> openBrowser;
        bool deviceRow;
    };
    // While signing in, both sign-in buttons are disabled. The browser flow shows a spinner and an
    // address to open. The device flow shows the device row and no browser address, even though a
    // connect URL is set. Once signed in, the switch-account row shows, and the buttons reappear
    // only when the reconnect options are open.
    const Case cases[] = {
        {"idle", idle, false, false, true, true, false, false, std::nullopt, false},
        {"browser sign-in", browser, false, false, true, false, true, true,
         "https://hesap.example/connect?x=1", false},
        {"device sign-in", device, false, false, true, false, false, true, std::nullopt, true},
        {"connected, closed", connected, false, true, false, true, false, false, std::nullopt,
         false},
        {"connected, switching", connected, true, true, true, true, false, false, std::nullopt,
         false},
    };
    for (const Case& c : cases) {
        Presenter::Disclosures disclosures;
        disclosures.showReconnectOptions = c.reconnectOpen;
        const auto auth = Presenter::present(c.account, disclosures, PelmLanguage::en);
        EXPECT_EQ(auth.showsSwitchAccount, c.switchRow) << c.name;
        EXPECT_EQ(auth.showsAuthButtons, c.buttons) << c.name;
        EXPECT_EQ(auth.browserButtonEnabled, c.browserEnabled) << c.name;
        // The device-code button is expected to share the browser button's enabled state in every
        // case.
        EXPECT_EQ(auth.deviceCodeEnabled, c.browserEnabled) << c.name;
        EXPECT_EQ(auth.browserShowsSpinner, c.spinner) << c.name;
        EXPECT_EQ(auth.showsProgressRow, c.progress) << c.name;
        EXPECT_EQ(auth.openBrowserAddress, c.openBrowser) << c.name;
        EXPECT_EQ(auth.showsDeviceRow, c.deviceRow) << c.name;
    }
    const auto deviceTurkish = Presenter::present(device, {}, PelmLanguage::tr);
    EXPECT_EQ(deviceTurkish.progressText, "Tarayıcıda cihaz onayı bekleniyor…");
    EXPECT_EQ(deviceTurkish.userCode, "ABCD-EFGH");
    EXPECT_EQ(deviceTurkish.verificationAddress, "https://hesap.example/d?c=1");
    EXPECT_EQ(Presenter::present(browser, {}, PelmLanguage::en).progressText,
              "Complete sign-in in your browser…");
}

TEST(PelmCreditsAuthPresenter, OpensOnlyHttpsOrLoopbackAddresses) {
    struct Case {
        std::string complete;
        std::string plain;
        std::optional<std::string> opened;
    };
    // Only https addresses or http to a loopback host may be opened. The complete address is
    // preferred, with the plain one as fallback. When neither qualifies, no address is given, yet
    // the device row still shows.
    const Case cases[] = {
        {"https://a.example/d?c=1", "https://a.example/d", "https://a.example/d?c=1"},
        {"not an address", "https://a.example/d", "https://a.example/d"},
        {"file:///etc/passwd", "http://evil.example/d", std::nullopt},
        {"", "http://127.0.0.1:8080/d", "http://127.0.0.1:8080/d"},
        {"", "", std::nullopt},
    };
    for (const Case& c : cases) {
        PelmCreditsAccountSnapshot account;
        account.isSigningIn = true;
        account.pendingDeviceSignIn = deviceStart(c.complete, c.plain);
        const auto auth = Presenter::present(account, {}, PelmLanguage::en);
        EXPECT_EQ(auth.verificationAddress, c.opened) << c.complete << " " << c.plain;
        EXPECT_TRUE(auth.showsDeviceRow);
    }
    PelmCreditsAccountSnapshot browser;
    browser.isSigningIn = true;
    // The browser connect address passes through the same scheme check, so a non-web scheme leaves
    // nothing to open.
    browser.pendingConnectURL = "javascript:alert(1)";
    EXPECT_EQ(Presenter::present(browser, {}, PelmLanguage::en).openBrowserAddress, std::nullopt);
}

TEST(PelmCreditsAuthPresenter, CopyLabelSaveButtonAndPlaceholder) {
    // The placeholder embeds the account manager's portal host, so the expected text is built from
    // it.
    const std::string host = PelmCreditsAccountManager::portalHost();
    struct Case {
        bool copied;
        const char* input;
        PelmLanguage language;
        const char* copyLabel;
        bool saveEnabled;
    };
    // Save is enabled only when the pasted token is not blank after trimming. The copy label
    // follows the copied flag and the language.
    const Case cases[] = {
        {false, "", PelmLanguage::en, "Copy", false},
        {false, " \n\t ", PelmLanguage::en, "Copy", false},
        {true, "  fnm_abc  ", PelmLanguage::en, "Copied", true},
        {true, "x", PelmLanguage::tr, "Kopyalandı", true},
    };
    for (const Case& c : cases) {
        Presenter::Disclosures disclosures;
        disclosures.copiedCode = c.copied;
        disclosures.manualTokenInput = c.input;
        const auto auth = Presenter::present({}, disclosures, c.language);
        EXPECT_EQ(auth.copyLabel, c.copyLabel);
        EXPECT_EQ(auth.saveEnabled, c.saveEnabled) << c.input;
    }
    EXPECT_EQ(Presenter::present({}, {}, PelmLanguage::en).tokenPlaceholder,
              "Paste " + host + " connection code (fnm_…)…");
    EXPECT_EQ(Presenter::present({}, {}, PelmLanguage::tr).tokenPlaceholder,
              host + " bağlantı kodunu yapıştırın (fnm_…)…");
}

}  // namespace
}  // namespace pelm
