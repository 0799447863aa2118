#include "pelmkit/core/credits/PelmGatewayAIModelsResponse.h"

#include <gtest/gtest.h>

#include <string>

namespace pelm {
namespace {

constexpr const char* kModels =
    R"({"credit_unit_micros":1000,"providers":[{"id":"openai","name":"OpenAI",)"
    R"("description":"d","status":"active","price_multiplier":1.25,"hold_usd":0.5,)"
    R"("models":["gpt-4o-mini"]}],"aliases":["fennimor-auto"]})";

TEST(PelmGatewayAIModelsResponse, RoundTripsProvidersAndAliases) {
    const PelmGatewayAIModelsResponse response =
        PelmGatewayAIModelsResponse::fromJSON(PelmSuiteJSONObject::parse(kModels));
    ASSERT_EQ(response.providers.size(), 1u);
    EXPECT_EQ(response.providers[0].models, std::vector<std::string>{"gpt-4o-mini"});
    EXPECT_DOUBLE_EQ(response.providers[0].priceMultiplier, 1.25);
    EXPECT_EQ(response.aliases, std::vector<std::string>{"fennimor-auto"});
    EXPECT_EQ(response.toJSON().dump(), kModels);
}

TEST(PelmGatewayAIModelsResponse, AMissingOrMistypedMemberFailsTheWholeBody) {
    for (const char* pointer :
         {"/credit_unit_micros", "/aliases", "/providers/0/status", "/providers/0/hold_usd"}) {
        PelmSuiteJSONObject json = PelmSuiteJSONObject::parse(kModels);
        json[PelmSuiteJSONObject::json_pointer(pointer)] = nullptr;
        EXPECT_THROW(PelmGatewayAIModelsResponse::fromJSON(json), PelmSuiteDecodingError)
            << pointer;
    }
    PelmSuiteJSONObject json = PelmSuiteJSONObject::parse(kModels);
    json["providers"][0]["models"] = {1};
    EXPECT_THROW(PelmGatewayAIModelsResponse::fromJSON(json), PelmSuiteDecodingError);
}

}  // namespace
}  // namespace pelm
