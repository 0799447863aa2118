#include "dovrel/app/pages/PelmSystemRecommendationsUIState.h"

#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/core/companions/PelmSystemCompanionService.h"

#include <array>
#include <utility>

namespace dovrel {

namespace {

QString folded(std::string_view text) {
    return qText(text).normalized(QString::NormalizationForm_C).toLower();
}

}  // namespace

void PelmSystemRecommendationsUIState::resetFilters() {
    selectedArea.reset();
    searchQuery.clear();
    installFilter = CompanionInstallFilter::all;
}

PelmSystemRecommendationsUIState::Counts PelmSystemRecommendationsUIState::counts(
    const std::vector<PelmSystemCompanionStatus>& statuses) {
    Counts counts;
    counts.all = statuses.size();
    for (const auto& status : statuses) {
        (status.isInstalled() ? counts.installed : counts.notInstalled) += 1;
    }
    return counts;
}

bool PelmSystemRecommendationsUIState::isAllInstalled(const Counts& counts) const {
    return installFilter == CompanionInstallFilter::uninstalled && counts.notInstalled == 0 &&
           counts.all > 0;
}

std::vector<PelmSystemCompanionStatus> PelmSystemRecommendationsUIState::filteredStatuses(
    const std::vector<PelmSystemCompanionStatus>& statuses) const {
    const auto query = folded(searchQuery).trimmed();
    std::vector<PelmSystemCompanionStatus> shown;
    for (const auto& status : statuses) {
        if ((installFilter == CompanionInstallFilter::uninstalled && status.isInstalled()) ||
            (installFilter == CompanionInstallFilter::installed && !status.isInstalled())) {
            continue;
        }
        const auto& companion = status.companion;
        if (selectedArea && companion.area != *selectedArea) {
            continue;
        }
        if (!query.isEmpty()) {
            const std::array<const std::string*, 5> texts{
                &companion.name, &companion.taglineEN, &companion.taglineTR,
                &companion.descriptionEN, &companion.descriptionTR};
            bool found = false;
            for (const auto* text : texts) {
                if (folded(*text).contains(query)) {
                    found = true;
                    break;
                }
            }
            if (!found) {
                continue;
            }
        }
        shown.push_back(status);
    }
    return shown;
}

PelmSystemRecommendationsUIState::Content PelmSystemRecommendationsUIState::content(
    bool scanned, const std::vector<PelmSystemCompanionStatus>& statuses) const {
    if (!scanned) {
        return Content::loading;
    }
    const bool allInstalled = isAllInstalled(counts(statuses));
    if (!filteredStatuses(statuses).empty()) {
        return Content::grid;
    }
    return allInstalled ? Content::installedSection : Content::emptySearchCard;
}

std::string_view PelmSystemRecommendationsUIState::toneName(std::string_view accentKey) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> tones{{
        {"cyan", "deepCyan"},
        {"emerald", "deepEmerald"},
        {"amber", "deepAmber"},
        {"crimson", "deepCrimson"},
        {"cobalt", "deepCobalt"},
        {"indigo", "deepIndigo"},
        {"coral", "deepCoral"},
    }};
    for (const auto& [key, tone] : tones) {
        if (key == accentKey) {
            return tone;
        }
    }
    return "accent";
}

}  // namespace dovrel
