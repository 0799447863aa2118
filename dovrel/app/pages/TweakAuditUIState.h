#pragma once

#include "dovrel/core/audit/TweakAuditReport.h"
#include "pelmkit/core/localization/PelmLanguage.h"

#include <cstddef>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace dovrel {

// Which findings the audit page lists.
enum class AuditFilterMode { actionable, all, passed };

// The audit page's own state: the pillar filter, the list filter and the findings ticked for
// "Apply Selected", with the rules that keep the selection in line with each new report.
struct TweakAuditUIState {
    std::optional<TweakAuditPillar> selectedPillar;
    AuditFilterMode filterMode = AuditFilterMode::actionable;
    std::set<std::string> selectedFindingIDs;
    bool hasInitializedSelection = false;

    // First call: every actionable finding. Later: the selection keeps only what is still
    // actionable, and an emptied selection takes every actionable finding again.
    void syncSelection(const TweakAuditReport& report);
    void toggleSelection(const std::string& findingId);
    void selectAll(std::span<const TweakAuditFinding> findings);
    void selectHighImpact(std::span<const TweakAuditFinding> findings);
    void clearSelection() { selectedFindingIDs.clear(); }
    // The outlined pillar card again removes the filter; another card moves it.
    void tapPillar(TweakAuditPillar pillar);

    // The selected findings among the report's actionable ones, in that order.
    std::vector<TweakAuditFinding> selectedActionableFindings(const TweakAuditReport& report) const;

    // The findings the list shows: not-passed first, then high before medium before nice to
    // have, then the English title by code point; stable.
    std::vector<TweakAuditFinding> visibleFindings(const TweakAuditReport& report) const;
};

// Whether the "High Impact Only" button is offered: some but not all suggestions are high.
bool showsHighImpactOnly(std::size_t highImpactCount, std::size_t actionableCount);
// The "N high impact" chip counts something: there is at least one.
bool showsHighImpactChip(std::size_t highImpactCount);
// The third selection button empties a selection that holds every suggestion and otherwise
// selects them all; a partial selection (after "High Impact Only", say) is completed, not lost.
enum class AuditThirdButton { clearSelection, selectAll };
AuditThirdButton auditThirdButton(std::size_t selectedCount, std::size_t actionableCount);
// The ring's fill, the score clamped to 0...100.
double auditScoreProgress(int overallScore);

// A value as the findings list writes it for a tweak: the label of the first choice option the
// value matches (floats within the engine's tolerance, never across kinds), else "ON"/"OFF" for
// a Boolean, else the compact form with the tweak's unit (none for an unset value).
std::string auditValueLabel(const TweakValue& value, const TweakDescriptor& tweak,
                            pelm::PelmLanguage language);

}  // namespace dovrel
