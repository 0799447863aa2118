#pragma once

#include "pelmkit/core/ai/PelmAIConfig.h"
#include "pelmkit/core/localization/PelmLanguage.h"
#include "pelmkit/ui/ai/PelmAIModelFilterCategory.h"
#include "pelmkit/ui/ai/PelmUnifiedModelRowItem.h"
#include "pelmkit/ui/design/PelmRgba.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelm {

// The searchable model browser of the settings card: its title, the rows the search and the
// chosen chip keep, and the badges of each row.
struct PelmModelBrowserPresenter {
    struct Badge {
        std::string text;
        // Absent: the card's accent colour.
        std::optional<PelmRgba> tint;
    };
    struct Row {
        PelmUnifiedModelRowItem item;
        bool selected = false;
        // "Recommended" and "Ready on Mac", beside the name.
        std::vector<Badge> nameBadges;
        // The price, then the memory or size, then the capabilities.
        std::vector<Badge> badges;
    };

    // Counts every row, not only the shown ones.
    std::string title;
    std::string searchPlaceholder;
    std::vector<Row> rows;
    // Shown in place of the list when no row passes.
    std::string emptyText;

    static PelmModelBrowserPresenter present(const std::vector<PelmUnifiedModelRowItem>& rows,
                                             PelmAIModelFilterCategory category,
                                             std::string_view query, const PelmAIConfig& config,
                                             PelmLanguage language);
    static Badge priceBadge(const PelmUnifiedModelRowItem& row, PelmLanguage language);
    static std::optional<Badge> memoryBadge(const PelmUnifiedModelRowItem& row);
    static std::optional<Badge> capabilityBadge(const PelmUnifiedModelRowItem& row,
                                                PelmLanguage language);
};

}  // namespace pelm
