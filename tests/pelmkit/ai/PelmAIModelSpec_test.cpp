/*
 * Checks how a catalog model row decodes into PelmAIModelSpec and what the decoded spec does with
 * it: which one-key changes to a fixture row still decode, that encoding writes back only members
 * that were read, how ramFit grades host memory, when pricing counts as free, how localized text
 * falls back, and that equality and std::hash agree. Nearly every case starts from a fresh
 * modelRow("m", "m") fixture, changes it in place through a lambda, then decodes it through the
 * local decoded helper, which throws on a rejected row.
 */
#include "pelmkit/core/ai/PelmAIModelSpec.h"

#include "pelmkit/core/ai/PelmAIProviderSpec.h"
#include "pelmkit/core/ai/PelmAIRamFit.h"
#include "tests/pelmkit/ai/CatalogFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace pelm {
namespace {

using testing::modelRow;

// Wraps the static decode so lambdas and EXPECT macros share one short call; a rejected row
// surfaces as an exception, not an empty result.
PelmAIModelSpec decoded(const PelmSuiteJSONObject& json) {
    return PelmAIModelSpec::decode(json);
}

// Each change of the row, with whether the row still decodes.
TEST(PelmAIModelSpec, DecodesStrictly) {
    // change edits a fresh fixture row in place; decodes says whether decode must return (true) or
    // throw (false).
    struct Case {
        std::string name;
        std::function<void(PelmSuiteJSONObject&)> change;
        bool decodes;
    };
    // Tolerant where harmless (unknown keys skipped, null pricing read as absent, 1 accepted for a
    // double) but strict on types: 8192.5 is not an integer, 1 is not a flag.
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
             // The figure is the text "8", not a number, and there is no coercion from text.
             j["localSpecs"] = {{"minRamGb", "8"}};
         },
         false},
        {"pricing without currency",
         [](PelmSuiteJSONObject& j) {
             // Once a pricing record is present, currency inside it is required.
             j["pricing"] = {{"freeTierAvailable", true}};
         },
         false},
        {"capability missing", [](PelmSuiteJSONObject& j) { j["capabilities"].erase("vision"); },
         false},
        {"alias not text", [](PelmSuiteJSONObject& j) { j["aliases"] = {1}; }, false},
        {"optional of wrong type", [](PelmSuiteJSONObject& j) { j["license"] = 3; }, false},
    };
    // Every case gets its own row, so one case's change never leaks into the next.
    for (const Case& c : cases) {
        PelmSuiteJSONObject json = modelRow("m", "m");
        c.change(json);
        if (c.decodes) {
            EXPECT_NO_THROW(decoded(json)) << c.name;
        } else {
            // Any exception type passes; the streamed name labels which case failed.
            EXPECT_ANY_THROW(decoded(json)) << c.name;
        }
    }
}

TEST(PelmAIModelSpec, EncodesWhatItReadAndNothingAbsent) {
    PelmSuiteJSONObject json = modelRow("m", "m");
    // Adds an unknown key, a null pricing and two local figures, to see which of them encode
    // writes back.
    json["extra"] = true;
    json["pricing"] = nullptr;
    json["localSpecs"] = {{"minRamGb", 8}, {"ollamaTag", "m:latest"}};
    const PelmAIModelSpec row = decoded(json);
    // The integer 8 in the JSON reads into a double member equal to 8.0.
    EXPECT_EQ(row.localSpecs->minRamGb, 8.0);
    const PelmSuiteJSONObject encoded = row.encode();
    // Unknown keys are not kept, and absent optionals get no key, whether absent through null
    // (pricing) or never written (license).
    EXPECT_FALSE(encoded.contains("extra"));
    EXPECT_FALSE(encoded.contains("pricing"));
    EXPECT_FALSE(encoded.contains("license"));
    // localSpecs encodes exactly the two members given, with no defaults filled in for the others.
    EXPECT_EQ(encoded["localSpecs"].size(), 2u);
    // Decoding the encoded object gives a row equal to the first decode.
    EXPECT_EQ(decoded(encoded), row);

    PelmSuiteJSONObject otherAlias = modelRow("m", "m");
    otherAlias["aliases"] = {"x"};
    PelmSuiteJSONObject otherFlag = modelRow("m", "m");
    otherFlag["capabilities"]["vision"] = true;
    // Equality looks at aliases and at each capability flag.
    EXPECT_NE(decoded(otherAlias), row);
    EXPECT_NE(decoded(otherFlag), decoded(modelRow("m", "m")));
}

TEST(PelmAIModelSpec, JudgesTheMemoryFit) {
    struct Case {
        std::string deployment;
        // A null here leaves the fixture row's localSpecs untouched; an empty object sets
        // localSpecs with no figures.
        PelmSuiteJSONObject localSpecs;  // null: none
        double host;
        PelmAIRamFit expected;
    };
    // With no figures, the cases below show the fallback thresholds: 12 GB or more is comfortable,
    // 8 to under 12 is tight, under 8 exceeds.
    const PelmSuiteJSONObject noFigures = PelmSuiteJSONObject::object();
    // " local" with a space is not trimmed and grades as cloud, while "LOCAL" matches in any case;
    // both bounds are inclusive (12 comfortable, 8 tight); NaN fails every comparison and lands on
    // exceeds; with min 16 and recommended 8, host 10 meets the recommendation and is comfortable;
    // recommended 24 alone leaves the minimum at 8, so host 8 is tight.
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
        // The message names the deployment and host of a failing case.
        EXPECT_EQ(decoded(json).ramFit(c.host), c.expected) << c.deployment << " " << c.host;
    }
    // Parsing a raw value is exact: "Tight" and the empty string give no value.
    EXPECT_EQ(aiRamFitFromRawValue("tight"), PelmAIRamFit::tight);
    EXPECT_EQ(aiRamFitFromRawValue("Tight"), std::nullopt);
    EXPECT_EQ(aiRamFitFromRawValue(""), std::nullopt);
    EXPECT_EQ(rawValue(PelmAIRamFit::cloud), "cloud");
}

TEST(PelmAIModelSpec, PricesAndLanguages) {
    // Fills the required currency and freeTierAvailable so each case varies only the per-million
    // prices; freeTierAvailable true alone does not make the row free, as the 0.01 output price
    // shows.
    const auto pricing = [](PelmSuiteJSONObject prices) {
        prices["currency"] = "USD";
        prices["freeTierAvailable"] = true;
        return PelmAIModelPricing::decode(prices);
    };
    // No listed prices and a zero input price both count as free.
    EXPECT_TRUE(pricing(PelmSuiteJSONObject::object()).isFree());
    EXPECT_TRUE(pricing({{"inputPer1M", 0}}).isFree());
    EXPECT_FALSE(pricing({{"outputPer1M", 0.01}}).isFree());

    // The first text is Turkish, the second English; an empty text falls back to the other one,
    // whatever language is asked for.
    EXPECT_EQ((PelmAILocalizedText{"", "English"}.resolved(PelmLanguage::tr)), "English");
    EXPECT_EQ((PelmAILocalizedText{"Türkçe", ""}.resolved(PelmLanguage::de)), "Türkçe");
    // Whitespace is not trimmed, so " " counts as present and wins over the English text.
    EXPECT_EQ((PelmAILocalizedText{" ", "English"}.resolved(PelmLanguage::tr)), " ");
    EXPECT_EQ((PelmAILocalizedText{"", ""}.resolved(PelmLanguage::en)), "");
    const std::vector<std::string> english{"a", "b"};
    EXPECT_EQ((PelmAILocalizedList{{}, english}.resolved(PelmLanguage::tr)), english);
    // A list holding one empty string is not empty and is kept instead of falling back.
    EXPECT_EQ((PelmAILocalizedList{{""}, english}.resolved(PelmLanguage::tr)),
              std::vector<std::string>{""});

    PelmSuiteJSONObject provider = testing::providerRow("p");
    // Provider deployment matches "Local" regardless of case, and sortOrder is required.
    provider["deployment"] = "Local";
    EXPECT_TRUE(PelmAIProviderSpec::decode(provider).isLocal());
    provider.erase("sortOrder");
    EXPECT_ANY_THROW(PelmAIProviderSpec::decode(provider));
}

// Rows that compare equal however they were written hash alike: members by value, not by the
// text they came from.
TEST(PelmAIModelSpec, EqualRowsHashAlike) {
    // left and right each edit their own fresh row; the two rows must decode equal and hash alike.
    struct Case {
        std::string name;
        std::function<void(PelmSuiteJSONObject&)> left;
        std::function<void(PelmSuiteJSONObject&)> right;
    };
    // Builds a change that writes a full pricing record with the given input price, so the two
    // zeros can be compared inside a nested record.
    const auto priced = [](double input) {
        return [input](PelmSuiteJSONObject& j) {
            j["pricing"] = {
                {"currency", "USD"}, {"inputPer1M", input}, {"freeTierAvailable", false}};
        };
    };
    const std::vector<Case> cases{
        {"unknown keys", [](PelmSuiteJSONObject&) {},
         [](PelmSuiteJSONObject& j) {
             j["extra"] = {1, 2};
         }},
        {"members in another order", [](PelmSuiteJSONObject&) {},
         [](PelmSuiteJSONObject& j) {
             // Removes and writes tags again; the decoded row must not depend on where the key
             // sits in the object.
             const PelmSuiteJSONObject tags = j["tags"];
             j.erase("tags");
             j["tags"] = tags;
         }},
        {"integral number written as an integer",
         [](PelmSuiteJSONObject& j) { j["defaultTemperature"] = 1.0; },
         [](PelmSuiteJSONObject& j) { j["defaultTemperature"] = 1; }},
        {"the two zeros", [](PelmSuiteJSONObject& j) { j["defaultTemperature"] = 0.0; },
         [](PelmSuiteJSONObject& j) { j["defaultTemperature"] = -0.0; }},
        {"the two zeros in a price", priced(0.0), priced(-0.0)},
        {"absent pricing written as null", [](PelmSuiteJSONObject&) {},
         [](PelmSuiteJSONObject& j) { j["pricing"] = nullptr; }},
    };
    const std::hash<PelmAIModelSpec> hash;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PelmSuiteJSONObject left = modelRow("m", "m");
        PelmSuiteJSONObject right = modelRow("m", "m");
        c.left(left);
        c.right(right);
        const PelmAIModelSpec a = decoded(left);
        const PelmAIModelSpec b = decoded(right);
        // ASSERT stops the case when the rows differ, since a hash check on unequal rows proves
        // nothing.
        ASSERT_EQ(a, b);
        EXPECT_EQ(hash(a), hash(b));
    }
    const PelmAIProviderSpec provider = PelmAIProviderSpec::decode(testing::providerRow("p"));
    PelmSuiteJSONObject reordered = testing::providerRow("p");
    // An unknown key must not change a provider's hash either.
    reordered["unknown"] = true;
    EXPECT_EQ(std::hash<PelmAIProviderSpec>()(provider),
              std::hash<PelmAIProviderSpec>()(PelmAIProviderSpec::decode(reordered)));
}

// A row changed in any one member, nested records and lists included, is another row: unequal,
// with another hash, and a set keeps each once.
TEST(PelmAIModelSpec, RowsDifferingInOneMemberHashApart) {
    using Change = std::function<void(PelmSuiteJSONObject&)>;
    const std::vector<std::pair<std::string, Change>> changes{
        {"id", [](PelmSuiteJSONObject& j) { j["id"] = "other"; }},
        {"one more alias", [](PelmSuiteJSONObject& j) { j["aliases"] = {"a"}; }},
        {"aliases split differently",
         [](PelmSuiteJSONObject& j) {
             j["aliases"] = {"a", "b"};
         }},
        {"aliases joined", [](PelmSuiteJSONObject& j) { j["aliases"] = {"ab"}; }},
        {"one capability", [](PelmSuiteJSONObject& j) { j["capabilities"]["vision"] = true; }},
        {"last capability",
         [](PelmSuiteJSONObject& j) { j["capabilities"]["audioOutput"] = true; }},
        {"a price",
         [](PelmSuiteJSONObject& j) {
             j["pricing"] = {
                 {"currency", "USD"}, {"inputPer1M", 1.5}, {"freeTierAvailable", false}};
         }},
        {"another price",
         [](PelmSuiteJSONObject& j) {
             j["pricing"] = {
                 {"currency", "USD"}, {"outputPer1M", 1.5}, {"freeTierAvailable", false}};
         }},
        {"free price",
         [](PelmSuiteJSONObject& j) {
             // A zero price inside a present pricing record differs from the fixture's pricing.
             j["pricing"] = {{"currency", "USD"}, {"inputPer1M", 0}, {"freeTierAvailable", false}};
         }},
        {"an optional text", [](PelmSuiteJSONObject& j) { j["license"] = ""; }},
        {"another optional text", [](PelmSuiteJSONObject& j) { j["releaseDate"] = ""; }},
        {"a number", [](PelmSuiteJSONObject& j) { j["defaultTemperature"] = 0.8; }},
        {"an integer", [](PelmSuiteJSONObject& j) { j["sortOrder"] = 2; }},
        {"a flag", [](PelmSuiteJSONObject& j) { j["usesMaxCompletionTokens"] = true; }},
        {"a modality", [](PelmSuiteJSONObject& j) { j["modalities"]["output"] = {"audio"}; }},
        {"a local spec",
         [](PelmSuiteJSONObject& j) {
             j["localSpecs"] = {{"minRamGb", 8}};
         }},
        {"another local spec",
         [](PelmSuiteJSONObject& j) {
             // The same 8 moved from minRamGb to recommendedRamGb must give another row.
             j["localSpecs"] = {{"recommendedRamGb", 8}};
         }},
        {"a performance score",
         [](PelmSuiteJSONObject& j) {
             j["performance"] = {{"speedTier", "fast"}, {"codingScore", 7}};
         }},
        {"summary", [](PelmSuiteJSONObject& j) { j["summary"]["en"] = "other"; }},
        {"summary languages swapped",
         [](PelmSuiteJSONObject& j) {
             // Swapping the en and tr texts keeps the same two strings, so the hash must weigh
             // which language holds each.
             j["summary"] = {{"tr", "summary"}, {"en", "özet"}};
         }},
        {"a strength", [](PelmSuiteJSONObject& j) { j["strengths"]["en"] = {"fast"}; }},
        {"a limitation", [](PelmSuiteJSONObject& j) { j["limitations"]["tr"] = {"yavaş"}; }},
    };
    const PelmAIModelSpec base = decoded(modelRow("m", "m"));
    const std::hash<PelmAIModelSpec> hash;
    // Built from base twice, the set holds it once.
    std::unordered_set<PelmAIModelSpec> rows{base, base};
    // Seeded with base's hash, so no changed row may hash like base either.
    std::unordered_set<std::size_t> hashes{hash(base)};
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        PelmSuiteJSONObject json = modelRow("m", "m");
        change(json);
        const PelmAIModelSpec row = decoded(json);
        EXPECT_NE(row, base);
        // insert reports false when the hash was already seen: two different rows collided.
        EXPECT_TRUE(hashes.insert(hash(row)).second) << "a hash met twice";
        // Each changed row is inserted twice and must still be stored once; hence the final size
        // of one row per change plus base.
        rows.insert(row);
        rows.insert(row);
    }
    EXPECT_EQ(rows.size(), changes.size() + 1);
}

}  // namespace
}  // namespace pelm
