/*
 * Tests the rules that turn a picked catalog row into a complete AI configuration, decide which
 * row matches the configured model, and label the active model. It also tests the quick-picks
 * presenter built on those rules. The helpers row and provider build minimal catalog rows and
 * provider specs. Case tables compare whole results, so a field that is set or kept wrongly shows
 * up as a failure.
 */
#include "pelmkit/ui/ai/PelmAIModelSelection.h"

#include "pelmkit/core/ai/PelmAIProvider.h"
#include "pelmkit/core/credits/PelmCreditsAccountManager.h"
#include "pelmkit/ui/ai/PelmQuickPicksPresenter.h"
#include "pelmkit/ui/design/PelmGlassTokens.h"

#include <gtest/gtest.h>

namespace pelm {
namespace {

using namespace PelmAIModelSelection;

// The display name is derived from the API model id, so expected labels read "Name of" followed by
// that id.
PelmUnifiedModelRowItem row(std::string id, std::string apiModelId, std::string providerId,
                            bool local = false, bool managed = false) {
    PelmUnifiedModelRowItem item;
    item.id = std::move(id);
    item.apiModelId = std::move(apiModelId);
    item.displayName = "Name of " + item.apiModelId;
    item.providerId = std::move(providerId);
    item.isLocal = local;
    item.isFennimorManaged = managed;
    return item;
}

// Every spec shares the same chat path, so an expected endpoint is the base joined to it with one
// slash: .../v1/ plus /chat/completions gives .../v1/chat/completions.
PelmAIProviderSpec provider(std::string id, std::string apiFormat, std::string base) {
    PelmAIProviderSpec spec;
    spec.id = std::move(id);
    spec.apiFormat = std::move(apiFormat);
    spec.defaultBaseUrl = std::move(base);
    spec.chatPath = "/chat/completions";
    return spec;
}

TEST(PelmAIModelSelection, PickedRowsRewriteTheWholeConfiguration) {
    // The gateway endpoint is built from the account manager's default gateway URL plus the chat
    // route, so these expectations follow that default wherever it points.
    const std::string gateway =
        PelmCreditsAccountManager::resolvedGatewayURL(std::nullopt) + "/v1/ai/chat/completions";
    PelmAIModelCatalogDocument document;
    document.providers = {provider("lmstudio", "openai-compatible", "http://127.0.0.1:4321/v1/"),
                          provider("groq", "openai-compatible", "https://api.groq.example/v1/"),
                          provider("anthropic", "Openai-Compatible", "https://a.example")};
    PelmUnifiedModelRowItem tagged = row("ollama/llama", "llama", "OLLAMA", true);
    tagged.ollamaTag = "llama3.2:3b";
    // Both current configs carry placeholder endpoint and model values, and no expected result
    // keeps them: a pick rewrites every field.
    const PelmAIConfig onCredits{PelmAIProvider::fennimorCredits, "x", "y"};
    const PelmAIConfig onOllama{PelmAIProvider::ollamaLocal, "x", "y"};
    struct Case {
        const char* name;
        PelmUnifiedModelRowItem picked;
        PelmAIConfig current;
        PelmAIConfig expected;
    };
    // Provider ids match regardless of case, as OLLAMA and LMStudio show. Ollama rows go to the
    // local chat endpoint on port 11434 and use ollamaTag in place of apiModelId when it is set.
    // Other local rows use the catalog base, or a loopback default on port 1234 when the provider
    // is unknown. A cloud row picked while on credits goes through the gateway under its full row
    // id.
    const Case cases[] = {
        {"managed",
         row("fennimor/fennimor-auto", "fennimor-auto", "fennimor", false, true),
         onOllama,
         {PelmAIProvider::fennimorCredits, gateway, "fennimor-auto"}},
        {"ollama with a tag",
         tagged,
         onCredits,
         {PelmAIProvider::ollamaLocal, "http://127.0.0.1:11434/api/chat", "llama3.2:3b"}},
        {"ollama without a tag",
         row("ollama/q", "q", "ollama", true),
         onCredits,
         {PelmAIProvider::ollamaLocal, "http://127.0.0.1:11434/api/chat", "q"}},
        {"local server in the catalog",
         row("lmstudio/m", "m", "LMStudio", true),
         onCredits,
         {PelmAIProvider::openAI, "http://127.0.0.1:4321/v1/chat/completions", "m"}},
        {"local server unknown",
         row("other/m", "m", "other", true),
         onCredits,
         {PelmAIProvider::openAI, "http://127.0.0.1:1234/v1/chat/completions", "m"}},
        {"cloud on the gateway",
         row("openai/gpt-5-mini", "gpt-5-mini", "openai"),
         onCredits,
         {PelmAIProvider::fennimorCredits, gateway, "openai/gpt-5-mini"}},
        {"cloud, compatible provider",
         row("groq/llama", "llama-70b", "groq"),
         onOllama,
         {PelmAIProvider::openAI, "https://api.groq.example/v1/chat/completions", "llama-70b"}},
        {"cloud, format in capitals",
         row("anthropic/c", "c", "anthropic"),
         onOllama,
         {PelmAIProvider::openAI, defaultEndpoint(PelmAIProvider::openAI), "c"}},
        {"cloud, provider unknown",
         row("x/c", "c", "x"),
         onOllama,
         {PelmAIProvider::openAI, defaultEndpoint(PelmAIProvider::openAI), "c"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(applyModelSelection(c.picked, c.current, document), c.expected) << c.name;
    }
}

// Matching trims white space and ignores case, and it accepts the API model id, the full row id or
// the Ollama tag. With no match, the label is the raw model text, spaces included. An empty model
// gets the automatic option's label.
TEST(PelmAIModelSelection, SelectionAndActiveLabelIgnoreCaseAndBlanks) {
    PelmUnifiedModelRowItem tagged = row("ollama/llama", "llama", "ollama", true);
    tagged.ollamaTag = "llama3.2:3b";
    const std::vector<PelmUnifiedModelRowItem> rows = {row("openai/gpt-5", "gpt-5", "openai"),
                                                       tagged};
    struct Case {
        const char* model;
        bool firstSelected;
        bool secondSelected;
        std::string label;
    };
    const Case cases[] = {
        {"  GPT-5 \n", true, false, "Name of gpt-5"},
        {"OpenAI/GPT-5", true, false, "Name of gpt-5"},
        {"LLAMA3.2:3B", false, true, "Name of llama"},
        {" unknown-model ", false, false, " unknown-model "},
        {"", false, false, "Fennimor Auto"},
    };
    for (const Case& c : cases) {
        const PelmAIConfig config{PelmAIProvider::openAI, "", c.model};
        EXPECT_EQ(isRowSelected(rows[0], config), c.firstSelected) << c.model;
        EXPECT_EQ(isRowSelected(rows[1], config), c.secondSelected) << c.model;
        EXPECT_EQ(activeLabel(config, rows), c.label) << c.model;
    }
}

TEST(PelmQuickPicksPresenter, TilesFollowThePreferredListsAndLeaveGaps) {
    PelmUnifiedModelRowItem managed =
        row("fennimor/fennimor-auto", "fennimor-auto", "fennimor", false, true);
    PelmUnifiedModelRowItem offline = row("ollama/llama3.2", "llama3.2", "ollama", true);
    PelmUnifiedModelRowItem installed = row("ollama/mistral", "mistral", "ollama", true);
    installed.isInstalledLocally = true;
    // The configured model has spaces and capitals, yet the managed tile is still marked selected,
    // so the presenter uses the same loose match.
    const PelmAIConfig config{PelmAIProvider::fennimorCredits, "", " FENNIMOR-AUTO "};

    // Flattens each tile to key, row id and badge so that a whole layout compares in a single
    // assertion.
    const auto keys = [](const PelmQuickPicksPresenter& picks) {
        std::vector<std::string> result;
        for (const auto& tile : picks.tiles) {
            result.push_back(tile.key + ":" + tile.row.id + ":" + tile.badge);
        }
        return result;
    };
    // Each tile slot (auto, capable, free) is filled from its own preferred rows, and the selected
    // row gets the success-coloured badge.
    auto picks = PelmQuickPicksPresenter::present(
        {managed, row("google/gemini-2.5-pro", "gemini-2.5-pro", "google"), offline}, config,
        PelmLanguage::en);
    EXPECT_EQ(keys(picks), (std::vector<std::string>{"auto:fennimor/fennimor-auto:✓ Selected",
                                                     "capable:google/gemini-2.5-pro:Detailed",
                                                     "free:ollama/llama3.2:Offline"}));
    EXPECT_EQ(picks.tiles[0].badgeColor, PelmGlassTokens::success);
    EXPECT_FALSE(picks.tiles[1].badgeColor.has_value());  // the card's accent colour
    EXPECT_EQ(picks.activeText, "Active: Name of fennimor-auto");

    // An installed local row takes the free slot ahead of one that is not installed, and its badge
    // and description change with it.
    picks =
        PelmQuickPicksPresenter::present({managed, offline, installed}, config, PelmLanguage::tr);
    EXPECT_EQ(keys(picks).back(), "free:ollama/mistral:Mac'te Hazır");
    EXPECT_EQ(picks.tiles.back().description,
              "Kredi harcamadan doğrudan bilgisayarınızda çalışır.");
    EXPECT_EQ(picks.title, "2. Hızlı Model Seçimi");
    EXPECT_EQ(picks.tiles[0].badge, "✓ Seçili");

    // This row is in no preferred list, so no tile appears at all. With nothing matched, the
    // active text repeats the raw configured model, spaces included.
    picks = PelmQuickPicksPresenter::present({row("a/b", "b", "a")}, config, PelmLanguage::en);
    EXPECT_TRUE(picks.tiles.empty());
    EXPECT_EQ(picks.activeText, "Active:  FENNIMOR-AUTO ");
}

}  // namespace
}  // namespace pelm
