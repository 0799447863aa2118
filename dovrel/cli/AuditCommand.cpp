#include "dovrel/cli/AuditCommand.h"

#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/audit/TweakAuditService.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dovrel::cli {
namespace {

struct PillarRow {
    std::string pillar;
    int score = 0;
    int passed = 0;
    int total = 0;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(PillarRow, pillar, score, passed, total)

struct FindingRow {
    std::string id;
    std::string pillar;
    std::string impact;
    std::string current;
    std::string recommended;
    bool passed = false;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(FindingRow, id, pillar, impact, current, recommended, passed)

struct Payload {
    bool ok = true;
    int overallScore = 0;
    std::string grade;
    int passedCount = 0;
    int totalCount = 0;
    int appliedCount = 0;
    std::vector<PillarRow> pillars;
    std::vector<FindingRow> actionable;
    std::string summary;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Payload, ok, overallScore, grade, passedCount, totalCount,
                                   appliedCount, pillars, actionable, summary)

// Tweaks the engine could not read are left out of the audit: judged by their macOS defaults
// they would score as defaults and be "fixed" without their real values ever being seen.
TweakAuditReport evaluate(const TweakEngine& engine,
                          const std::map<std::string, TweakValue>& liveValues,
                          bool includeProtected) {
    return TweakAuditService::evaluate(liveValues, TweakCatalog::allTweaks(), includeProtected,
                                       std::chrono::system_clock::now(), engine.unreadTweakIds());
}

// One entry per actionable finding: the audit names each tweak at most once.
std::map<std::string, TweakValue> fixesFor(const std::vector<TweakAuditFinding>& actionable) {
    std::map<std::string, TweakValue> fixes;
    for (const TweakAuditFinding& finding : actionable) {
        fixes.insert_or_assign(finding.id(), finding.recommendedValue());
    }
    return fixes;
}

std::string headline(const TweakAuditReport& report, std::size_t suggestionCount) {
    return "Dovrel Health Audit: " + std::to_string(report.overallScore) + "/100 (Grade " +
           std::string(rawValue(report.grade)) + ") — " + std::to_string(report.passedCount()) +
           "/" + std::to_string(report.totalCount()) + " passed, " +
           std::to_string(suggestionCount) + " suggestion(s).";
}

void printText(const Invocation& invocation, const TweakAuditReport& report,
               const std::vector<TweakAuditFinding>& actionable,
               const std::optional<std::string>& unreadReason) {
    std::string text = headline(report, actionable.size()) + "\n";
    for (const TweakAuditPillarReport& pillar : report.pillarReports) {
        text += "  [" + std::string(rawValue(pillar.pillar)) + "] ";
        text += pillar.hasScore()
                    ? std::to_string(pillar.score) + "/100 (" + std::to_string(pillar.passedCount) +
                          "/" + std::to_string(pillar.totalCount) + " passed)\n"
                    : "no score (" + std::to_string(pillar.unreadCount) +
                          " tweak(s) could not be read)\n";
    }
    if (report.unreadCount() > 0) {
        text += "Could not read " + std::to_string(report.unreadCount()) +
                " tweak(s); they are left out of the score" +
                (unreadReason ? ": " + Invocation::shownInline(*unreadReason) : ".") + "\n";
    }
    if (!actionable.empty()) {
        text += "Actionable suggestions:\n";
        for (const TweakAuditFinding& finding : actionable) {
            text += "  - [" + std::string(titleEN(finding.impact())) + "] " + finding.id() + ": " +
                    Invocation::shownInline(finding.currentValue.compactDisplay()) + " -> " +
                    finding.recommendedValue().compactDisplay() + "\n";
        }
    }
    invocation.printText(text);
}

void printJSON(const Invocation& invocation, const TweakAuditReport& report,
               const std::vector<TweakAuditFinding>& actionable, int appliedCount,
               const std::optional<std::string>& unreadReason) {
    Payload payload{
        .overallScore = report.overallScore,
        .grade = std::string(rawValue(report.grade)),
        .passedCount = report.passedCount(),
        .totalCount = report.totalCount(),
        .appliedCount = appliedCount,
        .summary = headline(report, actionable.size()),
    };
    for (const TweakAuditPillarReport& pillar : report.pillarReports) {
        payload.pillars.push_back(PillarRow{.pillar = std::string(rawValue(pillar.pillar)),
                                            .score = pillar.score,
                                            .passed = pillar.passedCount,
                                            .total = pillar.totalCount});
    }
    for (const TweakAuditFinding& finding : actionable) {
        payload.actionable.push_back(FindingRow{
            .id = finding.id(),
            .pillar = std::string(rawValue(finding.pillar())),
            .impact = std::string(titleEN(finding.impact())),
            .current = finding.currentValue.compactDisplay(),
            .recommended = finding.recommendedValue().compactDisplay(),
            .passed = finding.passed,
        });
    }
    nlohmann::json record = payload;
    // Present only when something could not be read, so a full reading prints what it always did.
    if (report.unreadCount() > 0) {
        record["unreadCount"] = report.unreadCount();
        record["unread"] = report.unreadTweakIds;
        if (unreadReason) {
            record["unreadReason"] = *unreadReason;
        }
    }
    invocation.printJSON(record);
}

}  // namespace

void AuditCommand::execute(Invocation& invocation) const {
    const bool includeProtected = invocation.hasFlag("--include-protected");
    const bool apply = invocation.hasFlag("--apply");
    const bool restart = invocation.hasFlag("--restart");

    TweakEngine& engine = invocation.engine();
    TweakAuditReport report =
        evaluate(engine, engine.loadAllLiveStates(includeProtected), includeProtected);
    const auto unreadReason = [&engine, &report] {
        return engine.unreadReason({report.unreadTweakIds.begin(), report.unreadTweakIds.end()});
    };
    // Nothing could be read (no `defaults` program, every domain unreadable): there is nothing
    // to score, and a score over nothing would call the Mac perfect.
    if (!report.hasScore()) {
        invocation.fail("Could not read any of the " + std::to_string(report.unreadCount()) +
                            " tweak(s) the audit checks, so there is no score: " +
                            unreadReason().value_or("the values could not be read."),
                        1);
    }
    std::vector<TweakAuditFinding> actionable = report.actionableFindings();

    int appliedCount = 0;
    if (apply && !actionable.empty()) {
        const TweakBatchReport batch = engine.applyValuesBatchDetailed(
            fixesFor(actionable), "cli-audit", restart, includeProtected);
        appliedCount = static_cast<int>(batch.applied.size());
        invocation.postDataChanged();
        // The engine's own state after the batch, what it could not read included; nothing is
        // read again.
        report = evaluate(engine, engine.liveValues(), includeProtected);
        actionable = report.actionableFindings();
    }

    if (invocation.jsonMode()) {
        printJSON(invocation, report, actionable, appliedCount, unreadReason());
        return;
    }
    printText(invocation, report, actionable, unreadReason());
}

}  // namespace dovrel::cli
