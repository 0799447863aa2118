/*
 * Keeps the audit page's selection, pillar filter and list order in step with each new report.
 * actionableIds gathers the ids of findings that did not pass; syncSelection seeds or trims the
 * selection from that set, and selectedActionableFindings filters the report's actionable findings
 * through it. visibleFindings filters by pillar and filter mode, then sorts by pass state, impact
 * weight and composed English title. The free functions decide which buttons and chips show, the
 * score ring's fill and how a value is labelled.
 */
#include "dovrel/app/pages/TweakAuditUIState.h"

#include "pelmkit/core/localization/PelmLocalization.h"

#include <QString>

#include <algorithm>
#include <iterator>

namespace dovrel {

namespace {

// Every finding that did not pass gives its id; findings sharing an id collapse to one entry in
// the set.
std::set<std::string> actionableIds(const TweakAuditReport& report) {
    std::set<std::string> ids;
    for (const auto& finding : report.findings) {
        if (!finding.passed) {
            ids.insert(finding.id());
        }
    }
    return ids;
}

// Weights drive the descending impact sort: high 2, medium 1, niceToHave 0, and any other value
// also falls through to 0.
int impactWeight(TweakAuditImpact impact) {
    switch (impact) {
        case TweakAuditImpact::high:
            return 2;
        case TweakAuditImpact::medium:
            return 1;
        case TweakAuditImpact::niceToHave:
            break;
    }
    return 0;
}

// Titles compare by the code points of their composed form, whatever the locale; UTF-8 bytes
// sort in code point order.
std::string composed(const std::string& text) {
    return QString::fromStdString(text).normalized(QString::NormalizationForm_C).toStdString();
}

}  // namespace

void TweakAuditUIState::syncSelection(const TweakAuditReport& report) {
    const auto actionable = actionableIds(report);
    // The first call adopts every actionable id and sets the flag, so every later call only trims.
    if (!hasInitializedSelection) {
        selectedFindingIDs = actionable;
        hasInitializedSelection = true;
        return;
    }
    std::set<std::string> kept;
    // set_intersection needs both ranges sorted, which std::set iteration gives. Example: selected
    // {a,b} and actionable {b,c} keep {b}; selected {a} keeps nothing, so the selection becomes
    // {b,c}.
    std::set_intersection(selectedFindingIDs.begin(), selectedFindingIDs.end(), actionable.begin(),
                          actionable.end(), std::inserter(kept, kept.end()));
    selectedFindingIDs = kept.empty() ? actionable : kept;
}

void TweakAuditUIState::toggleSelection(const std::string& findingId) {
    // erase returns how many it removed; 0 means the id was absent, so it is added instead.
    if (selectedFindingIDs.erase(findingId) == 0) {
        selectedFindingIDs.insert(findingId);
    }
}

void TweakAuditUIState::selectAll(std::span<const TweakAuditFinding> findings) {
    // Clearing first drops any id that is not in the span, so the result is exactly the span's
    // ids.
    selectedFindingIDs.clear();
    for (const auto& finding : findings) {
        selectedFindingIDs.insert(finding.id());
    }
}

void TweakAuditUIState::selectHighImpact(std::span<const TweakAuditFinding> findings) {
    selectedFindingIDs.clear();
    for (const auto& finding : findings) {
        if (finding.impact() == TweakAuditImpact::high) {
            selectedFindingIDs.insert(finding.id());
        }
    }
}

void TweakAuditUIState::tapPillar(TweakAuditPillar pillar) {
    // The optional equals the pillar only when it is engaged and holds that pillar, so the first
    // tap always sets the filter.
    if (selectedPillar == pillar) {
        selectedPillar.reset();
    } else {
        selectedPillar = pillar;
    }
}

std::vector<TweakAuditFinding> TweakAuditUIState::selectedActionableFindings(
    const TweakAuditReport& report) const {
    std::vector<TweakAuditFinding> selected;
    // The result keeps the order of actionableFindings, not the order of the id set.
    for (auto& finding : report.actionableFindings()) {
        if (selectedFindingIDs.contains(finding.id())) {
            selected.push_back(std::move(finding));
        }
    }
    return selected;
}

std::vector<TweakAuditFinding> TweakAuditUIState::visibleFindings(
    const TweakAuditReport& report) const {
    // The composed title is worked out once per finding here rather than on every comparison. The
    // pointer refers into report.findings, which outlives this call.
    struct Keyed {
        const TweakAuditFinding* finding;
        std::string title;
    };
    std::vector<Keyed> keyed;
    for (const auto& finding : report.findings) {
        if (selectedPillar && finding.pillar() != *selectedPillar) {
            continue;
        }
        // actionable hides passed findings, passed hides failed ones, and all hides neither.
        if ((filterMode == AuditFilterMode::actionable && finding.passed) ||
            (filterMode == AuditFilterMode::passed && !finding.passed)) {
            continue;
        }
        keyed.push_back({&finding, composed(finding.descriptor.titleEN)});
    }
    // Example: a passed high finding sorts after a failed nice-to-have one; two failed high
    // findings fall back to their titles; full ties keep report order because the sort is stable.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.finding->passed != b.finding->passed) {
            return !a.finding->passed;
        }
        const auto weightA = impactWeight(a.finding->impact());
        const auto weightB = impactWeight(b.finding->impact());
        if (weightA != weightB) {
            return weightA > weightB;
        }
        return a.title < b.title;
    });
    std::vector<TweakAuditFinding> visible;
    visible.reserve(keyed.size());
    for (const auto& entry : keyed) {
        visible.push_back(*entry.finding);
    }
    return visible;
}

bool showsHighImpactOnly(std::size_t highImpactCount, std::size_t actionableCount) {
    // Example: 2 high of 5 actionable gives true; 5 of 5 or 0 of 5 gives false.
    return highImpactCount >= 1 && highImpactCount < actionableCount;
}

bool showsHighImpactChip(std::size_t highImpactCount) {
    return highImpactCount >= 1;
}

AuditThirdButton auditThirdButton(std::size_t selectedCount, std::size_t actionableCount) {
    // Example: 5 of 5 selected offers clearSelection; 2 of 5 offers selectAll.
    return selectedCount == actionableCount ? AuditThirdButton::clearSelection
                                            : AuditThirdButton::selectAll;
}

double auditScoreProgress(int overallScore) {
    // Example: 73 gives 0.73, 130 gives 1.0 and -5 gives 0.0.
    return std::clamp(overallScore, 0, 100) / 100.0;
}

std::string auditValueLabel(const TweakValue& value, const TweakDescriptor& tweak,
                            pelm::PelmLanguage language) {
    // The first option that matches wins, so option order decides between overlapping matches.
    for (const auto& option : tweak.valueType.options()) {
        if (option.value.matches(value)) {
            return pelm::pelmText(option.labelEN, option.labelTR, std::nullopt, language);
        }
    }
    if (const auto flag = value.boolValue()) {
        return *flag ? pelm::pelmText("ON", "AÇIK", std::nullopt, language)
                     : pelm::pelmText("OFF", "KAPALI", std::nullopt, language);
    }
    auto label = value.compactDisplay();
    // The unit is joined with one space, as in "5 s", and only when the value is set and the range
    // names a unit.
    if (!value.isUnset() && tweak.numericRange && tweak.numericRange->unit) {
        label += " " + *tweak.numericRange->unit;
    }
    return label;
}

}  // namespace dovrel
