/*
 * Checks the provider enum's raw values, English and Turkish display names, default models and
 * endpoints and JSON conversion, then PelmAIConfig: make reads the gateway address from the shared
 * gateway account at the moment of the call, and a config's JSON needs all three keys. The shared
 * gateway account is global state, so the test that sets it puts it back to null before checking
 * results.
 */
#include "pelmkit/core/ai/PelmAIProvider.h"

#include "pelmkit/core/ai/PelmAIConfig.h"
#include "pelmkit/core/ai/PelmAIGatewayAccount.h"
#include "pelmkit/core/credits/PelmCreditsAccountManager.h"
#include "tests/pelmkit/ai/FakeGatewayAccount.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>

namespace pelm {
namespace {

TEST(PelmAIProvider, RawValuesNamesEndpointsAndModels) {
    struct Case {
        PelmAIProvider provider;
        std::string raw;
        std::string english;
        std::string turkish;
        std::string model;
    };
    // The credits provider's names embed the portal host, so the expected text is built from it.
    const std::string host = PelmCreditsAccountManager::portalHost();
    const std::vector<Case> cases{
        {PelmAIProvider::ollamaLocal, "ollamaLocal", "Local Ollama (100% Offline)",
         "Yerel Ollama (%100 Çevrimdışı)", "llama3.2"},
        {PelmAIProvider::openAI, "openAI", "OpenAI-Compatible (BYO Key)",
         "OpenAI Uyumlu (Kendi Anahtarın)", "gpt-4o-mini"},
        {PelmAIProvider::fennimorCredits, "fennimorCredits", "Fennimor Credits (" + host + ")",
         "Fennimor Kredisi (" + host + ")", "fennimor-auto"},
    };
    // Checked first so the indexed loop never reads past either list; the loop also pins the order
    // of allAIProviders.
    ASSERT_EQ(allAIProviders().size(), cases.size());
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const Case& c = cases[index];
        EXPECT_EQ(allAIProviders()[index], c.provider);
        EXPECT_EQ(rawValue(c.provider), c.raw);
        EXPECT_EQ(aiProviderFromRawValue(c.raw), c.provider);
        EXPECT_EQ(displayName(c.provider, PelmLanguage::en), c.english);
        EXPECT_EQ(displayName(c.provider, PelmLanguage::tr), c.turkish);
        EXPECT_EQ(defaultModel(c.provider), c.model);
        // The JSON form of a provider is its raw value string.
        EXPECT_EQ(nlohmann::json(c.provider), c.raw);
    }
    EXPECT_EQ(defaultEndpoint(PelmAIProvider::ollamaLocal), "http://127.0.0.1:11434/api/chat");
    EXPECT_TRUE(defaultEndpoint(PelmAIProvider::openAI).starts_with("https://"));
    EXPECT_TRUE(defaultEndpoint(PelmAIProvider::openAI).ends_with("/v1/chat/completions"));
    // Raw values match exactly, with no trimming, case folding or short aliases, and the JSON
    // reader throws a nlohmann::json::exception for each.
    for (const std::string raw : {"openai", "ollama", "OLLAMALOCAL", " openAI", ""}) {
        EXPECT_EQ(aiProviderFromRawValue(raw), std::nullopt) << raw;
        EXPECT_THROW(nlohmann::json(raw).get<PelmAIProvider>(), nlohmann::json::exception);
    }
}

// The gateway's default endpoint follows the gateway address in force when a configuration is
// made; one made earlier keeps its text.
TEST(PelmAIConfig, TakesTheDefaultsInForceWhenMade) {
    // setShared replaces a global account; the later call with nullptr clears it so other tests do
    // not see the fake gateway.
    PelmAIGatewayAccount::setShared(
        std::make_shared<testing::FakeGatewayAccount>("https://gw-one.example"));
    const PelmAIConfig before = PelmAIConfig::make(PelmAIProvider::fennimorCredits);
    PelmAIGatewayAccount::setShared(
        std::make_shared<testing::FakeGatewayAccount>("https://gw-two.example"));
    const PelmAIConfig after = PelmAIConfig::make(PelmAIProvider::fennimorCredits);
    PelmAIGatewayAccount::setShared(nullptr);

    // The endpoint is the gateway base followed by /v1/ai/chat/completions; the config made first
    // keeps the first address.
    EXPECT_EQ(before.endpointURL, "https://gw-one.example/v1/ai/chat/completions");
    EXPECT_EQ(after.endpointURL, "https://gw-two.example/v1/ai/chat/completions");
    EXPECT_EQ(after.model, "fennimor-auto");

    // Explicit empty strings are kept as given instead of being replaced by the provider's
    // defaults.
    const PelmAIConfig empties = PelmAIConfig::make(PelmAIProvider::ollamaLocal, "", "");
    EXPECT_EQ(empties.endpointURL, "");
    EXPECT_EQ(empties.model, "");
}

TEST(PelmAIConfig, CodesAllThreeKeysAndRequiresThem) {
    const PelmAIConfig config{PelmAIProvider::openAI, "https://api.example/v1/chat/completions",
                              "gpt-x"};
    const nlohmann::json json = config;
    // Keys are provider, endpointURL and model, with the provider as its raw value; reading the
    // JSON back gives an equal config.
    EXPECT_EQ(json, nlohmann::json::parse(R"({"provider":"openAI",
        "endpointURL":"https://api.example/v1/chat/completions","model":"gpt-x"})"));
    EXPECT_EQ(json.get<PelmAIConfig>(), config);
    // An unknown key is ignored on reading.
    EXPECT_EQ(nlohmann::json::parse(R"({"provider":"ollamaLocal","endpointURL":"e","model":"m",
                                        "extra":1})")
                  .get<PelmAIConfig>(),
              (PelmAIConfig{PelmAIProvider::ollamaLocal, "e", "m"}));

    // A missing model, an unknown provider, a null endpoint, a numeric model and an array in place
    // of an object each throw.
    for (const char* broken : {
             R"({"provider":"openAI","endpointURL":"e"})",
             R"({"provider":"ollama","endpointURL":"e","model":"m"})",
             R"({"provider":"openAI","endpointURL":null,"model":"m"})",
             R"({"provider":"openAI","endpointURL":"e","model":5})",
             R"(["openAI","e","m"])",
         }) {
        EXPECT_THROW(nlohmann::json::parse(broken).get<PelmAIConfig>(), nlohmann::json::exception)
            << broken;
    }
}

}  // namespace
}  // namespace pelm
