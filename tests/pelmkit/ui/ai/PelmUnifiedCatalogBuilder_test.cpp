/*
 * Checks how PelmUnifiedCatalogBuilder::buildRows merges a catalog document and discovered local
 * models into one sorted row list. It also checks how a row matches a filter category and search
 * text. Rows are compared through ids(), which pairs each row id with its sortPriority, so a
 * single assertion shows both order and band.
 */
#include "pelmkit/ui/ai/PelmUnifiedCatalogBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelm {
namespace {

using PelmUnifiedCatalogBuilder::buildRows;

// Fills the spec with fixed values; only sortOrder and deployment vary per test, and they decide
// the band.
PelmAIModelSpec catalogModel(std::string provider, std::string apiModelId,
                             std::int64_t sortOrder = 0, std::string deployment = "cloud") {
    PelmAIModelSpec model;
    model.id = provider + "/" + apiModelId;
    model.providerId = std::move(provider);
    model.apiModelId = std::move(apiModelId);
    model.displayName = model.apiModelId;
    model.family = "fam";
    model.vendor = "Vendor";
    model.deployment = std::move(deployment);
    model.contextWindow = 64000;
    model.sortOrder = sortOrder;
    model.summary = {"Türkçe özet", "English summary"};
    return model;
}

PelmAIDiscoveredLocalModel discovered(std::string provider, std::string apiModelId,
                                      std::optional<std::int64_t> size = std::nullopt) {
    PelmAIDiscoveredLocalModel model;
    model.id = provider + "/" + apiModelId;
    model.providerId = std::move(provider);
    model.apiModelId = std::move(apiModelId);
    model.displayName = model.apiModelId;
    model.sizeBytes = size;
    return model;
}

std::vector<std::string> ids(const std::vector<PelmUnifiedModelRowItem>& rows) {
    std::vector<std::string> result;
    for (const auto& row : rows) {
        result.push_back(row.id + "@" + std::to_string(row.sortPriority));
    }
    return result;
}

// With no catalog the builder still yields the three managed rows at priorities 0 to 2, each with
// tools, cloud fit and no pricing. A catalog then adds its facts to them.
TEST(PelmUnifiedCatalogBuilder, ManagedRowsStandAloneAndTakeTheCatalogsFacts) {
    const auto rows = buildRows({}, {}, PelmLanguage::en, 16);
    ASSERT_EQ(ids(rows),
              (std::vector<std::string>{"fennimor/fennimor-auto@0", "fennimor/fennimor-agent-pro@1",
                                        "fennimor/fennimor-doc-fast@2"}));
    for (const auto& row : rows) {
        EXPECT_TRUE(row.supportsTools);
        EXPECT_FALSE(row.pricing.has_value());
        EXPECT_EQ(row.ramFit, PelmAIRamFit::cloud);
    }
    EXPECT_EQ(rows[0].contextWindow, 200000);
    EXPECT_EQ(rows[2].contextWindow, 128000);
    EXPECT_TRUE(rows[0].isManagedAutoRouter);
    EXPECT_EQ(buildRows({}, {}, PelmLanguage::tr, 16)[0].displayName,
              "Fennimor Auto (Akıllı Maliyet Yönlendirici)");
    EXPECT_EQ(buildRows({}, {}, PelmLanguage::tr, 16)[1].displayName, "Fennimor Agent Pro");

    PelmAIModelCatalogDocument document;
    PelmAIModelSpec autoModel = catalogModel("fennimor", "fennimor-auto");
    autoModel.pricing = PelmAIModelPricing{"USD", 1.0, 2.0};
    // Matching ignores provider case and the spec's own id. The row keeps its fixed id yet takes
    // this spec's pricing, tool flag and context window.
    PelmAIModelSpec pro = catalogModel("FENNIMOR", "fennimor-agent-pro");
    pro.id = "fennimor-agent-pro";
    pro.pricing = PelmAIModelPricing{"USD", 3.0, 9.0};
    pro.capabilities.toolCalling = false;
    pro.contextWindow = 100000;
    autoModel.id = "fennimor-auto";
    document.models = {autoModel, pro, catalogModel("FENNIMOR", "fennimor-doc-fast"),
                       catalogModel("fennimor", "fennimor-other", 5)};
    const auto withCatalog = buildRows(document, {}, PelmLanguage::en, 16);
    EXPECT_EQ(
        ids(withCatalog),
        (std::vector<std::string>{"fennimor/fennimor-auto@0", "fennimor/fennimor-agent-pro@1",
                                  "fennimor/fennimor-doc-fast@2", "fennimor/fennimor-other@105"}));
    // The auto router keeps no pricing even though its catalog entry has one.
    EXPECT_FALSE(withCatalog[0].pricing.has_value());
    EXPECT_EQ(withCatalog[1].pricing->inputPer1M, 3.0);
    EXPECT_FALSE(withCatalog[1].supportsTools);
    EXPECT_EQ(withCatalog[1].contextWindow, 100000);
    // Another model of the managed provider becomes an ordinary cloud row at 100 plus its
    // sortOrder of 5, flagged as managed.
    EXPECT_TRUE(withCatalog[3].isFennimorManaged);
}

// The expected ids show the priority bands. Discovered rows take 10, 11 and 12 in discovery order,
// and an installed local catalog row takes 20 plus sortOrder. Cloud rows take 100 plus sortOrder,
// and uninstalled local rows 200 plus sortOrder.
TEST(PelmUnifiedCatalogBuilder, MergesDiscoveredModelsIntoBands) {
    PelmAIModelCatalogDocument document;
    PelmAIModelSpec tagged = catalogModel("meta", "llama-3.2-3b", 4, "Local");
    tagged.localSpecs = PelmAILocalModelSpecs{};
    tagged.localSpecs->ollamaTag = "Llama3.2:3B";
    tagged.localSpecs->minRamGb = 4;
    PelmAIModelSpec notInstalled = catalogModel("ollama", "qwen3:8b", 7, "LOCAL");
    notInstalled.localSpecs = PelmAILocalModelSpecs{};
    notInstalled.localSpecs->minRamGb = 64;
    // "OpenAI/GPT-X" repeats "openai/gpt-x" ignoring case, so only the first one, with sortOrder
    // 3, survives as @103. Deployment "Local" and "LOCAL" both count as local.
    document.models = {catalogModel("openai", "gpt-x", 3), catalogModel("OpenAI", "GPT-X", 1),
                       tagged, notInstalled, catalogModel("lmstudio", "shadowed", 0)};
    // The second lmstudio entry differs only in case and is dropped. The tagged catalog model
    // finds the ollama model even though the tag's case differs.
    const std::vector<PelmAIDiscoveredLocalModel> local = {
        discovered("lmstudio", "shadowed"),
        discovered("ollama", "llama3.2:3B", 2'000'000'000),
        discovered("Ollama", "mistral"),
        discovered("lmstudio", "Shadowed"),
    };
    const auto rows = buildRows(document, local, PelmLanguage::en, 16);
    EXPECT_EQ(ids(rows), (std::vector<std::string>{
                             "fennimor/fennimor-auto@0", "fennimor/fennimor-agent-pro@1",
                             "fennimor/fennimor-doc-fast@2", "lmstudio/shadowed@10",
                             "ollama/llama3.2:3B@11", "Ollama/mistral@12", "meta/llama-3.2-3b@24",
                             "openai/gpt-x@103", "ollama/qwen3:8b@207"}));
    // The discovered "llama3.2:3B" has no catalog match of its own and gets its own row; the
    // catalog row finds it through its Ollama tag. The catalog's "lmstudio/shadowed" gives way to
    // the discovered row of the same pair.
    const auto& installed = rows[6];
    EXPECT_TRUE(installed.isInstalledLocally);
    EXPECT_EQ(installed.localSizeBytes, 2'000'000'000);
    EXPECT_EQ(installed.tags.back(), "fam");
    // A 64 GB minimum against the 16 passed to buildRows gives exceeds; the row is local but not
    // installed.
    EXPECT_EQ(rows[8].ramFit, PelmAIRamFit::exceeds);
    EXPECT_TRUE(rows[8].isLocal);
    EXPECT_FALSE(rows[8].isInstalledLocally);

    const auto& lmstudio = rows[3];
    EXPECT_EQ(lmstudio.vendor, "LM Studio");
    // Discovered rows take their vendor and summary from their provider. Only the lowercase ollama
    // provider gets an Ollama tag, equal to the api model id.
    EXPECT_EQ(lmstudio.summaryText, "Installed locally on this Mac (lmstudio). 100% offline.");
    EXPECT_FALSE(lmstudio.ollamaTag.has_value());
    EXPECT_EQ(rows[5].vendor, "LM Studio");  // "Ollama" with a capital is not Ollama
    EXPECT_FALSE(rows[5].ollamaTag.has_value());
    EXPECT_EQ(rows[4].vendor, "Ollama");
    EXPECT_EQ(rows[4].ollamaTag, "llama3.2:3B");
}

// Names compare ignoring case. The rows start at index 3, after the three managed rows, and
// "beta", first in the document, ends last.
TEST(PelmUnifiedCatalogBuilder, EqualPrioritiesSortByNameIgnoringCase) {
    PelmAIModelCatalogDocument document;
    auto b = catalogModel("x", "b");
    b.displayName = "beta";
    auto a = catalogModel("x", "a");
    a.displayName = "Alpha";
    auto c = catalogModel("x", "c");
    c.displayName = "alpha";
    document.models = {b, a, c};
    const auto rows = buildRows(document, {}, PelmLanguage::en, 16);
    EXPECT_EQ(rows[3].displayName, "Alpha");  // equal under both keys: creation order
    EXPECT_EQ(rows[4].displayName, "alpha");
    EXPECT_EQ(rows[5].displayName, "beta");
}

TEST(PelmUnifiedModelRowItem, MatchesCategoryThenQuery) {
    const auto rows = buildRows({}, {discovered("ollama", "mistral")}, PelmLanguage::en, 16);
    const auto& managed = rows[0];
    const auto& local = rows[3];
    struct Case {
        const PelmUnifiedModelRowItem* row;
        PelmAIModelFilterCategory category;
        const char* query;
        bool matches;
    };
    // The query is trimmed and compared ignoring case. Managed rows count as cloud and managed but
    // not installed. A discovered ollama row counts as installed and local, but not as cloud or
    // reasoning.
    const Case cases[] = {
        {&managed, PelmAIModelFilterCategory::all, "  ROUTER \n", true},
        {&managed, PelmAIModelFilterCategory::cloud, "", true},
        {&managed, PelmAIModelFilterCategory::installed, "", false},
        {&managed, PelmAIModelFilterCategory::fennimor, "shared fennimor", true},
        {&managed, PelmAIModelFilterCategory::all, "fennimor/", false},  // only the id has it
        {&local, PelmAIModelFilterCategory::installed, "", true},
        {&local, PelmAIModelFilterCategory::local, "OLLAMA", true},
        {&local, PelmAIModelFilterCategory::reasoning, "", false},
        {&local, PelmAIModelFilterCategory::cloud, "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.row->matches(c.category, c.query), c.matches)
            << c.row->id << " " << rawValue(c.category) << " '" << c.query << "'";
    }
}

// Raw values are case-sensitive and round-trip for every category. Titles follow the language, and
// the managed provider's title stays unchanged in Turkish.
TEST(PelmAIModelFilterCategory, RawValuesAndTitles) {
    EXPECT_EQ(aiModelFilterCategoryFromRawValue("cloud"), PelmAIModelFilterCategory::cloud);
    EXPECT_EQ(aiModelFilterCategoryFromRawValue("Cloud"), std::nullopt);
    for (const auto category : allAIModelFilterCategories) {
        EXPECT_EQ(aiModelFilterCategoryFromRawValue(rawValue(category)), category);
    }
    EXPECT_EQ(title(PelmAIModelFilterCategory::reasoning, PelmLanguage::tr), "Akıl Yürütme");
    EXPECT_EQ(title(PelmAIModelFilterCategory::fennimor, PelmLanguage::tr), "Fennimor");
    EXPECT_EQ(title(PelmAIModelFilterCategory::all, PelmLanguage::en), "All");
}

}  // namespace
}  // namespace pelm
