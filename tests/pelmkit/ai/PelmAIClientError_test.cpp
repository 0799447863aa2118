#include "pelmkit/core/ai/PelmAIClientError.h"

#include "pelmkit/core/ai/PelmAIClient.h"
#include "pelmkit/core/ai/PelmAIGatewayAccount.h"
#include "pelmkit/core/credits/PelmCreditsAccountManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace pelm {
namespace {

using Error = PelmAIClientError;

TEST(PelmAIClientError, TextsInEnglishAndTurkish) {
    const std::string host = PelmCreditsAccountManager::portalHost();
    const std::string budgetEn =
        " reached its Fennimor credit spending limit. Increase or remove the limit from the "
        "Credits menu or " +
        host + "/en/usage, or switch to your own API key / local Ollama.";
    const std::string creditsEn = "Insufficient Fennimor Credits. Top up at " + host +
                                  "/en/credits or switch to your own API key / local Ollama.";
    struct Case {
        Error error;
        std::string english;
        std::string turkishStart;
    };
    const std::vector<Case> cases{
        {Error::invalidEndpoint(), "Invalid AI endpoint URL.", "Geçersiz AI uç noktası adresi."},
        {Error::missingAPIKey(), "API key or Fennimor credit token is required for this provider.",
         "Bu sağlayıcı için API anahtarı"},
        {Error::emptyResponse(), "Provider returned an empty response.",
         "Sağlayıcı boş yanıt döndürdü."},
        {Error::insecureEndpoint(),
         "An API key or token is sent only over https, or over http to this computer. Use an "
         "https address for this AI endpoint, or no key.",
         "API anahtarı veya jeton yalnızca https üzerinden"},
        {Error::insufficientCredits(std::nullopt), creditsEn, "Fennimor Krediniz yetersiz. "},
        {Error::insufficientCredits("  "), creditsEn, "Fennimor Krediniz yetersiz. "},
        {Error::insufficientCredits(" low \n"), creditsEn + " (low)", "Fennimor Krediniz"},
        {Error::appBudgetExceeded("  Dovrel ", "Daily cap"), "Dovrel" + budgetEn + " (Daily cap)",
         "Dovrel için belirlediğiniz"},
        {Error::appBudgetExceeded("   ", std::nullopt), "This app" + budgetEn,
         "Bu uygulama için belirlediğiniz"},
        {Error::httpError(500, "boom"), "HTTP 500: boom", "HTTP 500: boom"},
        {Error::httpError(404, ""), "HTTP 404: ", "HTTP 404: "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.error.localizedDescription(PelmLanguage::en), c.english);
        EXPECT_TRUE(c.error.localizedDescription(PelmLanguage::tr).starts_with(c.turkishStart))
            << c.error.localizedDescription(PelmLanguage::tr);
    }
    EXPECT_TRUE(Error::appBudgetExceeded(std::nullopt, std::nullopt)
                    .localizedDescription(PelmLanguage::tr)
                    .find(host + "/kullanim sayfasından") != std::string::npos);
    EXPECT_TRUE(Error::insufficientCredits(std::nullopt)
                    .localizedDescription(PelmLanguage::tr)
                    .find(host + "/kredi üzerinden") != std::string::npos);
}

TEST(PelmAIClientError, EqualityTellsAbsentFromEmpty) {
    EXPECT_NE(Error::insufficientCredits(std::nullopt), Error::insufficientCredits(""));
    EXPECT_EQ(Error::httpError(500, "x"), Error::httpError(500, "x"));
    EXPECT_NE(Error::httpError(500, "x"), Error::httpError(501, "x"));
    EXPECT_NE(Error::appBudgetExceeded("a", std::nullopt), Error::appBudgetExceeded("b", {}));
}

TEST(PelmAIClient, ParsesErrorReplies) {
    const std::string page = "<html>" + std::string(5000, 'p') + "</html>";
    struct Case {
        int status;
        std::string body;
        Error expected;
    };
    const std::vector<Case> cases{
        {402, R"({"error":{"code":"APP_BUDGET_EXCEEDED","message":"cap hit","app":"Dovrel"}})",
         Error::appBudgetExceeded("Dovrel", "cap hit")},
        {402, "Refused: App_Budget_Exceeded for you", Error::appBudgetExceeded({}, {})},
        {402, R"({"error":"no_money","message":" top up "})",
         Error::insufficientCredits(" top up ")},
        {402, "", Error::insufficientCredits({})},
        {402, "\xff\xfe", Error::insufficientCredits({})},
        {500, R"({"error":{"message":"server down"}})", Error::httpError(500, "server down")},
        {429, R"({"error":{"type":"rate_limit"}})", Error::httpError(429, "rate_limit")},
        {429, R"({"code":429})", Error::httpError(429, R"({"code":429})")},
        {400, R"({"message":"   "})", Error::httpError(400, "   ")},
        {404, R"({"error":"model 'x' not found"})", Error::httpError(404, "model 'x' not found")},
        {503, "  " + page + "\n", Error::httpError(503, page.substr(0, 300))},
        {500, "\xff\xfe", Error::httpError(500, "")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PelmAIClient::parseHTTPError(c.status, c.body), c.expected) << c.body;
    }
}

// The cut counts what a reader sees as one character, so it never splits an emoji or a letter
// from its accent.
TEST(PelmAIClient, CutsAnErrorMessageAtWholeCharacters) {
    std::string message;
    for (int i = 0; i < 299; ++i) {
        message += "a";
    }
    message += "👍🏽e\u0301";
    const Error error =
        PelmAIClient::parseHTTPError(500, nlohmann::json{{"message", message}}.dump());
    EXPECT_EQ(error.message(), message.substr(0, message.size() - std::string("e\u0301").size()));
}

TEST(PelmAIClient, ExtractsTheBillingBalance) {
    struct Case {
        std::string body;  // empty: no object
        std::optional<PelmHTTPHeaders> headers;
        PelmAIBillingBalance expected;
    };
    const std::vector<Case> cases{
        {R"({"fennimor_billing":{"available_micros":2500000}})", {}, {2.5, {}}},
        {R"({"fennimor_billing":{"available_usd":" 3.25 ","credits_available":7}})", {}, {3.25, 7}},
        {R"({"fennimor_billing":{"available_usd":"lots"}})", {}, {}},
        {R"({"fennimor_billing":{"available_usd":5}})",
         PelmHTTPHeaders{{"X-Quastle-Available-Usd", "7"}, {"x-quastle-credits-available", "9"}},
         {5, 9}},
        {"", PelmHTTPHeaders{{"X-QUASTLE-CREDITS-AVAILABLE", "12"}}, {{}, 12}},
        {"", {}, {}},
        {R"({"fennimor_billing":{"available_usd":"inf","available_micros":1000000}})", {}, {1, {}}},
        {R"({"fennimor_billing":{"available_usd":true,"credits_available":"1e3x"}})", {}, {}},
        {R"({"fennimor_billing":"not an object"})",
         PelmHTTPHeaders{{"X-Quastle-Available-Usd", "nan"}},
         {}},
    };
    for (const Case& c : cases) {
        const nlohmann::json object =
            c.body.empty() ? nlohmann::json() : nlohmann::json::parse(c.body);
        EXPECT_EQ(PelmAIClient::extractBillingBalance(c.headers ? &*c.headers : nullptr,
                                                      c.body.empty() ? nullptr : &object),
                  c.expected)
            << c.body;
    }
}

}  // namespace
}  // namespace pelm
