#include "pelmkit/core/credits/PelmCreditsAccountManager.h"

#include "pelmkit/core/credits/PelmCreditsError.h"
#include "pelmkit/core/files/PelmFileDescriptor.h"
#include "tests/pelmkit/PelmDrippingLoopbackPeer.h"
#include "tests/pelmkit/PelmLoopbackHTTPServer.h"
#include "tests/pelmkit/credits/CreditsGatewayFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/file.h>

#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace pelm {
namespace {

using namespace std::chrono_literals;
using test_support::GatewayReply;

constexpr const char* kBudget = R"({"app":"Dovrel","daily_limit_credits":5.0})";

class PelmCreditsAccountManagerCallsTest : public test_support::CreditsGatewayFixture {
  protected:
    void SetUp() override {
        CreditsGatewayFixture::SetUp();
        manager().saveToken("tok-1");
    }

    // A manager of the gateway at `base` whose every call may take half a second in all.
    PelmCreditsAccountManager hurriedManager(const std::string& base) {
        PelmCreditsAccountManager::Options options = managerOptions();
        options.deadlines = {.signIn = 500ms, .account = 500ms, .budgets = 500ms, .signOut = 500ms};
        return manager(base, std::move(options));
    }
};

// Each gateway call of the manager, by name.
struct NamedCall {
    const char* name;
    std::function<void(const PelmCreditsAccountManager&, std::stop_token)> call;
};

std::vector<NamedCall> everyGatewayCall() {
    using Manager = PelmCreditsAccountManager;
    return {
        {"profile", [](const Manager& m, std::stop_token s) { m.fetchProfile({}, s); }},
        {"providers",
         [](const Manager& m, std::stop_token s) { m.fetchAvailableAIProviders({}, s); }},
        {"budget save",
         [](const Manager& m, std::stop_token s) { m.saveAppBudget("Dovrel", 1, 2, {}, {}, s); }},
        {"budget removal",
         [](const Manager& m, std::stop_token s) { m.deleteAppBudget("Dovrel", {}, s); }},
        {"device start", [](const Manager& m, std::stop_token s) { m.startDeviceSignIn("D", s); }},
        {"device poll", [](const Manager& m, std::stop_token s) { m.pollDeviceSignIn("dc", s); }},
        {"code redeem",
         [](const Manager& m, std::stop_token s) { m.redeemConnectCode("c", "v", s); }},
    };
}

TEST_F(PelmCreditsAccountManagerCallsTest, AuthenticatedCallsCarryTheTokenAndTheAppHeader) {
    gateway_.reply("GET", "/v1/me", 200, R"({"available_micros":5})");
    EXPECT_EQ(manager().fetchProfile().availableMicros, 5);
    EXPECT_EQ(manager().fetchProfile(std::string("other-token")).availableMicros, 5);
    EXPECT_EQ(manager().fetchProfile(std::string()).availableMicros, 5);
    EXPECT_THROW(manager().fetchProfile(std::string("a\r\nX-Evil: 1")), std::invalid_argument);
    const auto requests = gateway_.requestsTo("/v1/me");
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].header("authorization"), "Bearer ");
    EXPECT_EQ(requests[0].header("authorization"), "Bearer tok-1");
    EXPECT_EQ(requests[0].header("x-quastle-app"), PelmCreditsAccountManager::currentAppHeader());
    EXPECT_EQ(requests[0].header("content-type"), std::nullopt);
    EXPECT_EQ(requests[1].header("authorization"), "Bearer other-token");
}

TEST_F(PelmCreditsAccountManagerCallsTest, WithoutATokenNothingIsSent) {
    manager().clearLocalToken();
    const std::string text =
        "Connect your hesap.fennimor.com account first to use Fennimor Credits.";
    EXPECT_EQ(creditsErrorText([&] { manager().fetchProfile(); }), text);
    EXPECT_EQ(creditsErrorText([&] { manager().fetchAvailableAIProviders(); }), text);
    EXPECT_EQ(creditsErrorText([&] { manager().saveAppBudget(" ", 1, 1, 1); }), text);
    EXPECT_EQ(creditsErrorText([&] { manager().deleteAppBudget("Dovrel"); }), text);
    EXPECT_TRUE(gateway_.requests().empty());
}

TEST_F(PelmCreditsAccountManagerCallsTest, ReplyStatusesBecomeErrors) {
    struct Case {
        GatewayReply reply;
        std::string error;
    };
    const Case cases[] = {
        {{401, R"({"error":"expired"})", {}},
         "Your Fennimor session expired. Please reconnect your hesap.fennimor.com account."},
        {{402, R"({"error":"no credits"})", {}}, R"(HTTP 402: {"error":"no credits"})"},
        {{500, "echo tok-1", {}}, "HTTP 500: echo [hidden]"},
        {{500, "\xff\xfe", {}}, "HTTP 500: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        gateway_.script("GET", "/v1/me", {c.reply});
        EXPECT_EQ(creditsErrorText([&] { manager().fetchProfile(); }), c.error);
    }
    gateway_.reply("GET", "/v1/ai/models", 200, "not json");
    EXPECT_THROW(manager().fetchAvailableAIProviders(), PelmSuiteDecodingError);
    gateway_.script("GET", "/v1/me",
                    {{200, "", "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nnull"}});
    EXPECT_THROW(manager().fetchProfile(), PelmSuiteDecodingError);
}

TEST_F(PelmCreditsAccountManagerCallsTest, BudgetSaveSendsCapsOrNulls) {
    struct Case {
        std::optional<double> daily;
        std::optional<double> monthly;
        std::optional<double> threshold;
        nlohmann::json body;
    };
    const Case cases[] = {
        {5,
         0,
         std::nullopt,
         {{"app", "Dovrel"}, {"daily_limit_credits", 5.0}, {"monthly_limit_credits", nullptr}}},
        {-1,
         std::nullopt,
         0,
         {{"app", "Dovrel"},
          {"daily_limit_credits", nullptr},
          {"monthly_limit_credits", nullptr},
          {"low_balance_threshold_credits", nullptr}}},
        {std::nullopt,
         2.5,
         10,
         {{"app", "Dovrel"},
          {"daily_limit_credits", nullptr},
          {"monthly_limit_credits", 2.5},
          {"low_balance_threshold_credits", 10.0}}},
    };
    gateway_.reply("PUT", "/v1/app-budgets", 200, kBudget);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.dump());
        manager().saveAppBudget(" Dovrel\n", c.daily, c.monthly, c.threshold);
        const auto request = gateway_.requestsTo("/v1/app-budgets").back();
        EXPECT_EQ(nlohmann::json::parse(request.body), c.body);
        EXPECT_EQ(request.header("content-type"), "application/json");
        EXPECT_EQ(request.header("authorization"), "Bearer tok-1");
    }
}

TEST_F(PelmCreditsAccountManagerCallsTest, BudgetSaveReadsTheRecordWhereverTheReplyPutsIt) {
    const PelmAppBudgetStatus expected =
        PelmAppBudgetStatus::fromJSON(PelmSuiteJSONObject::parse(kBudget));
    struct Case {
        std::string body;
        std::optional<PelmAppBudgetStatus> budget;
    };
    const Case cases[] = {
        {kBudget, expected},
        {std::string(R"({"budget":)") + kBudget + "}", expected},
        {std::string(R"({"app_budget":)") + kBudget + "}", expected},
        {"{}", std::nullopt},
        {std::string(R"({"budget":null,"app_budget":)") + kBudget + "}", std::nullopt},
        {"ok", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        gateway_.reply("PUT", "/v1/app-budgets", 200, c.body);
        EXPECT_EQ(manager().saveAppBudget("Dovrel", 5, std::nullopt, std::nullopt), c.budget);
    }
}

TEST_F(PelmCreditsAccountManagerCallsTest, BudgetDeleteNamesTheAppInOneSegment) {
    gateway_.reply("DELETE", "/v1/app-budgets/a%2Fb%3Fc%20d%23%C3%A7", 204, "");
    manager().deleteAppBudget(" a/b?c d#ç ");
    ASSERT_EQ(gateway_.requests().size(), 1u);
    EXPECT_EQ(gateway_.requests()[0].method, "DELETE");
    EXPECT_EQ(creditsErrorText([&] { manager().deleteAppBudget(" \n"); }),
              "HTTP 400: Missing app identifier.");
    EXPECT_EQ(gateway_.requests().size(), 1u);
}

TEST_F(PelmCreditsAccountManagerCallsTest, ProvidersComeFromTheModelsCall) {
    gateway_.reply("GET", "/v1/ai/models", 200,
                   R"({"credit_unit_micros":1000,"providers":[{"id":"p","name":"P",)"
                   R"("description":"","status":"up","price_multiplier":1,"hold_usd":0.1,)"
                   R"("models":["m"]}],"aliases":[]})");
    const PelmGatewayAIModelsResponse response = manager().fetchAvailableAIProviders();
    ASSERT_EQ(response.providers.size(), 1u);
    EXPECT_EQ(response.providers[0].id, "p");
}

TEST_F(PelmCreditsAccountManagerCallsTest, SignOutTellsTheGatewayThenClearsTheToken) {
    gateway_.reply("POST", "/v1/logout", 500, "");
    manager().signOut();
    EXPECT_EQ(storedToken(), std::nullopt);
    const auto logout = gateway_.requestsTo("/v1/logout");
    ASSERT_EQ(logout.size(), 1u);
    EXPECT_EQ(logout[0].header("authorization"), "Bearer tok-1");
    EXPECT_EQ(logout[0].body, "");

    manager().signOut();
    EXPECT_EQ(gateway_.requestsTo("/v1/logout").size(), 1u);

    pelm::testing::UnreachableLoopbackAddress unreachable;
    manager(unreachable.baseURL()).saveToken("tok-2");
    manager(unreachable.baseURL()).signOut();
    EXPECT_EQ(manager(unreachable.baseURL()).savedToken(), std::nullopt);
}

// The table's figures are totals: a gateway that drips its reply a byte at a time, so that no
// idle time-out fires, still cannot hold a call past its deadline.
TEST_F(PelmCreditsAccountManagerCallsTest, EveryCallEndsByItsDeadlineAgainstADrippingGateway) {
    pelm::testing::DrippingLoopbackPeer peer;
    const PelmCreditsAccountManager account = hurriedManager(peer.baseURL());
    account.saveToken("tok-drip");
    const std::vector<NamedCall> calls = everyGatewayCall();
    for (const NamedCall& c : calls) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.call(account, {}), PelmHTTPTransferTimedOut);
    }
    const auto connections = peer.endedConnections(calls.size());
    ASSERT_EQ(connections.size(), calls.size());
    for (const auto& connection : connections) {
        EXPECT_TRUE(connection.clientLeftEarly) << connection.request.target;
    }
}

// A stop request (a store going away, a sign-in cancelled) ends a call in flight: the account
// calls with the transport's stop, the sign-in calls as a cancelled sign-in.
TEST_F(PelmCreditsAccountManagerCallsTest, AStopRequestEndsACallInFlight) {
    pelm::testing::DrippingLoopbackPeer peer;
    PelmCreditsAccountManager::Options options = managerOptions();
    const PelmCreditsAccountManager account = manager(peer.baseURL(), options);
    account.saveToken("tok-drip");
    const std::vector<NamedCall> calls = everyGatewayCall();
    for (const NamedCall& c : calls) {
        SCOPED_TRACE(c.name);
        std::stop_source stop;
        auto running = std::async(std::launch::async, [&] { c.call(account, stop.get_token()); });
        std::this_thread::sleep_for(300ms);
        stop.request_stop();
        ASSERT_EQ(running.wait_for(20s), std::future_status::ready) << "the stop went unheard";
        const std::string name = c.name;
        if (name.starts_with("device") || name == "code redeem") {
            EXPECT_EQ(creditsErrorText([&] { running.get(); }), "Sign-in was cancelled.");
        } else {
            EXPECT_THROW(running.get(), PelmHTTPTransferStopped);
        }
    }
    for (const auto& connection : peer.endedConnections(calls.size())) {
        EXPECT_TRUE(connection.clientLeftEarly) << connection.request.target;
    }
}

// The local token goes first: a gateway that is slow or never answers cannot keep it on disk,
// and the gateway is still told, with the token that was saved.
TEST_F(PelmCreditsAccountManagerCallsTest, SignOutRemovesTheLocalTokenBeforeTellingTheGateway) {
    std::optional<std::optional<std::string>> storedWhenTold;
    gateway_.route("POST", "/v1/logout", [&](const test_support::LoopbackGateway::Request&) {
        storedWhenTold = storedToken();
        return GatewayReply{204, "", {}};
    });
    manager().signOut();
    ASSERT_TRUE(storedWhenTold.has_value()) << "the gateway was not told";
    EXPECT_EQ(*storedWhenTold, std::nullopt);
    EXPECT_EQ(gateway_.requestsTo("/v1/logout")[0].header("authorization"), "Bearer tok-1");

    pelm::testing::DrippingLoopbackPeer peer;
    const PelmCreditsAccountManager dripping = hurriedManager(peer.baseURL());
    dripping.saveToken("tok-drip");
    EXPECT_NO_THROW(dripping.signOut());
    EXPECT_EQ(dripping.savedToken(), std::nullopt);
    const auto told = peer.endedConnections(1);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].request.header("authorization"), "Bearer tok-drip");
    EXPECT_TRUE(told[0].clientLeftEarly);
}

// Another program that keeps the account file's lock holds neither a save nor a sign-out
// without end: the wait ends at its limit (test-sized here), or at once on the call's stop, with
// the token file as it was, and says so.
TEST_F(PelmCreditsAccountManagerCallsTest, AnotherProgramsLockOnTheAccountFileHoldsNoCall) {
    using Call = std::function<void(const PelmCreditsAccountManager&, std::stop_token)>;
    struct Case {
        const char* name;
        std::chrono::milliseconds wait;
        bool stopped;
        Call call;
        std::errc code;
    };
    const Case cases[] = {
        {"a save", 200ms, false, [](const auto& m, std::stop_token) { m.saveToken("tok-2"); },
         std::errc::resource_unavailable_try_again},
        {"a sign-out", 200ms, false, [](const auto& m, std::stop_token s) { m.signOut(s); },
         std::errc::resource_unavailable_try_again},
        {"a stopped sign-out", 1h, true, [](const auto& m, std::stop_token s) { m.signOut(s); },
         std::errc::operation_canceled},
    };
    const PelmFileDescriptor held(
        ::open((accountFolder() / ".account.json.lock").c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_EQ(::flock(held.get(), LOCK_EX), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PelmCreditsAccountManager::Options options = managerOptions();
        options.deadlines.accountFileLock = c.wait;
        const PelmCreditsAccountManager account = manager(std::nullopt, options);
        std::stop_source stop;
        auto running = std::async(std::launch::async, [&] { c.call(account, stop.get_token()); });
        if (c.stopped) {
            stop.request_stop();
        }
        if (running.wait_for(60s) != std::future_status::ready) {
            ::flock(held.get(), LOCK_UN);  // so that the call, and the test, can end
            ADD_FAILURE() << "the wait for the lock did not end";
        }
        try {
            running.get();
            ADD_FAILURE() << "no error";
        } catch (const std::filesystem::filesystem_error& error) {
            EXPECT_EQ(error.code(), c.code) << error.what();
        }
        EXPECT_EQ(storedToken(), "tok-1");
    }
}

// The calls carry the header fields their table names and no other of their own: no
// Content-Type on a request without a body, even where the transport would add a form's.
TEST_F(PelmCreditsAccountManagerCallsTest, OnlyTheBudgetSaveSaysWhatItsBodyIs) {
    struct Case {
        const char* name;
        const char* path;
        std::function<void()> call;
        std::optional<std::string> contentType;
    };
    gateway_.reply("DELETE", "/v1/app-budgets/Dovrel", 204, "");
    gateway_.reply("PUT", "/v1/app-budgets", 200, kBudget);
    gateway_.reply("GET", "/v1/me", 200, "{}");
    gateway_.reply("POST", "/v1/logout", 204, "");
    const Case cases[] = {
        {"profile", "/v1/me", [&] { manager().fetchProfile(); }, std::nullopt},
        {"budget save", "/v1/app-budgets", [&] { manager().saveAppBudget("Dovrel", 1, 1, {}); },
         "application/json"},
        {"budget removal", "/v1/app-budgets/Dovrel", [&] { manager().deleteAppBudget("Dovrel"); },
         std::nullopt},
        {"sign-out", "/v1/logout", [&] { manager().signOut(); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.call();
        const auto requests = gateway_.requestsTo(c.path);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].header("content-type"), c.contentType);
        EXPECT_EQ(requests[0].header("authorization"), "Bearer tok-1");
        EXPECT_TRUE(requests[0].header("x-quastle-app").has_value());
    }
}

// Replies nested a hundred thousand levels deep are replies that do not decode, with the errors
// each call gives for a body that is not JSON; nothing crashes.
TEST_F(PelmCreditsAccountManagerCallsTest, RepliesNestedTooDeepFailLikeBodiesThatAreNoJSON) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    gateway_.reply("GET", "/v1/me", 200, R"({"available_micros": 5, "budgets": )" + deep + "}");
    gateway_.reply("GET", "/v1/ai/models", 200, R"({"providers": )" + deep + "}");
    gateway_.reply("PUT", "/v1/app-budgets", 200, R"({"budget": )" + deep + "}");
    gateway_.reply("POST", "/v1/device/code", 200, deep);
    gateway_.reply("POST", "/v1/device/token", 400, R"({"error": )" + deep + "}");
    gateway_.reply("POST", "/v1/connect/token", 200, R"({"access_token": )" + deep + "}");
    EXPECT_THROW(manager().fetchProfile(), PelmSuiteDecodingError);
    EXPECT_THROW(manager().fetchAvailableAIProviders(), PelmSuiteDecodingError);
    EXPECT_EQ(manager().saveAppBudget("Dovrel", 1, 1, {}), std::nullopt);
    EXPECT_THROW(manager().startDeviceSignIn("D"), PelmSuiteDecodingError);
    EXPECT_THROW(manager().pollDeviceSignIn("dc"), PelmCreditsError);
    EXPECT_THROW(manager().redeemConnectCode("c", "v"), PelmCreditsError);
    EXPECT_EQ(storedToken(), "tok-1");
}

}  // namespace
}  // namespace pelm
