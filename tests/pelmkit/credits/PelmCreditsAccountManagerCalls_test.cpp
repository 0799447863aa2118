#include "pelmkit/core/credits/PelmCreditsAccountManager.h"

#include "pelmkit/core/credits/PelmCreditsError.h"
#include "tests/pelmkit/PelmLoopbackHTTPServer.h"
#include "tests/pelmkit/credits/CreditsGatewayFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>

namespace pelm {
namespace {

using test_support::GatewayReply;

constexpr const char* kBudget = R"({"app":"Dovrel","daily_limit_credits":5.0})";

class PelmCreditsAccountManagerCallsTest : public test_support::CreditsGatewayFixture {
  protected:
    void SetUp() override {
        CreditsGatewayFixture::SetUp();
        manager().saveToken("tok-1");
    }
};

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

}  // namespace
}  // namespace pelm
