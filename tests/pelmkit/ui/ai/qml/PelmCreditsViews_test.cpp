/*
 * Shows each credits view over a PelmCreditsAccountObject: the header pill, the wallet popover,
 * the budget editor, the sign-in block and the progress bar. The tests check what appears on
 * screen, what gets sent to the loopback gateway, and what the object hands to its browser and
 * copy callbacks. The store's main-thread work runs on the test thread through the fixture's
 * dispatcher. runStore turns that dispatcher until a condition holds. signedInWith saves a token
 * and answers the profile and provider calls before it refreshes. Any Qt or QML warning fails the
 * test.
 */
#include "pelmkit/core/credits/PelmCreditsAccountStore.h"
#include "pelmkit/ui/ai/qml/PelmCreditsAccountObject.h"
#include "tests/pelmkit/credits/CreditsStoreFixture.h"
#include "tests/pelmkit/ui/ai/qml/AIViewsScene.h"
#include "tests/pelmkit/ui/qml/QuickTestApplication.h"

#include <QCoreApplication>
#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelm {
namespace {

using test_support::QtWarningLog;

// An empty provider list whose 1,000-micro credit unit turns micros into the credits the views
// show.
constexpr const char* kProviders = R"({"credit_unit_micros":1000,"providers":[],"aliases":[]})";
// A signed-in profile near its caps with one budget warning. 12,500,000 micros shows as 12,500
// credits, the 7.5 monthly cap shows as 7.50 in the editor, and the warning raises the pill's
// triangle.
constexpr const char* kBudgetProfile =
    R"({"available_micros":12500000,"held_micros":1500000,"email":"ada@example.com",)"
    R"("current_app_budget":{"app":"Dovrel","daily_limit_credits":25,"monthly_limit_credits":7.5,)"
    R"("spent_today_credits":20,"spent_month_credits":3,"near_limit":true},)"
    R"("budget_warnings":[{"kind":"cap","severity":"warning","app":"Dovrel",)"
    R"("message":"Dovrel is near its daily cap."}]})";

// Each view over a store that talks to the loopback gateway, on the test thread as the store's
// main thread; the test fails on any warning Qt or QML prints.
class PelmCreditsViewsTest : public test_support::CreditsStoreFixture,
                             protected test_support::AIViewsScene {
  protected:
    void SetUp() override {
        CreditsStoreFixture::SetUp();
        QtWarningLog::instance().take();
        store_ = makeStore();
        // The browser and copy callbacks record their arguments for the sign-in tests to compare.
        account_ = std::make_unique<PelmCreditsAccountObject>(
            *store_, [this](const std::string& address) { openedByView_.push_back(address); },
            [this](const QString& text) { copied_.push_back(text.toStdString()); });
        engine_.rootContext()->setContextProperty(QStringLiteral("testAccount"), account_.get());
    }
    void TearDown() override {
        // The scene goes before the context property and the objects it reads.
        releaseScene();
        engine_.rootContext()->setContextProperty(QStringLiteral("testAccount"), nullptr);
        account_.reset();
        store_.reset();
        const QStringList warnings = QtWarningLog::instance().take();
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
        // Restores the global language that some tests change, once the views are gone.
        PelmLanguage::setFollowSystem();
        CreditsStoreFixture::TearDown();
    }

    void runStore(const std::function<bool()>& done) {
        // Fails the test if the dispatcher gives up before done holds; settle() then lets the
        // views catch up.
        ASSERT_TRUE(mainThread_->runUntil(done));
        settle();
    }

    void signedInWith(const std::string& profile) {
        manager().saveToken("tok-1");
        gateway_.reply("GET", "/v1/me", 200, profile);
        gateway_.reply("GET", "/v1/ai/models", 200, kProviders);
        // Both replies are registered before the refresh asks for the profile and the providers.
        refreshed(*store_);
        settle();
    }

    // Shows `qml` (a view of Pelm.AI over `testAccount`) in a window of `size`.
    QQuickItem* show(const QByteArray& qml, QSize size) {
        QQuickItem* item = showScene(qml, size);
        // The views ask for a refresh when they come on screen; let it end.
        runStore([this] { return !store_->isRefreshing(); });
        return item;
    }

    std::unique_ptr<PelmCreditsAccountStore> store_;
    std::unique_ptr<PelmCreditsAccountObject> account_;
    std::vector<std::string> openedByView_;
    std::vector<std::string> copied_;
};

TEST_F(PelmCreditsViewsTest, PillShowsTheBalanceAndOpensTheWallet) {
    show("CreditsHeaderPill { x: 20; y: 12; account: testAccount }", {420, 760});
    EXPECT_EQ(text("pill.label"), "Credits");
    EXPECT_FALSE(isShown("pill.triangle"));

    signedInWith(kBudgetProfile);
    // Signing in after the pill is on screen changes its label in place.
    EXPECT_EQ(text("pill.label"), "12,500 cr");
    EXPECT_TRUE(isShown("pill.triangle"));  // the budget warning
    // Clicks the pill through its clicked signal rather than with the mouse.
    QMetaObject::invokeMethod(root_.get(), "clicked");
    settle();
    // The wallet lives in the popup, outside the pill's children: find it through the popup.
    auto* popover = root_->findChild<QObject*>(QStringLiteral("pill.popover"));
    ASSERT_NE(popover, nullptr);
    EXPECT_TRUE(popover->property("opened").toBool() || popover->property("visible").toBool());
    auto* wallet = qvariant_cast<QQuickItem*>(popover->property("contentItem"));
    ASSERT_NE(wallet, nullptr);
    auto* balance = wallet->findChild<QObject*>(QStringLiteral("wallet.balance"));
    ASSERT_NE(balance, nullptr);
    EXPECT_EQ(balance->property("text").toString(), "12,500 cr");
    screenshot("pill-wallet-en");

    // The language override changes the separator and the unit in both the pill and the open
    // wallet: 12,500 cr becomes 12.500 kr.
    root_->setProperty("language", "tr");
    settle();
    EXPECT_EQ(text("pill.label"), "12.500 kr");
    EXPECT_EQ(balance->property("text").toString(), "12.500 kr");
    screenshot("pill-wallet-tr");
}

TEST_F(PelmCreditsViewsTest, PillFollowsTheInterfaceLanguageWithoutAnOverride) {
    show("CreditsHeaderPill { account: testAccount }", {200, 60});
    EXPECT_EQ(text("pill.label"), "Credits");
    // With no override set, the pill follows PelmLanguage and relabels once events settle.
    PelmLanguage::setCurrent(PelmLanguage::tr);
    settle();
    EXPECT_EQ(text("pill.label"), "Kredi");
}

TEST_F(PelmCreditsViewsTest, WalletSignedOutOffersSignInAndThePortal) {
    show("CreditsWalletPopover { account: testAccount; language: \"en\" }", {352, 520});
    EXPECT_TRUE(isShown("wallet.introduction"));
    EXPECT_FALSE(isShown("wallet.balanceCard"));
    EXPECT_TRUE(isShown("auth.browser"));
    EXPECT_FALSE(isShown("auth.switchAccount"));
    EXPECT_FALSE(isShown("wallet.error"));
    // The signed-out top-up opens one address through the store, on the English credits page.
    click("wallet.signedOutTopUp");
    ASSERT_EQ(storeOpened().size(), 1U);
    EXPECT_NE(storeOpened()[0].find("/en/credits"), std::string::npos);
    screenshot("wallet-signed-out-en");
    root_->setProperty("language", "tr");
    settle();
    screenshot("wallet-signed-out-tr");
}

TEST_F(PelmCreditsViewsTest, BudgetEditorSavesAndReportsFailures) {
    signedInWith(kBudgetProfile);
    show("CreditsWalletPopover { account: testAccount; language: \"en\" }", {352, 900});
    EXPECT_TRUE(isShown("wallet.balanceCard"));
    EXPECT_EQ(text("budgetSummary.title"), "Dovrel Spending");
    EXPECT_FALSE(isShown("budgetEditor.panel"));
    EXPECT_EQ(text("budgetEditor.headerAction"), "Edit");

    click("budgetEditor.header");
    EXPECT_TRUE(isShown("budgetEditor.panel"));
    EXPECT_EQ(text("budgetEditor.daily"), "25");
    EXPECT_EQ(text("budgetEditor.monthly"), "7.50");
    EXPECT_TRUE(isShown("budgetEditor.clear"));
    screenshot("wallet-signed-in-editor-en");

    // A negative cap is refused in the view, so no request reaches the gateway.
    type("budgetEditor.daily", "-5");
    click("budgetEditor.save");
    EXPECT_EQ(text("budgetEditor.message"),
              "Enter valid non-negative numbers (or leave blank for unlimited).");
    EXPECT_TRUE(gateway_.requestsTo("/v1/app-budgets").empty());

    gateway_.reply("PUT", "/v1/app-budgets", 200, "{}");
    // A comma decimal is accepted: 12,5 is sent as 12.5, and the untouched monthly cap goes along
    // as 7.5.
    type("budgetEditor.daily", "12,5");
    click("budgetEditor.save");
    // No message appears until the store's queued save has run.
    EXPECT_EQ(text("budgetEditor.message"), "");
    runStore([this] { return !text("budgetEditor.message").isEmpty(); });
    EXPECT_EQ(text("budgetEditor.message"), "App limits updated.");
    const auto body = nlohmann::json::parse(gateway_.requestsTo("/v1/app-budgets").back().body);
    EXPECT_EQ(body["daily_limit_credits"], 12.5);
    EXPECT_EQ(body["monthly_limit_credits"], 7.5);

    // A 500 on save leaves the editor's message empty, shows the wallet's error and enables save
    // again.
    gateway_.reply("PUT", "/v1/app-budgets", 500, "gateway down");
    click("budgetEditor.save");
    runStore([this] { return !store_->isSavingBudget() && store_->lastError().has_value(); });
    EXPECT_EQ(text("budgetEditor.message"), "");
    EXPECT_TRUE(isShown("wallet.error"));
    EXPECT_TRUE(find("budgetEditor.save")->isEnabled());
    screenshot("wallet-save-failed-en");
}

TEST_F(PelmCreditsViewsTest, BudgetEditorClearsTheCaps) {
    signedInWith(kBudgetProfile);
    show("AppBudgetEditorBlock { width: 320; account: testAccount; language: \"tr\" }", {340, 200});
    click("budgetEditor.header");
    EXPECT_EQ(text("budgetEditor.headerAction"), "Gizle");
    // Both DELETE paths are answered, so the clear gets a 200 whichever one the store sends.
    gateway_.reply("DELETE", "/v1/app-budgets/Dovrel", 200, "{}");
    gateway_.reply("DELETE", "/v1/app-budgets", 200, "{}");
    click("budgetEditor.clear");
    runStore([this] { return !text("budgetEditor.message").isEmpty(); });
    EXPECT_EQ(text("budgetEditor.message"), "Limitler kaldırıldı.");
    // After clearing, the daily field is empty, which the editor's rule treats as unlimited.
    EXPECT_EQ(text("budgetEditor.daily"), "");
}

TEST_F(PelmCreditsViewsTest, SignInBlockSavesAConnectionCode) {
    show("CreditsAuthBlock { width: 340; account: testAccount; language: \"en\" }", {360, 260});
    EXPECT_TRUE(find("auth.browser")->isEnabled());
    EXPECT_FALSE(isShown("auth.progress"));
    click("auth.otherOptions");
    EXPECT_EQ(symbolsIn("auth.deviceCode"), QStringList{"qrcode"});
    EXPECT_EQ(symbolsIn("auth.connectionCode"), QStringList{"key.fill"});
    click("auth.connectionCode");
    EXPECT_TRUE(isShown("auth.tokenField"));
    EXPECT_EQ(find("auth.tokenField")->property("echoMode").toInt(), 2);  // password
    EXPECT_FALSE(find("auth.save")->isEnabled());
    // Text made only of spaces counts as empty.
    type("auth.tokenField", "   ");
    EXPECT_FALSE(find("auth.save")->isEnabled());

    // A code the store refuses leaves the row open with the text in it.
    type("auth.tokenField", "bad\ttoken");
    click("auth.save");
    runStore([this] { return store_->lastError().has_value(); });
    EXPECT_TRUE(isShown("auth.tokenField"));
    EXPECT_EQ(text("auth.tokenField"), "bad\ttoken");

    gateway_.reply("GET", "/v1/me", 200, R"({"available_micros":5000000})");
    gateway_.reply("GET", "/v1/ai/models", 200, kProviders);
    // The spaces around the code are trimmed before the token is stored.
    type("auth.tokenField", "  fnm_good  ");
    click("auth.save");
    runStore([this] { return store_->isSignedIn() && !store_->isRefreshing(); });
    EXPECT_EQ(storedToken(), "fnm_good");
    EXPECT_TRUE(isShown("auth.switchAccount"));
    EXPECT_FALSE(isShown("auth.buttons"));
    // Switch account brings the sign-in buttons back.
    click("auth.switchAccount");
    EXPECT_TRUE(isShown("auth.buttons"));
    EXPECT_FALSE(isShown("auth.manualRow"));  // a successful save closed every disclosure
}

TEST_F(PelmCreditsViewsTest, SignInBlockShowsARunningDeviceSignIn) {
    blockSleeps_ = true;
    // The device-code reply lets the sign-in start; the view then shows the user code and waits
    // for approval.
    gateway_.reply("POST", "/v1/device/code", 200,
                   nlohmann::json({{"device_code", "dc-1"},
                                   {"user_code", "WXYZ-1234"},
                                   {"verification_uri", "https://p.test/d"},
                                   {"verification_uri_complete", "https://p.test/d?u=W"},
                                   {"expires_in", 600},
                                   {"interval", 5}})
                       .dump());
    show("CreditsAuthBlock { width: 440; account: testAccount; language: \"en\" }", {460, 300});
    click("auth.otherOptions");
    click("auth.deviceCode");
    // Waits until the store holds the pending device sign-in.
    runStore([this] { return store_->pendingDeviceSignIn().has_value(); });
    // While the sign-in runs, the browser button is disabled and only the device progress shows.
    EXPECT_FALSE(find("auth.browser")->isEnabled());
    EXPECT_FALSE(isShown("auth.browserSpinner"));
    EXPECT_EQ(text("auth.progressText"), "Waiting for device approval in browser…");
    EXPECT_FALSE(isShown("auth.openBrowser"));
    EXPECT_EQ(text("auth.userCode"), "WXYZ-1234");
    EXPECT_EQ(text("auth.copy"), "Copy");
    // Copy hands the user code to the copy callback and flips the label to Copied.
    click("auth.copy");
    EXPECT_EQ(copied_, std::vector<std::string>{"WXYZ-1234"});
    EXPECT_EQ(text("auth.copy"), "Copied");
    // The verification button opens the complete address, the one that carries the code.
    click("auth.openVerification");
    EXPECT_EQ(openedByView_, std::vector<std::string>{"https://p.test/d?u=W"});
    screenshot("auth-device-en");
    // Cancel ends the sign-in and hides the device panel.
    click("auth.cancel");
    runStore([this] { return !store_->isSigningIn(); });
    EXPECT_FALSE(isShown("auth.device"));
}

// E-mail addresses of 38 and 49 characters and a balance of many digits, in both languages:
// nothing reaches past the wallet's edges, and the connection code's hint shows whole.
TEST_F(PelmCreditsViewsTest, WalletKeepsLongAddressesAndLargeBalancesInside) {
    struct Case {
        const char* language;
        std::string email;
        std::int64_t micros;
    };
    const std::vector<Case> cases = {
        {"en", "augusta.ada.king.lovelace@example.test", 12500000},
        {"tr", "augusta.ada.king.lovelace@example.test", 12500000},
        {"en", "augusta.ada.king.countess.lovelace@engine.example", 4611686018427387903},
        {"tr", "augusta.ada.king.countess.lovelace@engine.example", 4611686018427387903},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(std::string(testCase.language) + " " + testCase.email);
        nlohmann::json profile = nlohmann::json::parse(kBudgetProfile);
        profile["email"] = testCase.email;
        profile["available_micros"] = testCase.micros;
        // The hold is a third of the balance by integer division: 12,500,000 gives 4,166,666.
        profile["held_micros"] = testCase.micros / 3;
        signedInWith(profile.dump());
        show("CreditsWalletPopover { objectName: \"wallet\"; account: testAccount; language: \"" +
                 QByteArray(testCase.language) + "\" }",
             {352, 1000});
        EXPECT_EQ(text("wallet.email"), QString::fromStdString(testCase.email));
        // Opens the connection-code field so that its hint can be measured below.
        click("auth.switchAccount");
        click("auth.otherOptions");
        click("auth.connectionCode");
        screenshot(("wallet-long-" + std::string(testCase.language) + "-" +
                    std::to_string(testCase.email.size()) + "-" +
                    std::to_string(testCase.micros).substr(0, 4))
                       .c_str());
        EXPECT_EQ(itemsOutside("wallet"), std::vector<std::string>{});
        EXPECT_EQ(itemsOutside("wallet.balanceCard"), std::vector<std::string>{});
        // The field's hint names the code's prefix and shows whole, on two lines if it must.
        QQuickItem* hint = findItem(find("auth.tokenField"), "glassTextField.placeholder");
        ASSERT_NE(hint, nullptr);
        EXPECT_TRUE(hint->isVisible());
        EXPECT_TRUE(hint->property("text").toString().contains(QStringLiteral("(fnm_…)")));
        EXPECT_FALSE(hint->property("truncated").toBool());
        // Half a pixel of slack covers rounding between the content width and the item width.
        EXPECT_LE(hint->property("contentWidth").toReal(), hint->width() + 0.5);
        // Drops the scene so that the next pass starts from a fresh wallet.
        releaseScene();
    }
}

TEST_F(PelmCreditsViewsTest, ProgressBarKeepsAStubAndClampsTheRatio) {
    struct Case {
        double ratio;
        double fill;
    };
    // At width 300, 0.5 fills 150. 0.001 would fill 0.3 but keeps a 4-pixel stub. 1.7 is clamped
    // to the full 300. Both 0 and -1 fill nothing.
    const Case cases[] = {{0, 0}, {0.001, 4}, {0.5, 150}, {1.7, 300}, {-1, 0}};
    for (const Case& c : cases) {
        // std::to_string writes the ratio with six decimals, e.g. 0.001000, into the QML.
        show(("CompactProgressBar { width: 300; ratio: " + std::to_string(c.ratio) + " }").c_str(),
             {300, 10});
        EXPECT_DOUBLE_EQ(find("compactProgressBar.fill")->width(), c.fill) << c.ratio;
    }
}

}  // namespace
}  // namespace pelm
