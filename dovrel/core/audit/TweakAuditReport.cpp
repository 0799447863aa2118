/*
 * Derives the report's counts and its ordered list of failing findings from the stored findings on
 * each call, and holds one shared empty report. Nothing here caches: actionableFindings copies and
 * sorts anew each time, and highImpactActionableCount calls it.
 */
#include "dovrel/core/audit/TweakAuditReport.h"

#include <algorithm>
#include <iterator>

namespace dovrel {

int TweakAuditReport::passedCount() const {
    // Counts findings that passed; unread tweaks are not findings, so they count neither here nor
    // in totalCount.
    return static_cast<int>(std::count_if(findings.begin(), findings.end(),
                                          [](const TweakAuditFinding& f) { return f.passed; }));
}

std::vector<TweakAuditFinding> TweakAuditReport::actionableFindings() const {
    std::vector<TweakAuditFinding> actionable;
    std::copy_if(findings.begin(), findings.end(), std::back_inserter(actionable),
                 [](const TweakAuditFinding& f) { return !f.passed; });
    // Titles are UTF-8, and std::string compares them as unsigned bytes: that is code point
    // order, with no locale rule to make the order differ between two machines.
    std::stable_sort(actionable.begin(), actionable.end(),
                     [](const TweakAuditFinding& lhs, const TweakAuditFinding& rhs) {
                         // Larger impact values sort first, so high comes before medium and
                         // nice-to-have; pillars then follow their enum order.
                         if (lhs.impact() != rhs.impact()) {
                             return lhs.impact() > rhs.impact();
                         }
                         if (lhs.pillar() != rhs.pillar()) {
                             return lhs.pillar() < rhs.pillar();
                         }
                         return lhs.descriptor.titleEN < rhs.descriptor.titleEN;
                     });
    return actionable;
}

int TweakAuditReport::highImpactActionableCount() const {
    const std::vector<TweakAuditFinding> actionable = actionableFindings();
    return static_cast<int>(std::count_if(
        actionable.begin(), actionable.end(),
        [](const TweakAuditFinding& f) { return f.impact() == TweakAuditImpact::high; }));
}

const TweakAuditReport& TweakAuditReport::empty() {
    // A function-local static, built once on the first call, so the returned reference stays valid
    // for the whole run.
    static const TweakAuditReport report{.generatedAt = Timestamp{},
                                         .overallScore = 0,
                                         .grade = TweakAuditGrade::d,
                                         .pillarReports = {},
                                         .findings = {},
                                         .unreadTweakIds = {}};
    return report;
}

}  // namespace dovrel
