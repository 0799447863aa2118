/*
 * Drives the AI settings card in a real QML scene: each test shows the card in a language, clicks
 * and types into items found by object name, and then checks the card object's config and state,
 * the keyring and the requests the loopback gateway recorded. The fixture builds a credits account
 * store, the account object over it, a model catalog store fed by the gateway, and the card object
 * over both. The card's host callbacks save and clear the API key in the in-memory keyring and
 * count connect requests. Showing the card starts an account refresh and a catalog fetch, so every
 * test first waits for both to end. Teardown drops the scene before the objects it binds to, and
 * any Qt warning fails the test.
 */
#include "pelmkit/core/ai/PelmAIModelCatalogStore.h"
#include "pelmkit/core/ai/PelmAIProvider.h"
#include "pelmkit/core/ai/keychain/PelmInMemorySecretBackend.h"
#include "pelmkit/core/ai/keychain/PelmKeychainError.h"
#include "pelmkit/core/ai/keychain/PelmKeychainStore.h"
#include "pelmkit/core/credits/PelmCreditsAccountStore.h"
#include "pelmkit/core/net/PelmCurlHTTPSession.h"
#include "pelmkit/ui/ai/qml/PelmAISettingsCardObject.h"
#include "pelmkit/ui/ai/qml/PelmCreditsAccountObject.h"
#include "pelmkit/ui/frame/PelmQtMainThreadDispatcher.h"
#include "tests/pelmkit/ai/CatalogFixtures.h"
#include "tests/pelmkit/credits/CreditsGatewayFixture.h"
#include "tests/pelmkit/ui/ai/qml/AIViewsScene.h"
#include "tests/pelmkit/ui/qml/QuickTestApplication.h"
#include "tests/support/TemporaryDirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace pelm {
namespace {

using test_support::QtWarningLog;

// The card over a credits store and a catalog store that both talk to the loopback gateway, with
// the store's main-thread work on the Qt event loop and the API key in an in-memory keyring.
class PelmAISettingsCardTest : public test_support::CreditsGatewayFixture,
                               protected test_support::AIViewsScene {
  protected:
    // Order matters: the keyring backend and the catalog reply are in place before anything that
    // could save a key or fetch the catalog exists, and the warning log is emptied so that only
    // this test's warnings count.
    void SetUp() override {
        CreditsGatewayFixture::SetUp();
        QtWarningLog::instance().take();
        PelmKeychainStore::setBackend(keyring_);
        gateway_.reply("GET", "/models.json", 200,
                       testing::catalog("2025.06", {testing::modelRow("openai/gpt-5-mini",
                                                                      "gpt-5-mini", "GPT-5 mini")})
                           .dump());
        PelmCreditsAccountStore::Environment environment;
        environment.mainThread = std::make_shared<PelmQtMainThreadDispatcher>();
        environment.openBrowser = [](const std::string&) {};
        environment.currentAppName = [] { return std::string("Dovrel"); };
        store_ = std::make_unique<PelmCreditsAccountStore>(sharedManager(), environment);
        // The account object wraps the store; its browser and copy callbacks do nothing here.
        account_ = std::make_unique<PelmCreditsAccountObject>(
            *store_, [](const std::string&) {}, [](const QString&) {});
        PelmAIModelRegistryLimits limits;
        // The gateway answers every request (404 where it has no reply): deadlines far above any
        // real run, so that a busy machine cannot turn an answer into a time-out.
        limits.catalogTimeout = std::chrono::seconds(120);
        limits.discoveryTimeout = std::chrono::seconds(120);
        catalog_ = std::make_unique<PelmAIModelCatalogStore>(
            std::make_shared<PelmAIModelRegistry>(
                cache_.path(), gateway_.baseURL() + "/models.json",
                std::make_shared<PelmCurlHTTPSession>(), nullptr, limits),
            gateway_.baseURL() + "/ollama", gateway_.baseURL() + "/lmstudio/v1");
        // The host's lambdas read card_ only when they are called, which happens after it is
        // assigned below. A successful save sets the card's saved-key flag and returns no text. A
        // keychain failure returns the error's text, which the card shows as the reason.
        PelmAISettingsCardObject::Host host;
        host.hasSavedAPIKey = false;
        host.connectIlvane = [this] { ++ilvaneConnects_; };
        host.saveAPIKey =
            [this](const std::string& key) -> PelmAIUnifiedSettingsUIState::KeyResult {
            try {
                PelmKeychainStore::save(key, "com.fennimor.test", "openai");
                card_->setHasSavedAPIKey(true);
                return std::nullopt;
            } catch (const PelmKeychainError& error) {
                return std::string(error.what());
            }
        };
        host.clearAPIKey = [this]() -> PelmAIUnifiedSettingsUIState::KeyResult {
            PelmKeychainStore::remove("com.fennimor.test", "openai");
            card_->setHasSavedAPIKey(false);
            return std::nullopt;
        };
        // The card starts on the local provider's default config, whose model the first test
        // expects as the active one.
        card_ = std::make_unique<PelmAISettingsCardObject>(
            PelmAIConfig::make(PelmAIProvider::ollamaLocal), host, *catalog_, account_.get());
        // Counts every configChanged, so a test can check that one pick makes exactly one change.
        QObject::connect(card_.get(), &PelmAISettingsCardObject::configChanged,
                         [this] { ++configChanges_; });
        // The QML scene reaches the card by this name, as its settings property in show().
        engine_.rootContext()->setContextProperty(QStringLiteral("testSettings"), card_.get());
    }
    void TearDown() override {
        // The scene goes first, so no QML binding still reads the context property or the objects
        // freed below.
        releaseScene();
        engine_.rootContext()->setContextProperty(QStringLiteral("testSettings"), nullptr);
        // The card holds references to the catalog and the account object, so it is freed first,
        // and each object is freed before the store it wraps.
        card_.reset();
        catalog_.reset();
        account_.reset();
        store_.reset();
        // Lets queued work from the freed objects run while the keyring backend is still
        // installed.
        settle();
        PelmKeychainStore::setBackend(nullptr);
        // Every Qt or QML warning printed since SetUp fails the test, listed one per line.
        const QStringList warnings = QtWarningLog::instance().take();
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
        CreditsGatewayFixture::TearDown();
    }

    // Runs the event loop until `done` holds; false after two minutes.
    static bool waitFor(const std::function<bool()>& done) {
        QElapsedTimer timer;
        timer.start();
        // Each pass handles pending events and then sleeps 2 ms; the limit of 120000 ms is the two
        // minutes.
        while (!done()) {
            if (timer.elapsed() > 120000) {
                return false;
            }
            QCoreApplication::processEvents();
            QThread::msleep(2);
        }
        // settle() runs before returning true, so the test reads the scene only after the change
        // that ended its wait.
        settle();
        return true;
    }

    void show(const QByteArray& language) {
        // The language code is spliced into the QML as a string; the card is 536 wide inside a 560
        // by 1300 window.
        ASSERT_NE(showScene("AISettingsCard { x: 12; y: 12; width: 536; settings: testSettings; "
                            "language: \"" +
                                language + "\" }",
                            {560, 1300}),
                  nullptr);
        // The card refreshes the account and then the catalog when it comes on screen.
        ASSERT_TRUE(waitFor([this] {
            // Done once the catalog has been asked at least once and neither the card's sync nor
            // the store's refresh is still running.
            return !gateway_.requestsTo("/models.json").empty() && !card_->isSyncing() &&
                   !store_->isRefreshing();
        }));
    }

    // Each fixture gets a fresh keyring, installed as the keychain backend in SetUp and removed in
    // TearDown.
    std::shared_ptr<PelmInMemorySecretBackend> keyring_ =
        std::make_shared<PelmInMemorySecretBackend>();
    // Holds the catalog registry's cache for this test only.
    test_support::TemporaryDirectory cache_;
    std::unique_ptr<PelmCreditsAccountStore> store_;
    std::unique_ptr<PelmCreditsAccountObject> account_;
    std::unique_ptr<PelmAIModelCatalogStore> catalog_;
    std::unique_ptr<PelmAISettingsCardObject> card_;
    int configChanges_ = 0;
    int ilvaneConnects_ = 0;
};

TEST_F(PelmAISettingsCardTest, QuickPicksAndTheBrowserChooseAModelInOneChange) {
    // The first screen is signed out, the model browser is closed, and the starting config's model
    // is shown as active.
    show("en");
    EXPECT_TRUE(isShown("card.credits.notConnected"));
    EXPECT_TRUE(isShown("card.credits.pitch"));
    EXPECT_FALSE(isShown("card.search"));  // the browser starts closed
    EXPECT_EQ(text("card.activeModel"), "Active: llama3.2");

    // The auto quick pick switches both provider and model in a single configChanged.
    click("card.pick.auto");
    EXPECT_EQ(configChanges_, 1);
    EXPECT_EQ(card_->config().provider, PelmAIProvider::fennimorCredits);
    EXPECT_EQ(card_->config().model, "fennimor-auto");
    EXPECT_EQ(text("card.activeModel"), "Active: Fennimor Auto (Smart Cost Router)");

    // The catalog's model, picked while on the credits gateway, keeps the gateway.
    click("card.pick.fast");
    EXPECT_EQ(configChanges_, 2);
    EXPECT_EQ(card_->config().model, "openai/gpt-5-mini");
    EXPECT_EQ(card_->config().provider, PelmAIProvider::fennimorCredits);

    // Once the browser is open, the query plus the chip narrow the list to one row. An unmatched
    // query shows the empty state. Clearing empties the query and brings back three rows.
    click("card.showAllModels");
    EXPECT_TRUE(isShown("card.search"));
    type("card.search", "doc fast");
    click("card.chip.fennimor");
    QQuickItem* list = find("card.modelList");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->property("count").toInt(), 1);
    type("card.search", "nothing like this");
    EXPECT_TRUE(isShown("card.modelList.empty"));
    click("card.search.clear");
    EXPECT_EQ(card_->state().searchQuery, "");
    EXPECT_EQ(list->property("count").toInt(), 3);
    screenshot("card-browser-en");
}

TEST_F(PelmAISettingsCardTest, ProviderTilesAndTheKeyGoToTheHost) {
    show("tr");
    click("card.showOwnKeySection");
    // A provider tile replaces the whole config with that provider's default and selects the cloud
    // category. The save button stays disabled while the key field is empty.
    click("card.provider.openAI");
    EXPECT_EQ(configChanges_, 1);
    EXPECT_EQ(card_->config(), PelmAIConfig::make(PelmAIProvider::openAI));
    EXPECT_EQ(card_->state().selectedCategory, PelmAIModelFilterCategory::cloud);
    EXPECT_TRUE(isShown("card.keyBlock"));
    EXPECT_EQ(find("card.key.field")->property("echoMode").toInt(), 2);  // password
    EXPECT_FALSE(find("card.key.save")->isEnabled());

    // The keyring refuses: the host's reason shows in the danger colour, the key stays typed.
    keyring_->setLocked(true);
    // The key is typed with spaces around it; the later load returns it trimmed, so the card trims
    // the key before it hands it to the host.
    type("card.key.field", "  sk-test-1 ");
    click("card.key.save");
    // Unlocking right after the click leaves the failed save's feedback on screen for the checks
    // below. The typed text stays in the field, so the next click saves it.
    keyring_->setLocked(false);
    EXPECT_FALSE(text("card.key.feedback").isEmpty());
    EXPECT_NE(text("card.key.feedback"), "API anahtarı kaydedildi.");
    EXPECT_EQ(find("card.key.feedback")->property("color").value<QColor>().name(),
              QColor(255, 100, 124).name());
    EXPECT_FALSE(PelmKeychainStore::exists("com.fennimor.test", "openai"));

    // The same typed text, now with an open keyring: the host stores it under the test service and
    // the card shows the saved state.
    click("card.key.save");
    EXPECT_EQ(text("card.key.feedback"), "API anahtarı kaydedildi.");
    EXPECT_EQ(PelmKeychainStore::load("com.fennimor.test", "openai"), "sk-test-1");
    EXPECT_TRUE(isShown("card.key.saved"));
    screenshot("card-own-key-tr");

    // Clearing removes the entry through the host, and the card's flag drops back to false.
    click("card.key.clear");
    EXPECT_EQ(text("card.key.feedback"), "API anahtarı silindi.");
    EXPECT_FALSE(PelmKeychainStore::exists("com.fennimor.test", "openai"));

    // Switching to the credits provider shows its hint and empties the key feedback.
    click("card.provider.fennimorCredits");
    EXPECT_TRUE(isShown("card.creditsHint"));
    EXPECT_EQ(text("card.key.feedback"), "");

    click("card.showAdvancedSettings");
    EXPECT_EQ(text("card.catalogLine"), "2025.06 · 4 model · 0 yerel yüklü");
    // Unlike the key, the model text goes into the config untrimmed, and typing it does not change
    // the provider.
    type("card.model", " my-model ");
    EXPECT_EQ(card_->config().model, " my-model ");
    EXPECT_EQ(card_->config().provider, PelmAIProvider::fennimorCredits);
    screenshot("card-advanced-tr");
}

TEST_F(PelmAISettingsCardTest, TheAccountStepShowsTheBalanceAndOpensTheCapsEditor) {
    // Saving the token signs the store in before the scene exists, so show() refreshes a signed-in
    // account.
    manager().saveToken("tok-1");
    gateway_.reply("GET", "/v1/me", 200,
                   R"({"available_micros":1500000,"email":"ada@example.com",)"
                   R"("current_app_budget":{"app":"Dovrel","daily_limit_credits":10,)"
                   R"("spent_today_credits":9}})");
    gateway_.reply("GET", "/v1/ai/models", 200, R"({"credit_unit_micros":1000,"providers":[]})");
    show("en");
    EXPECT_TRUE(isShown("card.credits.balanceRow"));
    // 1,500,000 available micros over the 1,000-micro credit unit from the models reply gives the
    // 1,500 credits shown.
    EXPECT_EQ(text("card.credits.balance"), "1,500 cr");
    EXPECT_TRUE(isShown("card.credits.refresh"));
    EXPECT_FALSE(isShown("card.credits.pitch"));
    EXPECT_EQ(text("budgetSummary.title"), "Dovrel Spending");
    EXPECT_FALSE(isShown("budgetEditor.header"));
    click("card.showBudgetEditor");
    EXPECT_TRUE(isShown("budgetEditor.header"));

    // A forced update asks the catalog again.
    click("card.showAdvancedSettings");
    // The request count from before the click, so the wait below needs a new catalog request and
    // not the one from show().
    const std::size_t asked = gateway_.requestsTo("/models.json").size();
    click("card.updateModels");
    ASSERT_TRUE(waitFor(
        [&] { return gateway_.requestsTo("/models.json").size() > asked && !card_->isSyncing(); }));
    // Once the sync ends, the update button is usable again.
    EXPECT_TRUE(find("card.updateModels")->isEnabled());
    screenshot("card-signed-in-en");
}

// The symbols the controls carry beside their texts.
TEST_F(PelmAISettingsCardTest, ControlsCarryTheirSymbols) {
    // All of this is set before show(). The saved key and the own-key provider bring up the
    // saved-key symbol, and the profile call's 500 produces the credits error item.
    keyring_->setLocked(false);
    card_->setHasSavedAPIKey(true);
    card_->setConfig(PelmAIConfig::make(PelmAIProvider::openAI));
    gateway_.reply("GET", "/v1/me", 500, "gateway down");
    manager().saveToken("tok-1");
    show("tr");
    click("card.showOwnKeySection");
    struct Case {
        const char* item;
        QStringList symbols;
    };
    // For each item, the symbol names symbolsIn should report, in order.
    const std::vector<Case> cases = {
        {"card.connectIlvane", {"bolt.fill"}},
        {"card.key.savedSymbol", {"checkmark.shield.fill"}},
        {"card.credits.error", {"exclamationmark.triangle.fill"}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.item);
        EXPECT_EQ(symbolsIn(QString::fromLatin1(testCase.item)), testCase.symbols);
    }
    EXPECT_TRUE(isShown("card.key.saved"));
    // The connect button calls the host's callback exactly once.
    click("card.connectIlvane");
    EXPECT_EQ(ilvaneConnects_, 1);
    screenshot("card-symbols-tr");
}

// E-mail addresses of 38 and 49 characters and a balance of many digits, in both languages:
// every row of the account step stays inside its card.
TEST_F(PelmAISettingsCardTest, TheAccountStepKeepsLongAddressesAndLargeBalancesInside) {
    const std::string email38 = "augusta.ada.king.lovelace@example.test";
    const std::string email49 = "augusta.ada.king.countess.lovelace@engine.example";
    // Guards the case table: these are the lengths the test's name relies on.
    ASSERT_EQ(email38.size(), 38U);
    ASSERT_EQ(email49.size(), 49U);
    manager().saveToken("tok-1");
    gateway_.reply("GET", "/v1/ai/models", 200, R"({"credit_unit_micros":1000,"providers":[]})");
    struct Case {
        const char* language;
        std::string email;
        std::int64_t micros;
    };
    const std::vector<Case> cases = {
        {"en", email38, 1500000},
        {"tr", email38, 1500000},
        {"en", email49, 4611686018427387903},
        {"tr", email49, 4611686018427387903},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(std::string(testCase.language) + " " + testCase.email);
        // Each pass answers the profile with its own address and balance; the JSON is built from
        // the int64, so the large balance is sent as an integer.
        gateway_.reply(
            "GET", "/v1/me", 200,
            nlohmann::json{
                {"available_micros", testCase.micros},
                {"email", testCase.email},
                {"current_app_budget",
                 {{"app", "Dovrel"}, {"daily_limit_credits", 10}, {"spent_today_credits", 9}}}}
                .dump());
        bool refreshed = false;
        // The store is refreshed directly and the test waits for its callback, so the card first
        // appears with this pass's profile.
        store_->refresh([&refreshed] { refreshed = true; });
        ASSERT_TRUE(waitFor([&refreshed] { return refreshed; }));
        show(testCase.language);
        ASSERT_TRUE(isShown("card.credits.balanceRow"));
        EXPECT_EQ(text("card.credits.email"), QString::fromStdString(testCase.email));
        // An empty list means no item of the credits block reaches past its bounds.
        EXPECT_EQ(itemsOutside("card.credits"), std::vector<std::string>{});
        // The file name is built from the language, the address length and the balance's first
        // four digits, e.g. card-account-en-38-1500.
        screenshot(("card-account-" + std::string(testCase.language) + "-" +
                    std::to_string(testCase.email.size()) + "-" +
                    std::to_string(testCase.micros).substr(0, 4))
                       .c_str());
        // Drops the scene so that the next pass builds a fresh card in its own language.
        releaseScene();
    }
}

}  // namespace
}  // namespace pelm
