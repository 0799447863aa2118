#pragma once

#include "pelmkit/core/ai/PelmAIConfig.h"
#include "pelmkit/core/localization/PelmLanguage.h"
#include "pelmkit/ui/ai/PelmUnifiedModelRowItem.h"
#include "pelmkit/ui/design/PelmRgba.h"

#include <optional>
#include <string>
#include <vector>

namespace pelm {

// The four one-click model choices of the settings card and the header naming the active
// model. A tile whose model is missing is left out.
struct PelmQuickPicksPresenter {
    struct Tile {
        std::string key;
        std::string title;
        // "✓ Selected" on the configured model's tile.
        std::string badge;
        // Absent: the card's accent colour.
        std::optional<PelmRgba> badgeColor;
        std::string description;
        bool selected = false;
        PelmUnifiedModelRowItem row;
    };

    std::string title;
    std::string subtitle;
    // "Active: Fennimor Auto (Smart Cost Router)"
    std::string activeText;
    std::vector<Tile> tiles;

    static PelmQuickPicksPresenter present(const std::vector<PelmUnifiedModelRowItem>& rows,
                                           const PelmAIConfig& config, PelmLanguage language);
};

}  // namespace pelm
