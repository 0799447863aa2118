/*
 * Tests the unified AI settings state and the two presenters that read it. The state holds the
 * typed API key and a feedback line. selectProvider, saveKey and clearKey change that state. The
 * tiles and advanced-settings presenters take a config, the state and host flags such as whether a
 * key is stored, and return plain view data with localized text.
 */
#include "pelmkit/ui/ai/PelmAIUnifiedSettingsUIState.h"

#include "pelmkit/core/ai/PelmAIProvider.h"
#include "pelmkit/ui/ai/PelmAdvancedSettingsPresenter.h"
#include "pelmkit/ui/ai/PelmProviderTilesPresenter.h"

#include <gtest/gtest.h>

#include <vector>

namespace pelm {
namespace {

using State = PelmAIUnifiedSettingsUIState;

// Choosing a provider returns that provider's default config and sets the filter chip. For Ollama,
// the chip depends on whether local models were discovered. Old key feedback is dropped, while the
// typed key text is kept.
TEST(PelmAIUnifiedSettingsUIState, ChoosingAProviderResetsToItsDefaultsAndSetsTheChip) {
    struct Case {
        PelmAIProvider provider;
        bool discovered;
        PelmAIModelFilterCategory category;
    };
    const Case cases[] = {
        {PelmAIProvider::fennimorCredits, false, PelmAIModelFilterCategory::fennimor},
        {PelmAIProvider::openAI, true, PelmAIModelFilterCategory::cloud},
        {PelmAIProvider::ollamaLocal, true, PelmAIModelFilterCategory::installed},
        {PelmAIProvider::ollamaLocal, false, PelmAIModelFilterCategory::local},
    };
    for (const Case& c : cases) {
        State state;
        state.apiKeyFeedback = "API key saved.";
        state.apiKeyInput = "sk-typed";
        const PelmAIConfig config = state.selectProvider(c.provider, c.discovered);
        EXPECT_EQ(config, PelmAIConfig::make(c.provider));
        EXPECT_EQ(state.selectedCategory, c.category);
        EXPECT_FALSE(state.apiKeyFeedback.has_value());
        EXPECT_EQ(state.apiKeyInput, "sk-typed");
    }
    // The default OpenAI config carries its own default model even when discovery is false.
    EXPECT_EQ(State{}.selectProvider(PelmAIProvider::openAI, false).model, "gpt-4o-mini");
}

TEST(PelmAIUnifiedSettingsUIState, KeyFeedbackReportsWhatTheHostDid) {
    std::vector<std::string> saved;
    State state;
    // Blank input must neither call the host nor set any feedback.
    state.apiKeyInput = " \n ";
    // The host callback reports through KeyResult: a default-constructed one means success, and
    // one built from text carries the error shown to the user.
    state.saveKey(
        [&saved](const std::string& key) {
            saved.push_back(key);
            return State::KeyResult{};
        },
        PelmLanguage::en);
    EXPECT_TRUE(saved.empty());
    EXPECT_FALSE(state.apiKeyFeedback.has_value());

    state.apiKeyInput = "  sk-abc\n";
    state.saveKey([](const std::string&) { return State::KeyResult("The keyring is locked."); },
                  PelmLanguage::en);
    EXPECT_EQ(state.apiKeyFeedback, "The keyring is locked.");
    EXPECT_TRUE(state.apiKeyFeedbackIsError);
    // After a failure, the raw typed text, spaces and newline included, stays in the field so the
    // user can try again.
    EXPECT_EQ(state.apiKeyInput, "  sk-abc\n");

    state.saveKey(
        [&saved](const std::string& key) {
            saved.push_back(key);
            return State::KeyResult{};
        },
        PelmLanguage::tr);
    // The host receives the trimmed key, the field is emptied, and the success text follows the
    // requested language.
    EXPECT_EQ(saved, std::vector<std::string>{"sk-abc"});
    EXPECT_EQ(state.apiKeyInput, "");
    EXPECT_EQ(state.apiKeyFeedback, "API anahtarı kaydedildi.");
    EXPECT_FALSE(state.apiKeyFeedbackIsError);

    // clearKey reports through the same feedback fields, with its own success text.
    state.clearKey([] { return State::KeyResult{}; }, PelmLanguage::en);
    EXPECT_EQ(state.apiKeyFeedback, "API key removed.");
    state.clearKey([] { return State::KeyResult("no"); }, PelmLanguage::en);
    EXPECT_TRUE(state.apiKeyFeedbackIsError);
}

TEST(PelmProviderTilesPresenter, TilesKeyBlockAndHint) {
    State state;
    const PelmAIConfig ollama = PelmAIConfig::make(PelmAIProvider::ollamaLocal);
    auto section =
        PelmProviderTilesPresenter::present(ollama, state, true, true, false, PelmLanguage::en);
    ASSERT_EQ(section.tiles.size(), 3U);
    EXPECT_FALSE(section.tiles[0].selected);
    EXPECT_TRUE(section.tiles[2].selected);
    EXPECT_EQ(section.block, PelmProviderTilesPresenter::Block::none);

    const PelmAIConfig own = PelmAIConfig::make(PelmAIProvider::openAI);
    struct Case {
        bool saved;
        bool canClear;
        const char* typed;
        bool clear;
        bool saveEnabled;
        std::string placeholder;
    };
    // With an own-key config the key block shows. Clear appears only when a key is stored and the
    // clear flag is set. Save needs typed text that is not blank after trimming. The placeholder
    // depends only on whether a key is stored.
    const Case cases[] = {
        {true, true, "", true, false, "Saved in Keychain — enter a new key to replace…"},
        {true, false, " sk-1 ", false, true, "Saved in Keychain — enter a new key to replace…"},
        {false, true, "\n", false, false, "sk-…"},
    };
    for (const Case& c : cases) {
        state.apiKeyInput = c.typed;
        section = PelmProviderTilesPresenter::present(own, state, c.saved, c.canClear, false,
                                                      PelmLanguage::en);
        EXPECT_EQ(section.block, PelmProviderTilesPresenter::Block::apiKey);
        EXPECT_EQ(section.showsSavedBadge, c.saved);
        EXPECT_EQ(section.showsClear, c.clear);
        EXPECT_EQ(section.saveEnabled, c.saveEnabled) << c.typed;
        EXPECT_EQ(section.keyPlaceholder, c.placeholder);
    }

    const PelmAIConfig credits = PelmAIConfig::make(PelmAIProvider::fennimorCredits);
    section =
        PelmProviderTilesPresenter::present(credits, state, false, false, false, PelmLanguage::en);
    EXPECT_EQ(section.hintIcon, "info.circle");
    EXPECT_TRUE(section.hintUsesAccent);
    section =
        PelmProviderTilesPresenter::present(credits, state, false, false, true, PelmLanguage::tr);
    EXPECT_EQ(section.hintIcon, "checkmark.seal.fill");
    EXPECT_EQ(section.hintText, "Fennimor hesabınızla otomatik olarak çalışır.");
    EXPECT_EQ(section.tiles[1].title, "Kendi Anahtarım");
    // The first tile's subtitle is expected to read the same in both languages.
    EXPECT_EQ(section.tiles[0].subtitle, PelmProviderTilesPresenter::present(
                                             credits, state, false, false, true, PelmLanguage::en)
                                             .tiles[0]
                                             .subtitle);
}

TEST(PelmAdvancedSettingsPresenter, CatalogLineAndPlaceholders) {
    // The catalog line joins version, model count and installed-local count with middle dots. The
    // unit is singular for one model, and counts such as 1000 are printed without grouping.
    const auto english = PelmAdvancedSettingsPresenter::present(
        PelmAIConfig::make(PelmAIProvider::fennimorCredits), "2025.06", 42, 3, PelmLanguage::en);
    EXPECT_EQ(english.catalogLine, "2025.06 · 42 models · 3 local installed");
    // The placeholders show the selected provider's default model and default endpoint.
    EXPECT_EQ(english.modelPlaceholder, "fennimor-auto");
    const auto turkish = PelmAdvancedSettingsPresenter::present(
        PelmAIConfig::make(PelmAIProvider::ollamaLocal), "2025.06", 1, 0, PelmLanguage::tr);
    EXPECT_EQ(turkish.catalogLine, "2025.06 · 1 model · 0 yerel yüklü");
    EXPECT_EQ(turkish.endpointPlaceholder, "http://127.0.0.1:11434/api/chat");
    EXPECT_EQ(
        PelmAdvancedSettingsPresenter::present({}, "v", 1000, 0, PelmLanguage::en).catalogLine,
        "v · 1000 models · 0 local installed");
}

}  // namespace
}  // namespace pelm
