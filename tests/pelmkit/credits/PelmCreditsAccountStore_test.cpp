/*
 * Checks the account store's refresh, budget operations, health status, live balance and portal
 * pages against a loopback gateway, with results delivered on the fixture's manually run main
 * thread. Most tests sign in through signedInWith, which saves a token and answers the profile and
 * provider routes before a refresh. A later reply on the same route replaces the earlier one,
 * which is how tests turn a route into a failure. The dripping-peer tests give a separate manager
 * short deadlines, so calls that never finish end by time-out, and then check that the client
 * dropped each connection.
 */
#include "pelmkit/core/credits/PelmCreditsAccountStore.h"

#include "tests/pelmkit/PelmDrippingLoopbackPeer.h"
#include "tests/pelmkit/credits/CreditsStoreFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <future>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>

namespace pelm {
namespace {

using namespace std::chrono_literals;
using test_support::GatewayReply;
using test_support::LoopbackGateway;
using Property = PelmCreditsAccountStore::Property;

// A provider list with exactly one provider, so a count of one shows whether the list was kept.
constexpr const char* kProviders =
    R"({"credit_unit_micros":1000,"providers":[{"id":"p","name":"P","description":"",)"
    R"("status":"up","price_multiplier":1,"hold_usd":0,"models":[]}],"aliases":[]})";

class PelmCreditsAccountStoreTest : public test_support::CreditsStoreFixture {
  protected:
    // Both replies are set before the refresh, which reads the profile and the provider list.
    void signedInWith(PelmCreditsAccountStore& store, const std::string& profile) {
        manager().saveToken("tok-1");
        gateway_.reply("GET", "/v1/me", 200, profile);
        gateway_.reply("GET", "/v1/ai/models", 200, kProviders);
        refreshed(store);
    }

    // A manager of a dripping gateway that holds a token for it; its calls may take `deadline`.
    std::shared_ptr<PelmCreditsAccountManager> drippingManager(
        const pelm::testing::DrippingLoopbackPeer& peer, std::chrono::milliseconds deadline) {
        // Copies the fixture's options and gives all four call kinds the same deadline.
        PelmCreditsAccountManager::Options options = managerOptions();
        options.deadlines = {
            .signIn = deadline, .account = deadline, .budgets = deadline, .signOut = deadline};
        auto made = std::make_shared<PelmCreditsAccountManager>(
            accountFolder(), std::nullopt, peer.baseURL(), std::make_shared<PelmCurlHTTPSession>(),
            std::move(options));
        // A saved token makes the calls go out to the peer instead of ending signed out.
        made->saveToken("tok-drip");
        return made;
    }

    // Starts an operation with a completion that records its outcome, then pumps the main thread
    // until the outcome arrives. An outcome that never arrives reads as false.
    bool budgetOperation(const std::function<void(std::function<void(bool)>)>& start) {
        std::optional<bool> result;
        start([&result](bool accepted) { result = accepted; });
        EXPECT_TRUE(mainThread_->runUntil([&result] { return result.has_value(); }));
        return result.value_or(false);
    }
};

// Its state may change on one thread only; without a main thread the workers' results would
// have nowhere to go but the workers themselves.
TEST_F(PelmCreditsAccountStoreTest, IsNotMadeWithoutAMainThread) {
    // A default Environment carries no main thread, so construction throws.
    EXPECT_THROW(PelmCreditsAccountStore(sharedManager(), PelmCreditsAccountStore::Environment()),
                 std::invalid_argument);
}

TEST_F(PelmCreditsAccountStoreTest, RefreshWithoutATokenAsksNoGateway) {
    auto store = makeStore();
    std::vector<Property> announced;
    store->addObserver([&announced](Property property) { announced.push_back(property); });
    refreshed(*store);
    EXPECT_FALSE(store->isSignedIn());
    EXPECT_EQ(store->profile(), std::nullopt);
    // Even with no token, the refresh stamps the sync time from the fixture clock.
    EXPECT_EQ(store->lastSyncedAt(), now());
    EXPECT_EQ(store->lastError(), std::nullopt);
    EXPECT_TRUE(gateway_.requests().empty());
    // One isRefreshing announcement opens the refresh and another closes it, with the signed-out
    // state published in between.
    EXPECT_EQ(announced, (std::vector<Property>{Property::isRefreshing, Property::isSignedIn,
                                                Property::profile, Property::activeAIProviders,
                                                Property::lastSyncedAt, Property::lastError,
                                                Property::isRefreshing}));
}

TEST_F(PelmCreditsAccountStoreTest, RefreshSettlesProfileAndProviders) {
    auto store = makeStore();
    signedInWith(*store, R"({"available_micros":5000000})");
    EXPECT_TRUE(store->isSignedIn());
    EXPECT_EQ(store->profile()->availableMicros, 5000000);
    ASSERT_EQ(store->activeAIProviders().size(), 1u);
    EXPECT_FALSE(store->isRefreshing());

    // A failing provider list is silent and keeps the previous one.
    gateway_.reply("GET", "/v1/ai/models", 500, "");
    // The clock moves first, so the sync time below can only match if this refresh set it.
    advanceClock(10s);
    refreshed(*store);
    EXPECT_EQ(store->lastError(), std::nullopt);
    EXPECT_EQ(store->activeAIProviders().size(), 1u);
    EXPECT_EQ(store->lastSyncedAt(), now());
}

TEST_F(PelmCreditsAccountStoreTest, FailedRefreshSignsOutOnlyWhenUnauthorized) {
    auto store = makeStore();
    signedInWith(*store, R"({"available_micros":5})");
    const auto synced = store->lastSyncedAt();
    advanceClock(10s);

    // A server error keeps the account and its profile, reports the status and body, and leaves
    // the sync time where it was.
    gateway_.reply("GET", "/v1/me", 500, "down");
    refreshed(*store);
    EXPECT_TRUE(store->isSignedIn());
    EXPECT_NE(store->profile(), std::nullopt);
    EXPECT_EQ(store->lastError(), "HTTP 500: down");
    EXPECT_EQ(store->lastSyncedAt(), synced);

    // Only 401 signs out. The profile goes, the provider list stays, and the sync time is still
    // unchanged.
    gateway_.reply("GET", "/v1/me", 401, "");
    refreshed(*store);
    EXPECT_FALSE(store->isSignedIn());
    EXPECT_EQ(store->profile(), std::nullopt);
    EXPECT_EQ(store->lastError(),
              "Your Fennimor session expired. Please reconnect your hesap.fennimor.com account.");
    EXPECT_EQ(store->activeAIProviders().size(), 1u);
    EXPECT_EQ(store->lastSyncedAt(), synced);
}

// A gateway that cannot be reached is reported in the interface language; the transport's own
// words stay inside for whoever reads them.
TEST_F(PelmCreditsAccountStoreTest, TransportFailuresAreReportedInTheInterfaceLanguage) {
    struct Case {
        PelmLanguage language;
        std::string start;
        std::string end;
    };
    const Case cases[] = {
        {PelmLanguage::en, "Could not reach the Fennimor gateway (",
         "). Check your connection and try again."},
        {PelmLanguage::tr, "Fennimor ağ geçidine ulaşılamadı (",
         "). Bağlantınızı kontrol edip yeniden deneyin."},
    };
    manager().saveToken("tok-1");
    // Raw bytes that are not an HTTP reply make the transport fail rather than return a status.
    gateway_.route("GET", "/v1/me", [](const LoopbackGateway::Request&) {
        return GatewayReply{0, "", "this is no HTTP reply\r\n\r\n"};
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language.rawValue()));
        // The language is global, so it is set for each case and restored to following the system
        // afterwards.
        PelmLanguage::setCurrent(c.language);
        auto store = makeStore();
        refreshed(*store);
        ASSERT_TRUE(store->lastError().has_value());
        EXPECT_TRUE(store->lastError()->starts_with(c.start)) << *store->lastError();
        EXPECT_TRUE(store->lastError()->ends_with(c.end)) << *store->lastError();
    }
    PelmLanguage::setFollowSystem();
}

TEST_F(PelmCreditsAccountStoreTest, RefreshWhileOneRunsReturnsAtOnce) {
    auto store = makeStore();
    manager().saveToken("tok-1");
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    gateway_.route("GET", "/v1/me", [released](const LoopbackGateway::Request&) {
        released.wait();
        return GatewayReply{200, "{}", {}};
    });
    bool first = false;
    bool second = false;
    // The second call finds a refresh already running and completes at once, before the first has
    // its reply. Only one profile request is made.
    store->refresh([&first] { first = true; });
    store->refresh([&second] { second = true; });
    EXPECT_TRUE(second);
    EXPECT_FALSE(first);
    EXPECT_TRUE(store->isRefreshing());
    release.set_value();
    ASSERT_TRUE(mainThread_->runUntil([&first] { return first; }));
    // An empty profile object is enough to count as signed in.
    EXPECT_TRUE(store->isSignedIn());
    EXPECT_EQ(gateway_.requestsTo("/v1/me").size(), 1u);
}

TEST_F(PelmCreditsAccountStoreTest, RefreshIfStaleLooksAtAgeAndToken) {
    struct Case {
        std::chrono::seconds age;
        bool signedIn;
        bool refreshes;
    };
    // The threshold is 300. An age of exactly 300s counts as stale. An age of 299s does not,
    // unless the store is signed out while a token is saved.
    for (const Case c :
         {Case{300s, true, true}, Case{299s, true, false}, Case{299s, false, true}}) {
        SCOPED_TRACE(c.age.count());
        auto store = makeStore();
        if (c.signedIn) {
            signedInWith(*store, "{}");
        } else {
            refreshed(*store);
            // Saving the token after the refresh leaves the store signed out but with a fresh sync
            // time.
            manager().saveToken("tok-1");
        }
        const std::size_t before = gateway_.requestsTo("/v1/me").size();
        advanceClock(c.age);
        bool done = false;
        store->refreshIfStale(300, [&done] { done = true; });
        ASSERT_TRUE(mainThread_->runUntil([&done] { return done; }));
        EXPECT_EQ(gateway_.requestsTo("/v1/me").size() - before, c.refreshes ? 1u : 0u);
        // The manager is shared across cases, so its token is cleared before the next store is
        // made.
        manager().clearLocalToken();
    }
}

TEST_F(PelmCreditsAccountStoreTest, BudgetOperationsGuardEachOtherAndReport) {
    auto store = makeStore();
    signedInWith(*store, "{}");
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // The route shows that a blank app name is sent as the default app. The delete is held until
    // released.
    gateway_.route("DELETE", "/v1/app-budgets/Dovrel", [released](const LoopbackGateway::Request&) {
        released.wait();
        return GatewayReply{500, "no", {}};
    });
    std::optional<bool> deleted;
    store->deleteAppBudget(" \n", [&deleted](bool accepted) { deleted = accepted; });
    EXPECT_TRUE(store->isSavingBudget());
    // While the delete runs, a save is refused at once and sets no error.
    EXPECT_FALSE(budgetOperation([&](auto done) { store->saveAppBudget("x", 1, 1, 1, done); }));
    EXPECT_EQ(store->lastError(), std::nullopt);
    release.set_value();
    // Counted before the main thread delivers the delete's result, so any refresh that the result
    // started would show up.
    const std::size_t refreshes = gateway_.requestsTo("/v1/me").size();
    ASSERT_TRUE(mainThread_->runUntil([&deleted] { return deleted.has_value(); }));
    EXPECT_FALSE(*deleted);
    EXPECT_EQ(store->lastError(), "HTTP 500: no");
    EXPECT_FALSE(store->isSavingBudget());
    // A failed budget call does not refresh the account.
    EXPECT_EQ(gateway_.requestsTo("/v1/me").size(), refreshes);

    gateway_.reply("PUT", "/v1/app-budgets", 200, "{}");
    EXPECT_TRUE(budgetOperation(
        [&](auto done) { store->saveAppBudget(" \n ", 5, std::nullopt, std::nullopt, done); }));
    EXPECT_EQ(nlohmann::json::parse(gateway_.requestsTo("/v1/app-budgets").back().body)["app"],
              "Dovrel");
    EXPECT_EQ(store->lastError(), std::nullopt);
    // A successful save triggers exactly one refresh.
    EXPECT_EQ(gateway_.requestsTo("/v1/me").size(), refreshes + 1);
}

TEST_F(PelmCreditsAccountStoreTest, HealthFollowsBalanceBudgetsAndWarnings) {
    struct Case {
        const char* profile;
        PelmCreditsHealthStatus health;
    };
    // Critical: a zero balance, an exceeded current budget, or a warning with severity Critical.
    // Warning: 8 of a daily 10 spent, an info warning, or the low-balance flag. Healthy: a zero
    // daily limit and a monthly ratio of 0.79.
    const Case cases[] = {
        {R"({"available_micros":0})", PelmCreditsHealthStatus::critical},
        {R"({"available_micros":9,"current_app_budget":{"app":"Dovrel","exceeded":true}})",
         PelmCreditsHealthStatus::critical},
        {R"({"available_micros":9,"budget_warnings":[{"kind":"k","severity":"Critical","message":"m"}]})",
         PelmCreditsHealthStatus::critical},
        {R"({"available_micros":9,"app_budgets":[{"app":"dovrel","daily_limit_credits":10,"spent_today_credits":8}]})",
         PelmCreditsHealthStatus::warning},
        {R"({"available_micros":9,"current_app_budget":{"app":"D","daily_limit_credits":0,"spent_today_credits":8}})",
         PelmCreditsHealthStatus::healthy},
        {R"({"available_micros":9,"current_app_budget":{"app":"D","monthly_ratio":0.79}})",
         PelmCreditsHealthStatus::healthy},
        {R"({"available_micros":9,"budget_warnings":[{"kind":"k","severity":"info","message":"m"}]})",
         PelmCreditsHealthStatus::warning},
        {R"({"available_micros":9,"low_balance":true})", PelmCreditsHealthStatus::warning},
        {R"({"available_micros":9})", PelmCreditsHealthStatus::healthy},
    };
    auto store = makeStore();
    // Before any sign-in, the store reports disconnected.
    EXPECT_EQ(store->healthStatus(), PelmCreditsHealthStatus::disconnected);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        // The same store is reused, and each refresh replaces the previous profile.
        signedInWith(*store, c.profile);
        EXPECT_EQ(store->healthStatus(), c.health);
        EXPECT_EQ(store->hasWarningOrAlert(), c.health != PelmCreditsHealthStatus::healthy);
    }
}

TEST_F(PelmCreditsAccountStoreTest, LiveBalanceWithoutAProfileMakesAPlaceholder) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        std::optional<double> dollars;
        std::optional<double> credits;
        std::int64_t micros;
        bool low;
    };
    // Dollars win over credits when both are usable: 1.5 dollars gives 1,500,000 micros. Credits
    // alone convert at 1000 micros each, so 2500 gives 2,500,000. Negative dollars clamp to 0.
    // 0.0000025 dollars is 2.5 micros, rounded to 3. A NaN or infinite value is passed over in
    // favour of the other one.
    for (const Case c : {Case{1.5, 9999, 1500000, true}, Case{std::nullopt, 2500, 2500000, false},
                         Case{-3, std::nullopt, 0, true}, Case{0.0000025, nan, 3, true},
                         Case{infinity, 2500, 2500000, false}}) {
        auto store = makeStore();
        store->applyLiveBillingBalance(c.dollars, c.credits);
        ASSERT_TRUE(store->profile().has_value());
        EXPECT_EQ(store->profile()->availableMicros, c.micros);
        EXPECT_EQ(store->profile()->balanceMicros, c.micros);
        EXPECT_EQ(store->profile()->lowBalance, c.low);
        // The placeholder points at the default portal.
        EXPECT_EQ(store->profile()->portalUrl, "https://hesap.fennimor.com");
        EXPECT_TRUE(store->isSignedIn());
        EXPECT_EQ(store->lastSyncedAt(), now());
    }
    auto store = makeStore();
    // If neither value is usable, or the dollars are too large for micros, no profile is made and
    // the store stays signed out.
    store->applyLiveBillingBalance(nan, infinity);
    store->applyLiveBillingBalance(1e300, std::nullopt);
    EXPECT_EQ(store->profile(), std::nullopt);
    EXPECT_FALSE(store->isSignedIn());
}

TEST_F(PelmCreditsAccountStoreTest, PortalPagesOpenOnlySecurePortals) {
    struct Case {
        std::optional<std::string> portal;  // absent: no profile
        PelmLanguage language;
        std::string opened;
    };
    // With no profile the default portal is used. An unsupported language falls back to the
    // English path, and a trailing slash is not doubled. http and file portals are replaced by the
    // default one.
    const Case cases[] = {
        {std::nullopt, PelmLanguage::tr, "https://hesap.fennimor.com/kullanim"},
        {"https://p.test/", PelmLanguage::de, "https://p.test/en/usage"},
        {"http://p.test", PelmLanguage::en, "https://hesap.fennimor.com/en/usage"},
        {"file:///etc/passwd", PelmLanguage::en, "https://hesap.fennimor.com/en/usage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opened);
        auto store = makeStore();
        if (c.portal) {
            signedInWith(*store, nlohmann::json({{"portal_url", *c.portal}}).dump());
        }
        store->openBudgetsPage(c.language);
        ASSERT_FALSE(storeOpened().empty());
        EXPECT_EQ(storeOpened().back(), c.opened);
    }
    auto store = makeStore();
    store->openTopUpPage(PelmLanguage::tr);
    EXPECT_EQ(storeOpened().back(), "https://hesap.fennimor.com/kredi");
}

// A gateway that drips its replies cannot keep a flag set: the refresh and the budget operation
// end by their deadlines with the transport's time-out as the error, their flags go down, and
// the next refresh is not dropped.
TEST_F(PelmCreditsAccountStoreTest, CallsHeldByADrippingGatewayEndAndClearTheirFlags) {
    pelm::testing::DrippingLoopbackPeer peer;
    // Each call gets 500ms before it is abandoned.
    auto store = makeStore(drippingManager(peer, 500ms));
    bool refreshedOnce = false;
    store->refresh([&refreshedOnce] { refreshedOnce = true; });
    ASSERT_TRUE(mainThread_->runUntil([&] { return refreshedOnce; }));
    EXPECT_FALSE(store->isRefreshing());
    ASSERT_TRUE(store->lastError().has_value());
    // The error carries the transport's time-out wording.
    EXPECT_NE(store->lastError()->find("did not complete"), std::string::npos)
        << *store->lastError();

    EXPECT_FALSE(budgetOperation([&](auto done) { store->deleteAppBudget("Dovrel", done); }));
    EXPECT_FALSE(store->isSavingBudget());

    bool refreshedAgain = false;
    store->refresh([&refreshedAgain] { refreshedAgain = true; });
    // Checked right after the call: the flag must be up, which shows the earlier calls left no
    // guard set.
    EXPECT_TRUE(store->isRefreshing()) << "the second refresh was dropped";
    ASSERT_TRUE(mainThread_->runUntil([&] { return refreshedAgain; }));
    EXPECT_FALSE(store->isRefreshing());
    // Three connections: the first refresh, the delete and the second refresh, each abandoned by
    // the client.
    const auto connections = peer.endedConnections(3);
    ASSERT_EQ(connections.size(), 3u);
    for (const auto& connection : connections) {
        EXPECT_TRUE(connection.clientLeftEarly) << connection.request.target;
    }
}

// A store going away stops its call in flight instead of waiting for the gateway to finish.
TEST_F(PelmCreditsAccountStoreTest, AStoreGoingAwayStopsItsCallInFlight) {
    pelm::testing::DrippingLoopbackPeer peer;
    // With a 60s deadline, only the store's destruction can end the call within the test.
    auto store = makeStore(drippingManager(peer, 60s));
    store->refresh();
    // Gives the request time to reach the peer before the store is destroyed.
    std::this_thread::sleep_for(300ms);
    store.reset();
    const auto connections = peer.endedConnections(1);
    ASSERT_EQ(connections.size(), 1u);
    EXPECT_TRUE(connections[0].clientLeftEarly);
}

// Signing out with a gateway that never finishes answering: the token is gone from the file and
// the store shows the account signed out once the call's deadline has passed.
TEST_F(PelmCreditsAccountStoreTest, SignOutAgainstADrippingGatewayStillSignsOut) {
    pelm::testing::DrippingLoopbackPeer peer;
    const auto account = drippingManager(peer, 500ms);
    auto store = makeStore(account);
    bool signedOut = false;
    store->signOut([&signedOut] { signedOut = true; });
    ASSERT_TRUE(mainThread_->runUntil([&] { return signedOut; }));
    EXPECT_FALSE(store->isSignedIn());
    // The unfinished logout call sets no error.
    EXPECT_EQ(store->lastError(), std::nullopt);
    EXPECT_EQ(account->savedToken(), std::nullopt);
    const auto told = peer.endedConnections(1);
    ASSERT_EQ(told.size(), 1u);
    // The logout call is the only one that reached the peer.
    EXPECT_EQ(told[0].request.target, "/v1/logout");
}

}  // namespace
}  // namespace pelm
