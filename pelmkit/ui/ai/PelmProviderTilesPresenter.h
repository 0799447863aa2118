#pragma once

#include "pelmkit/core/ai/PelmAIConfig.h"
#include "pelmkit/core/localization/PelmLanguage.h"
#include "pelmkit/ui/ai/PelmAIUnifiedSettingsUIState.h"

#include <optional>
#include <string>
#include <vector>

namespace pelm {

// The settings card's section for who serves the AI requests: the three provider tiles, the
// API key block under the own-key tile and the hint under the credits tile.
struct PelmProviderTilesPresenter {
    struct Tile {
        PelmAIProvider provider = PelmAIProvider::ollamaLocal;
        std::string title;
        std::string subtitle;
        std::string icon;
        bool selected = false;
    };
    enum class Block { none, apiKey, creditsHint };

    std::string title;
    std::string description;
    std::vector<Tile> tiles;
    Block block = Block::none;
    // The key block.
    bool showsSavedBadge = false;
    std::string keyPlaceholder;
    bool saveEnabled = false;
    bool showsClear = false;
    // The credits hint.
    std::string hintIcon;
    bool hintUsesAccent = false;
    std::string hintText;

    static PelmProviderTilesPresenter present(const PelmAIConfig& config,
                                              const PelmAIUnifiedSettingsUIState& state,
                                              bool hasSavedAPIKey, bool canClearAPIKey,
                                              bool isSignedIn, PelmLanguage language);
};

}  // namespace pelm
