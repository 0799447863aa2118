#include "pelmkit/core/ai/PelmAIModelSpec.h"

#include "pelmkit/core/ai/PelmAIProviderSpec.h"
#include "pelmkit/core/ai/PelmAIRamFit.h"
#include "tests/pelmkit/ai/CatalogFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace pelm {
namespace {

using testing::modelRow;

PelmAIModelSpec decoded(const PelmSuiteJSONObject& json) {
    return PelmAIModelSpec::decode(json);
}

// Each change of the row, with whether the row still decodes.
TEST(PelmAIModelSpec, DecodesStrictly) {
    struct Case {
        std::string name;
        std::function<void(PelmSuiteJSONObject&)> change;
        bool decodes;
    };
    const std::vector<Case> cases{
        {"as made", [](PelmSuiteJSONObject&) {}, true},
        {"unknown key", [](PelmSuiteJSONObject& j) { j["extra"] = 1; }, true},
        {"pricing null", [](PelmSuiteJSONObject& j) { j["pricing"] = nullptr; }, true},
        {"integer for a number", [](PelmSuiteJSONObject& j) { j["defaultTemperature"] = 1; }, true},
        {"missing required", [](PelmSuiteJSONObject& j) { j.erase("family"); }, false},
        {"null required", [](PelmSuiteJSONObject& j) { j["tier"] = nullptr; }, false},
        {"fraction for an integer", [](PelmSuiteJSONObject& j) { j["contextWindow"] = 8192.5; },
         false},
        {"number for a flag", [](PelmSuiteJSONObject& j) { j["supportsTemperature"] = 1; }, false},
        {"text for a number",
         [](PelmSuiteJSONObject& j) {
             j["localSpecs"] = {{"minRamGb", "8"}};
         },
         false},
        {"pricing without currency",
         [](PelmSuiteJSONObject& j) {
             j["pricing"] = {{"freeTierAvailable", true}};
         },
         false},
        {"capability missing", [](PelmSuiteJSONObject& j) { j["capabilities"].erase("vision"); },
         false},
        {"alias not text", [](PelmSuiteJSONObject& j) { j["aliases"] = {1}; }, false},
        {"optional of wrong type", [](PelmSuiteJSONObject& j) { j["license"] = 3; }, false},
    };
    for (const Case& c : cases) {
        PelmSuiteJSONObject json = modelRow("m", "m");
        c.change(json);
        if (c.decodes) {
            EXPECT_NO_THROW(decoded(json)) << c.name;
        } else {
            EXPECT_ANY_THROW(decoded(json)) << c.name;
        }
    }
}

TEST(PelmAIModelSpec, EncodesWhatItReadAndNothingAbsent) {
    PelmSuiteJSONObject json = modelRow("m", "m");
    json["extra"] = true;
    json["pricing"] = nullptr;
    json["localSpecs"] = {{"minRamGb", 8}, {"ollamaTag", "m:latest"}};
    const PelmAIModelSpec row = decoded(json);
    EXPECT_EQ(row.localSpecs->minRamGb, 8.0);
    const PelmSuiteJSONObject encoded = row.encode();
    EXPECT_FALSE(encoded.contains("extra"));
    EXPECT_FALSE(encoded.contains("pricing"));
    EXPECT_FALSE(encoded.contains("license"));
    EXPECT_EQ(encoded["localSpecs"].size(), 2u);
    EXPECT_EQ(decoded(encoded), row);

    PelmSuiteJSONObject otherAlias = modelRow("m", "m");
    otherAlias["aliases"] = {"x"};
    PelmSuiteJSONObject otherFlag = modelRow("m", "m");
    otherFlag["capabilities"]["vision"] = true;
    EXPECT_NE(decoded(otherAlias), row);
    EXPECT_NE(decoded(otherFlag), decoded(modelRow("m", "m")));
}

TEST(PelmAIModelSpec, JudgesTheMemoryFit) {
    struct Case {
        std::string deployment;
        PelmSuiteJSONObject localSpecs;  // null: none
        double host;
        PelmAIRamFit expected;
    };
    const PelmSuiteJSONObject noFigures = PelmSuiteJSONObject::object();
    const std::vector<Case> cases{
        {"cloud", noFigures, 64, PelmAIRamFit::cloud},
        {"local", nullptr, 64, PelmAIRamFit::cloud},
        {" local", noFigures, 64, PelmAIRamFit::cloud},
        {"LOCAL", noFigures, 12, PelmAIRamFit::comfortable},
        {"local", noFigures, 11.9, PelmAIRamFit::tight},
        {"local", noFigures, 8, PelmAIRamFit::tight},
        {"local", noFigures, 7.9, PelmAIRamFit::exceeds},
        {"local", noFigures, std::nan(""), PelmAIRamFit::exceeds},
        {"local", {{"minRamGb", 16}, {"recommendedRamGb", 8}}, 10, PelmAIRamFit::comfortable},
        {"local", {{"recommendedRamGb", 24}}, 8, PelmAIRamFit::tight},
    };
    for (const Case& c : cases) {
        PelmSuiteJSONObject json = modelRow("m", "m");
        json["deployment"] = c.deployment;
        if (!c.localSpecs.is_null()) {
            json["localSpecs"] = c.localSpecs;
        }
        EXPECT_EQ(decoded(json).ramFit(c.host), c.expected) << c.deployment << " " << c.host;
    }
    EXPECT_EQ(aiRamFitFromRawValue("tight"), PelmAIRamFit::tight);
    EXPECT_EQ(aiRamFitFromRawValue("Tight"), std::nullopt);
    EXPECT_EQ(aiRamFitFromRawValue(""), std::nullopt);
    EXPECT_EQ(rawValue(PelmAIRamFit::cloud), "cloud");
}

TEST(PelmAIModelSpec, PricesAndLanguages) {
    const auto pricing = [](PelmSuiteJSONObject prices) {
        prices["currency"] = "USD";
        prices["freeTierAvailable"] = true;
        return PelmAIModelPricing::decode(prices);
    };
    EXPECT_TRUE(pricing(PelmSuiteJSONObject::object()).isFree());
    EXPECT_TRUE(pricing({{"inputPer1M", 0}}).isFree());
    EXPECT_FALSE(pricing({{"outputPer1M", 0.01}}).isFree());

    EXPECT_EQ((PelmAILocalizedText{"", "English"}.resolved(PelmLanguage::tr)), "English");
    EXPECT_EQ((PelmAILocalizedText{"Türkçe", ""}.resolved(PelmLanguage::de)), "Türkçe");
    EXPECT_EQ((PelmAILocalizedText{" ", "English"}.resolved(PelmLanguage::tr)), " ");
    EXPECT_EQ((PelmAILocalizedText{"", ""}.resolved(PelmLanguage::en)), "");
    const std::vector<std::string> english{"a", "b"};
    EXPECT_EQ((PelmAILocalizedList{{}, english}.resolved(PelmLanguage::tr)), english);
    EXPECT_EQ((PelmAILocalizedList{{""}, english}.resolved(PelmLanguage::tr)),
              std::vector<std::string>{""});

    PelmSuiteJSONObject provider = testing::providerRow("p");
    provider["deployment"] = "Local";
    EXPECT_TRUE(PelmAIProviderSpec::decode(provider).isLocal());
    provider.erase("sortOrder");
    EXPECT_ANY_THROW(PelmAIProviderSpec::decode(provider));
}

}  // namespace
}  // namespace pelm
