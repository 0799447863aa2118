#include "dovrel/core/audit/TweakAuditService.h"

#include "dovrel/core/models/TweakCategory.h"
#include "dovrel/core/models/WarningSink.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <unordered_map>

namespace dovrel::TweakAuditService {

namespace {

using CatalogIndex = std::unordered_map<std::string_view, const TweakDescriptor*>;

CatalogIndex indexCatalog(const std::vector<TweakDescriptor>& catalog) {
    CatalogIndex index;
    index.reserve(catalog.size());
    for (const TweakDescriptor& descriptor : catalog) {
        if (!index.emplace(descriptor.id, &descriptor).second) {
            writeWarningToStandardError(
                "dovrel: ", "duplicate tweak id '" + descriptor.id + "' in the audited catalog");
            std::abort();
        }
    }
    return index;
}

bool takesPart(const TweakDescriptor& descriptor, bool includeSandboxedContainers) {
    if (descriptor.safetyLevel == TweakSafetyLevel::guidedManual) {
        return false;
    }
    return includeSandboxedContainers ||
           !TweakDescriptor::sandboxedContainerDomains().contains(descriptor.domain);
}

// An absent key is what macOS treats as its default, so that is the value judged.
TweakValue judgedValue(const TweakDescriptor& descriptor,
                       const std::map<std::string, TweakValue>& liveValues) {
    const auto live = liveValues.find(descriptor.id);
    if (live == liveValues.end() || live->second.isUnset()) {
        return descriptor.macOSDefaultValue;
    }
    return live->second;
}

// Division first, then the multiplication, in double, rounded half away from zero: 23 of 40
// gives 57.49999999999999 and so 57, which a reader comparing reports must also get.
int weightedScore(const std::vector<TweakAuditFinding>& findings) {
    int total = 0;
    int passed = 0;
    for (const TweakAuditFinding& finding : findings) {
        total += weight(finding.impact());
        if (finding.passed) {
            passed += weight(finding.impact());
        }
    }
    if (total == 0) {
        return 100;
    }
    const double share = static_cast<double>(passed) / static_cast<double>(total);
    return static_cast<int>(std::round(share * 100.0));
}

TweakAuditPillarReport pillarReport(TweakAuditPillar pillar,
                                    const std::vector<TweakAuditFinding>& findings,
                                    const std::vector<const TweakAuditRule*>& unreadRules) {
    TweakAuditPillarReport report{.pillar = pillar};
    for (const TweakAuditFinding& finding : findings) {
        if (finding.pillar() == pillar) {
            report.findings.push_back(finding);
        }
    }
    report.unreadCount = static_cast<int>(
        std::count_if(unreadRules.begin(), unreadRules.end(),
                      [pillar](const TweakAuditRule* rule) { return rule->pillar == pillar; }));
    report.totalCount = static_cast<int>(report.findings.size());
    for (const TweakAuditFinding& finding : report.findings) {
        report.passedCount += finding.passed ? 1 : 0;
    }
    // Whether the pillar has a score depends on the counts, so they come first: without them
    // every pillar with an unread rule would count as having judged nothing.
    report.score = report.hasScore() ? weightedScore(report.findings) : 0;
    return report;
}

}  // namespace

TweakAuditReport evaluate(const std::map<std::string, TweakValue>& liveValues,
                          const std::vector<TweakDescriptor>& catalog,
                          bool includeSandboxedContainers, Timestamp date,
                          const std::set<std::string>& unreadTweakIds) {
    const CatalogIndex index = indexCatalog(catalog);
    std::vector<TweakAuditFinding> findings;
    std::vector<std::string> unread;
    std::vector<const TweakAuditRule*> unreadRules;
    for (const TweakAuditRule& rule : rules()) {
        const auto found = index.find(rule.tweakId);
        if (found == index.end() || !takesPart(*found->second, includeSandboxedContainers)) {
            continue;
        }
        const TweakDescriptor& descriptor = *found->second;
        // Judged by its macOS default, a value that could not be read would count as whatever
        // that default scores: a passed rule the Mac may fail, or a fix for a value never seen.
        if (unreadTweakIds.contains(descriptor.id)) {
            unread.push_back(descriptor.id);
            unreadRules.push_back(&rule);
            continue;
        }
        TweakValue current = judgedValue(descriptor, liveValues);
        const bool passed = rule.condition.matches(descriptor, current);
        findings.push_back(TweakAuditFinding{.rule = rule,
                                             .descriptor = descriptor,
                                             .currentValue = std::move(current),
                                             .passed = passed});
    }

    TweakAuditReport report{.generatedAt = date};
    for (TweakAuditPillar pillar : allTweakAuditPillars()) {
        report.pillarReports.push_back(pillarReport(pillar, findings, unreadRules));
    }
    report.findings = std::move(findings);
    report.unreadTweakIds = std::move(unread);
    report.overallScore = report.hasScore() ? weightedScore(report.findings) : 0;
    report.grade = tweakAuditGradeFromScore(report.overallScore);
    return report;
}

}  // namespace dovrel::TweakAuditService
