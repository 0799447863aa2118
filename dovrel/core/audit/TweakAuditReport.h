#pragma once

#include "dovrel/core/models/Iso8601Date.h"
#include "dovrel/core/models/TweakDescriptor.h"
#include "dovrel/core/models/TweakValue.h"
#include "dovrel/core/audit/TweakAuditRule.h"

#include <string>
#include <string_view>
#include <vector>

namespace dovrel {

// What one rule found: the value it judged (the live value, or the macOS default where the key is
// absent) and whether that value meets the rule.
struct TweakAuditFinding {
    TweakAuditRule rule;
    TweakDescriptor descriptor;
    TweakValue currentValue;
    bool passed = false;

    const std::string& id() const { return descriptor.id; }
    const TweakValue& recommendedValue() const { return rule.recommendedValue; }
    TweakAuditPillar pillar() const { return rule.pillar; }
    TweakAuditImpact impact() const { return rule.impact; }

    friend bool operator==(const TweakAuditFinding&, const TweakAuditFinding&) = default;
};

// The findings of one pillar and their weighted score.
struct TweakAuditPillarReport {
    TweakAuditPillar pillar = TweakAuditPillar::speed;
    int score = 0;  // 0 to 100; 0 without a score
    int passedCount = 0;
    int totalCount = 0;
    std::vector<TweakAuditFinding> findings;  // in rule-table order
    // Rules of the pillar left out because their values could not be read.
    int unreadCount = 0;

    std::string_view id() const { return rawValue(pillar); }
    int actionableCount() const { return totalCount - passedCount; }
    // False when every rule of the pillar went unread: nothing was judged, so nothing scored.
    bool hasScore() const { return totalCount > 0 || unreadCount == 0; }

    friend bool operator==(const TweakAuditPillarReport&, const TweakAuditPillarReport&) = default;
};

// The result of one audit. The derived values are computed on every call.
struct TweakAuditReport {
    Timestamp generatedAt;
    int overallScore = 0;  // 0 to 100, weighted over all findings
    TweakAuditGrade grade = TweakAuditGrade::d;
    std::vector<TweakAuditPillarReport> pillarReports;  // speed, privacy, productivity, ergonomics
    std::vector<TweakAuditFinding> findings;            // in rule-table order
    // The tweaks whose rules were left out because their values could not be read, in rule-table
    // order; they count nowhere.
    std::vector<std::string> unreadTweakIds;

    int passedCount() const;
    int totalCount() const { return static_cast<int>(findings.size()); }
    int unreadCount() const { return static_cast<int>(unreadTweakIds.size()); }
    // False when no rule could be judged because none of its values could be read (no
    // `defaults` program, every domain unreadable): such an audit has no score (it reads 0,
    // grade d), since 100 over nothing would call an unread Mac perfect. An audit with no rule at
    // all (an empty catalog) still scores 100.
    bool hasScore() const { return !findings.empty() || unreadTweakIds.empty(); }
    // The findings that did not pass: highest impact first, then by pillar, then by the English
    // title of the tweak (code point order); ties keep rule order.
    std::vector<TweakAuditFinding> actionableFindings() const;
    int highImpactActionableCount() const;

    // The report before the first audit: dated 1970-01-01T00:00:00Z, score 0, grade d, empty.
    static const TweakAuditReport& empty();

    friend bool operator==(const TweakAuditReport&, const TweakAuditReport&) = default;
};

}  // namespace dovrel
