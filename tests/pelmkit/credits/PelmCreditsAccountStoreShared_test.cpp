#include "pelmkit/core/credits/PelmCreditsAccountStore.h"

#include "tests/pelmkit/credits/CreditsStoreFixture.h"
#include "tests/pelmkit/credits/CreditsTestEnvironment.h"
#include "tests/pelmkit/credits/LoopbackBrowser.h"
#include "tests/pelmkit/credits/LoopbackGateway.h"
#include "tests/support/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>

namespace pelm {
namespace {

using namespace std::chrono_literals;
using test_support::LoopbackBrowser;
using test_support::ScopedEnvironmentVariable;

// The process-wide account and store. The shared objects live on, so the test without a main
// thread comes first (ctest runs each test in a process of its own anyway).
class PelmCreditsAccountStoreSharedTest : public test_support::CreditsTestEnvironment {
  protected:
    test_support::LoopbackGateway gateway_;
    ScopedEnvironmentVariable accountFolder_{"FENNIMOR_ACCOUNT_DIR",
                                             (home_.root() / "account").string()};
    ScopedEnvironmentVariable gatewayAddress_{"FENNIMOR_API_URL", gateway_.baseURL()};
};

// A program that never named its main thread has no shared store: asking for it is a
// programming error, and a sign-in that would bring it up to date has nothing to wait for.
TEST_F(PelmCreditsAccountStoreSharedTest, WithoutAMainThreadThereIsNoSharedStore) {
    EXPECT_THROW(PelmCreditsAccountStore::shared(), std::logic_error);
    EXPECT_NO_THROW(PelmCreditsAccountStore::refreshSharedStoreAndWait());
    EXPECT_TRUE(gateway_.requests().empty());
}

// A browser sign-in asked to update the shared store has refreshed it, on the store's main
// thread, by the time it returns.
TEST_F(PelmCreditsAccountStoreSharedTest, BrowserSignInRefreshesTheSharedStore) {
    auto mainThread = std::make_shared<test_support::ManualMainThread>();
    PelmCreditsAccountStore::setSharedMainThread(mainThread);
    gateway_.reply("POST", "/v1/connect/token", 200, R"({"access_token":"tok-shared"})");
    gateway_.reply("GET", "/v1/me", 200, R"({"available_micros":42})");
    gateway_.reply("GET", "/v1/ai/models", 200,
                   R"({"credit_unit_micros":1000,"providers":[],"aliases":[]})");
    std::promise<std::string> reported;
    auto token = std::async(std::launch::async, [&reported] {
        return PelmCreditsAccountManager::shared().startOneClickSignIn(
            "https://portal.test", 30, false, true,
            [&reported](const std::string& address) { reported.set_value(address); });
    });
    auto address = reported.get_future();
    ASSERT_EQ(address.wait_for(10s), std::future_status::ready);
    const std::string connect = address.get();
    const std::string port = connect.substr(connect.find("127.0.0.1:") + 10, 5);
    const std::string state = connect.substr(connect.find("&state=") + 7, 22);
    LoopbackBrowser browser(static_cast<std::uint16_t>(std::stoi(port)));
    ASSERT_TRUE(browser.send(LoopbackBrowser::get("/?code=c&state=" + state)));
    const PelmCreditsAccountStore& store = PelmCreditsAccountStore::shared();
    ASSERT_TRUE(mainThread->runUntil(
        [&store] { return store.lastSyncedAt().has_value() && !store.isRefreshing(); }));
    ASSERT_EQ(token.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(token.get(), "tok-shared");
    EXPECT_TRUE(store.isSignedIn());
    ASSERT_TRUE(store.profile().has_value());
    EXPECT_EQ(store.profile()->availableMicros, 42);
}

}  // namespace
}  // namespace pelm
