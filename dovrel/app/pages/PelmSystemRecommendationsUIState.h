#pragma once

#include "dovrel/core/companions/PelmSystemCompanion.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dovrel {

// Which companions the suite page lists by installation.
enum class CompanionInstallFilter { uninstalled, all, installed };

// The suite companions page's own state (filters and search) and what it derives from the view
// model's statuses.
struct PelmSystemRecommendationsUIState {
    CompanionInstallFilter installFilter = CompanionInstallFilter::uninstalled;
    std::optional<PelmSystemCompanionArea> selectedArea;
    std::string searchQuery;

    // "Reset Filters": every companion of every area, no search.
    void resetFilters();

    struct Counts {
        std::size_t notInstalled = 0;
        std::size_t all = 0;
        std::size_t installed = 0;
    };
    static Counts counts(const std::vector<PelmSystemCompanionStatus>& statuses);

    // Only after a scan has found companions: before the first scan the list is empty, and
    // "All 0 … Are Installed!" would be false.
    bool isAllInstalled(const Counts& counts) const;

    // The statuses in catalog order, narrowed by the install filter, the area, and the trimmed,
    // lower-cased query found in the name or either language's tagline or description (composed
    // and decomposed letters alike; no accent folding, no word splitting).
    std::vector<PelmSystemCompanionStatus> filteredStatuses(
        const std::vector<PelmSystemCompanionStatus>& statuses) const;

    enum class Content { loading, emptySearchCard, grid, installedSection };
    // `scanned` is false until the view model's first scan has published its statuses.
    Content content(bool scanned, const std::vector<PelmSystemCompanionStatus>& statuses) const;

    // The palette a companion's accent key names, by exact key; any other key is the page accent.
    static std::string_view toneName(std::string_view accentKey);
};

}  // namespace dovrel
