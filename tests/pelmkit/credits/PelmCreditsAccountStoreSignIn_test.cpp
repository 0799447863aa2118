/*
 * Drives the store's sign-in paths against a loopback gateway and a hand-pumped main thread: the
 * device flow's polling schedule and how it ends, the choice of verification page, the browser
 * flow through a loopback redirect, pasted tokens, and sign-out. Gateway replies are set per route
 * before the store is made. Workers post their results to the fixture's main thread, which each
 * test runs until the state it waits for appears. The fixture records sleeps, opened pages and the
 * saved token for the assertions.
 */
#include "pelmkit/core/credits/PelmCreditsAccountStore.h"

#include "tests/pelmkit/credits/CreditsStoreFixture.h"
#include "tests/pelmkit/credits/LoopbackBrowser.h"
#include "tests/support/ScopedUmask.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <future>
#include <string>
#include <vector>

namespace pelm {
namespace {

using namespace std::chrono_literals;
using test_support::GatewayReply;
using test_support::LoopbackBrowser;
using test_support::LoopbackGateway;

// Canned poll replies: pending and slow_down keep the device flow polling, and the approval ends
// it with a token.
const GatewayReply kPending{400, R"({"error":"authorization_pending"})", {}};
const GatewayReply kSlowDown{400, R"({"error":"slow_down"})", {}};
const GatewayReply kApproved{200, R"({"access_token":"tok-device"})", {}};

// Builds the device-code start reply. The two verification addresses default to a secure complete
// one and its plain base; tests pass others to control which page gets opened.
std::string deviceStart(int expiresIn, int interval,
                        const std::string& complete = "https://p.test/d?u=U",
                        const std::string& plain = "https://p.test/d") {
    return nlohmann::json({{"device_code", "dc-1"},
                           {"user_code", "U"},
                           {"verification_uri", plain},
                           {"verification_uri_complete", complete},
                           {"expires_in", expiresIn},
                           {"interval", interval}})
        .dump();
}

class PelmCreditsAccountStoreSignInTest : public test_support::CreditsStoreFixture {
  protected:
    void SetUp() override {
        CreditsStoreFixture::SetUp();
        // A successful sign-in refreshes the account, so these two replies let every flow here end
        // signed in with 7 available micros.
        gateway_.reply("GET", "/v1/me", 200, R"({"available_micros":7})");
        gateway_.reply("GET", "/v1/ai/models", 200,
                       R"({"credit_unit_micros":1000,"providers":[],"aliases":[]})");
    }

    // What saveManualToken reports once it has finished.
    bool pasted(PelmCreditsAccountStore& store, const std::string& token) {
        std::optional<bool> result;
        store.saveManualToken(token, [&result](bool signedIn) { result = signedIn; });
        EXPECT_TRUE(mainThread_->runUntil([&result] { return result.has_value(); }));
        // value_or(false) turns a report that never came into a failure; the runUntil expectation
        // above has already flagged it.
        return result.value_or(false);
    }

    void runUntilIdle(PelmCreditsAccountStore& store) {
        ASSERT_TRUE(mainThread_->runUntil([&store] { return !store.isSigningIn(); }));
    }
};

TEST_F(PelmCreditsAccountStoreSignInTest, DeviceSignInPollsUntilApprovedAndSlowsDownWhenAsked) {
    // With a umask of 0, a file created with default permissions would come out wider than 0600,
    // so the mode checked below has to come from the store itself.
    const test_support::ScopedUmask noUmask(0);
    gateway_.reply("POST", "/v1/device/code", 200, deviceStart(600, 1));
    // Four polls in order: two pending, one slow_down, then the approval.
    gateway_.script("POST", "/v1/device/token", {kPending, kPending, kSlowDown, kApproved});
    auto store = makeStore();
    store->startDeviceSignIn();
    EXPECT_TRUE(store->isSigningIn());
    ASSERT_TRUE(mainThread_->runUntil([&] { return store->pendingDeviceSignIn().has_value(); }));
    EXPECT_EQ(store->pendingDeviceSignIn()->userCode, "U");
    runUntilIdle(*store);

    EXPECT_TRUE(store->isSignedIn());
    EXPECT_EQ(store->profile()->availableMicros, 7);
    EXPECT_EQ(store->pendingDeviceSignIn(), std::nullopt);
    EXPECT_EQ(store->lastError(), std::nullopt);
    // The first poll waits one interval; slow_down adds five seconds, never takes any away.
    EXPECT_EQ(sleeps(), (std::vector<std::chrono::seconds>{3s, 3s, 3s, 8s}));
    // Only the complete verification address is opened, and only once.
    EXPECT_EQ(storeOpened(), std::vector<std::string>{"https://p.test/d?u=U"});
    EXPECT_EQ(storedToken(), "tok-device");
    struct stat info {};
    ASSERT_EQ(::stat(accountFile().c_str(), &info), 0);
    // Only the permission bits are compared; 07777 masks off the file-type bits of st_mode.
    EXPECT_EQ(info.st_mode & 07777, 0600);
    // The device-code request names the client in its JSON body.
    EXPECT_EQ(nlohmann::json::parse(gateway_.requestsTo("/v1/device/code")[0].body)["client"],
              "Dovrel macOS");
}

TEST_F(PelmCreditsAccountStoreSignInTest, SlowDownNeverShortensTheInterval) {
    gateway_.reply("POST", "/v1/device/code", 200, deviceStart(600, 30));
    // Interval 30: each slow_down adds five seconds, so the waits are 30, 35 and 40 seconds.
    gateway_.script("POST", "/v1/device/token", {kSlowDown, kSlowDown, kApproved});
    auto store = makeStore();
    store->startDeviceSignIn();
    runUntilIdle(*store);
    EXPECT_EQ(sleeps(), (std::vector<std::chrono::seconds>{30s, 35s, 40s}));
}

TEST_F(PelmCreditsAccountStoreSignInTest, DeviceSignInEndsWithItsReason) {
    struct Case {
        int expiresIn;
        GatewayReply poll;
        std::string error;
        std::size_t polls;
    };
    // Each case gives the one token reply the flow sees and how many polls it makes. Denied,
    // expired and failing polls end the flow at once, and a server error reports its status and
    // body.
    const Case cases[] = {
        {600, {403, R"({"error":"access_denied"})", {}}, "Device connection was denied.", 1},
        {600, {400, R"({"error":"expired_token"})", {}}, "Device approval code expired.", 1},
        // A lifetime below a minute is stretched to one: twenty polls three seconds apart.
        {10, kPending, "Device approval code expired.", 20},
        {600, {500, "down", {}}, "HTTP 500: down", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // The gateway keeps its requests across cases, so polls are counted from this baseline.
        const std::size_t before = gateway_.requestsTo("/v1/device/token").size();
        gateway_.reply("POST", "/v1/device/code", 200, deviceStart(c.expiresIn, 3));
        gateway_.script("POST", "/v1/device/token", {c.poll});
        auto store = makeStore();
        store->startDeviceSignIn();
        runUntilIdle(*store);
        EXPECT_EQ(store->lastError(), c.error);
        EXPECT_EQ(store->pendingDeviceSignIn(), std::nullopt);
        EXPECT_FALSE(store->isSignedIn());
        EXPECT_EQ(gateway_.requestsTo("/v1/device/token").size() - before, c.polls);
    }
}

TEST_F(PelmCreditsAccountStoreSignInTest, VerificationPageIsTheCompleteOneWhenSecure) {
    struct Case {
        std::string complete;
        std::string plain;
        std::vector<std::string> opened;
    };
    // An empty complete address falls back to the plain one. An insecure complete address is
    // replaced by the fixed portal address, not the plain one. Two unusable addresses open
    // nothing, yet the flow still completes.
    const Case cases[] = {
        {"", "https://p.test/d", {"https://p.test/d"}},
        {"http://evil.test/d", "https://p.test/d", {"https://hesap.fennimor.com"}},
        {"not an address", "nor this", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.complete);
        // The record of opened pages outlives each store, so it is emptied for every case.
        storeOpened_.clear();
        gateway_.reply("POST", "/v1/device/code", 200, deviceStart(600, 3, c.complete, c.plain));
        gateway_.script("POST", "/v1/device/token", {kApproved});
        auto store = makeStore();
        store->startDeviceSignIn();
        runUntilIdle(*store);
        EXPECT_EQ(storeOpened(), c.opened);
    }
}

TEST_F(PelmCreditsAccountStoreSignInTest, BrowserSignInPublishesTheConnectAddressAndSignsIn) {
    gateway_.reply("POST", "/v1/connect/token", 200, R"({"access_token":"tok-browser"})");
    auto store = makeStore();
    store->startOneClickSignIn();
    ASSERT_TRUE(mainThread_->runUntil([&] { return store->pendingConnectURL().has_value(); }));
    const std::string address = *store->pendingConnectURL();
    // The connect address must start with the portal's connect page and carry the loopback
    // redirect.
    EXPECT_EQ(address.rfind("https://hesap.fennimor.com/baglan?redirect_uri=", 0), 0u) << address;
    // The port is read as the five characters after the loopback host. The state item is "state="
    // plus its 22-character value, sent back unchanged so the listener accepts the redirect.
    const std::string port = address.substr(address.find("127.0.0.1:") + 10, 5);
    const std::string stateItem = address.substr(address.find("&state=") + 1, 28);
    LoopbackBrowser browser(static_cast<std::uint16_t>(std::stoi(port)));
    ASSERT_TRUE(browser.send(LoopbackBrowser::get("/?code=c&" + stateItem)));
    runUntilIdle(*store);
    EXPECT_TRUE(store->isSignedIn());
    EXPECT_EQ(store->pendingConnectURL(), std::nullopt);
    EXPECT_EQ(store->lastError(), std::nullopt);
    EXPECT_EQ(storedToken(), "tok-browser");
}

TEST_F(PelmCreditsAccountStoreSignInTest, BrowserTimeOutIsReportedAndCancelIsSilent) {
    auto store = makeStore();
    store->startOneClickSignIn();
    // No browser ever calls back here, so the flow ends by its own time-out.
    runUntilIdle(*store);
    EXPECT_EQ(store->lastError(), "Browser sign-in timed out. Please try connecting again.");
    EXPECT_EQ(store->pendingConnectURL(), std::nullopt);

    store->startOneClickSignIn();
    // Starting again clears the previous error at once, before anything runs on the main thread.
    EXPECT_EQ(store->lastError(), std::nullopt);
    ASSERT_TRUE(mainThread_->runUntil([&] { return store->pendingConnectURL().has_value(); }));
    store->cancelPendingSignIn();
    // Cancelling takes effect synchronously, and no token exchange follows, even after the store
    // is destroyed.
    EXPECT_FALSE(store->isSigningIn());
    EXPECT_EQ(store->pendingConnectURL(), std::nullopt);
    store.reset();
    EXPECT_EQ(gateway_.requestsTo("/v1/connect/token").size(), 0u);
}

TEST_F(PelmCreditsAccountStoreSignInTest, ReplacedFlowNeverClearsTheFlowThatReplacedIt) {
    gateway_.reply("POST", "/v1/device/code", 200, deviceStart(600, 3));
    // Blocked sleeps hold the device flow between polls, so it is still running when the browser
    // flow replaces it.
    blockSleeps_ = true;
    auto store = makeStore();
    store->startDeviceSignIn();
    ASSERT_TRUE(mainThread_->runUntil([&] { return store->pendingDeviceSignIn().has_value(); }));

    store->startOneClickSignIn();
    EXPECT_TRUE(store->isSigningIn());
    // Starting the browser flow drops the device flow's pending code right away.
    EXPECT_EQ(store->pendingDeviceSignIn(), std::nullopt);
    ASSERT_TRUE(mainThread_->runUntil([&] { return store->pendingConnectURL().has_value(); }));
    // By now the device flow has ended; its ending left the browser flow as it was.
    EXPECT_TRUE(store->isSigningIn());
    EXPECT_EQ(store->lastError(), std::nullopt);

    const std::string address = *store->pendingConnectURL();
    const auto port =
        static_cast<std::uint16_t>(std::stoi(address.substr(address.find("127.0.0.1:") + 10, 5)));
    store->cancelPendingSignIn();
    store.reset();
    // After the cancel and the destruction, the browser flow's loopback listener no longer accepts
    // connections.
    EXPECT_FALSE(LoopbackBrowser::accepts(port));
}

TEST_F(PelmCreditsAccountStoreSignInTest, NoTokenIsSavedAfterSignOut) {
    gateway_.reply("POST", "/v1/device/code", 200, deviceStart(600, 3));
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> polling;
    // The token poll signals that it has begun, then holds back its approval until it is released.
    gateway_.route("POST", "/v1/device/token",
                   [released, &polling](const LoopbackGateway::Request&) {
                       polling.set_value();
                       released.wait();
                       return kApproved;
                   });
    auto store = makeStore();
    store->startDeviceSignIn();
    ASSERT_EQ(polling.get_future().wait_for(10s), std::future_status::ready);
    bool signedOut = false;
    store->signOut([&signedOut] { signedOut = true; });
    ASSERT_TRUE(mainThread_->runUntil([&signedOut] { return signedOut; }));
    // Released only after the sign-out callback has run, so the approval arrives once the account
    // is already cleared, and it must not be written.
    release.set_value();
    store.reset();
    EXPECT_EQ(storedToken(), std::nullopt);
}

TEST_F(PelmCreditsAccountStoreSignInTest, PastedTokensAreCheckedSavedAndRefreshed) {
    struct Case {
        std::string token;
        std::optional<std::string> saved;
        bool result;
        std::optional<std::string> error;
    };
    // Blank tokens, and tokens that contain a space or a line break, are refused before any
    // request. Whitespace around an accepted token is trimmed.
    const Case cases[] = {
        {" \n ", std::nullopt, false, "Please paste a valid Fennimor token."},
        {"tok en", std::nullopt, false, "Please paste a valid Fennimor token."},
        {"tok\r\nX-Evil: 1", std::nullopt, false, "Please paste a valid Fennimor token."},
        {" \tpasted-token\n", "pasted-token", true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        auto store = makeStore();
        EXPECT_EQ(pasted(*store, c.token), c.result);
        EXPECT_EQ(store->lastError(), c.error);
        EXPECT_EQ(storedToken(), c.saved);
    }
    // A token the gateway rejects with 401 reports failure with the session-expired message.
    gateway_.reply("GET", "/v1/me", 401, "");
    auto store = makeStore();
    EXPECT_FALSE(pasted(*store, "rejected"));
    EXPECT_EQ(store->lastError(),
              "Your Fennimor session expired. Please reconnect your hesap.fennimor.com account.");
}

TEST_F(PelmCreditsAccountStoreSignInTest, BlankPasteLeavesARunningFlowAlone) {
    gateway_.reply("POST", "/v1/device/code", 200, deviceStart(600, 3));
    blockSleeps_ = true;
    auto store = makeStore();
    store->startDeviceSignIn();
    ASSERT_TRUE(mainThread_->runUntil([&] { return store->pendingDeviceSignIn().has_value(); }));
    // A blank paste is refused and leaves the running device flow untouched.
    store->saveManualToken("  ");
    EXPECT_TRUE(store->isSigningIn());
    EXPECT_TRUE(store->pendingDeviceSignIn().has_value());
}

TEST_F(PelmCreditsAccountStoreSignInTest, SignOutClearsTheAccountEvenWhenTheGatewayIsGone) {
    auto store = makeStore();
    manager().saveToken("tok-1");
    refreshed(*store);
    ASSERT_TRUE(store->isSignedIn());
    // The logout call gets a 503, yet sign-out still clears everything locally.
    gateway_.reply("POST", "/v1/logout", 503, "");
    advanceClock(5s);
    bool done = false;
    store->signOut([&done] { done = true; });
    ASSERT_TRUE(mainThread_->runUntil([&done] { return done; }));
    EXPECT_FALSE(store->isSignedIn());
    EXPECT_EQ(store->profile(), std::nullopt);
    EXPECT_TRUE(store->activeAIProviders().empty());
    // The clock moved 5s past the last refresh, so this equality shows that sign-out stamps the
    // sync time.
    EXPECT_EQ(store->lastSyncedAt(), now());
    EXPECT_EQ(store->lastError(), std::nullopt);
    EXPECT_EQ(storedToken(), std::nullopt);
    // The logout call is made once, with no retry after the 503.
    EXPECT_EQ(gateway_.requestsTo("/v1/logout").size(), 1u);
}

}  // namespace
}  // namespace pelm
