/*
 * Checks TweakAuditService's rule table and the report that evaluate builds from live values, a
 * catalog, a protected-container switch, a timestamp and an optional set of unread tweak ids. The
 * table holds 37 rules in pillar blocks with fixed counts and weights, and each recommends a value
 * the engine accepts and its own condition passes. evaluate judges every rule whose tweak is in
 * the catalog and not guided-manual, falls back to the macOS default for absent or unset values,
 * and leaves unread tweaks out. It scores each pillar and the whole report by impact weight, then
 * lists failed findings by impact, pillar and title.
 */
#include "dovrel/core/audit/TweakAuditService.h"

#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/engine/TweakEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace dovrel {
namespace {

using Values = std::map<std::string, TweakValue>;

// A fixed instant is passed as the audit time, so generatedAt can be checked for exact equality.
const Timestamp kAuditDate = Timestamp{} + std::chrono::seconds(1'714'555'800);

// No rule of the table accepts this text, whatever its tweak's kind.
TweakValue failingValue() {
    // This text both forces a failing finding and fills the ids reported as unread, so a rule that
    // was judged by mistake would fail and show up in the score.
    return TweakValue::makeString("never accepted");
}

// Copies each descriptor so that a test can edit fields such as safetyLevel or titleEN. It
// dereferences the lookup, so every id passed in must exist in the catalog.
std::vector<TweakDescriptor> catalogOf(const std::vector<std::string>& ids) {
    std::vector<TweakDescriptor> catalog;
    for (const std::string& id : ids) {
        catalog.push_back(*TweakCatalog::tweak(id));
    }
    return catalog;
}

// Sums the impact weights of one pillar. These sums are the denominators of pillar scores; for
// example, privacy's 26 yields 73 when 7 of its weight fails.
int weightOf(const std::vector<TweakAuditRule>& rules, TweakAuditPillar pillar) {
    int total = 0;
    for (const TweakAuditRule& rule : rules) {
        total += rule.pillar == pillar ? weight(rule.impact) : 0;
    }
    return total;
}

// Pins the table's size, ends, per-pillar counts and weights. The totals used elsewhere rest on
// these numbers (86 is 20 + 26 + 23 + 17), so adding or reweighting a rule means updating them
// together.
TEST(TweakAuditRulesTest, TableShape) {
    const auto& rules = TweakAuditService::rules();
    ASSERT_EQ(rules.size(), 37u);
    EXPECT_EQ(rules.front().id(), "dock.autohide-delay");
    EXPECT_EQ(rules.back().id(), "menubar.clock-seconds");

    std::map<TweakAuditPillar, int> counts;
    std::set<std::string> ids;
    for (const TweakAuditRule& rule : rules) {
        ++counts[rule.pillar];
        EXPECT_EQ(rule.id(), rule.tweakId);
        // insert returns false as its second value on a repeat, which catches a tweak audited by
        // two rules.
        EXPECT_TRUE(ids.insert(rule.tweakId).second) << "twice: " << rule.tweakId;
        EXPECT_FALSE(rule.reasonEN.empty());
        EXPECT_FALSE(rule.reasonTR.empty());
    }
    EXPECT_EQ(counts[TweakAuditPillar::speed], 8);
    EXPECT_EQ(counts[TweakAuditPillar::privacy], 10);
    EXPECT_EQ(counts[TweakAuditPillar::productivity], 10);
    EXPECT_EQ(counts[TweakAuditPillar::ergonomics], 9);
    EXPECT_EQ(weightOf(rules, TweakAuditPillar::speed), 20);
    EXPECT_EQ(weightOf(rules, TweakAuditPillar::privacy), 26);
    EXPECT_EQ(weightOf(rules, TweakAuditPillar::productivity), 23);
    EXPECT_EQ(weightOf(rules, TweakAuditPillar::ergonomics), 17);

    // Rules are read in table order; pillars must come in blocks so reports read top to bottom.
    for (std::size_t index = 1; index < rules.size(); ++index) {
        // A non-decreasing pillar order means each pillar's rules sit in one contiguous run.
        EXPECT_LE(rules[index - 1].pillar, rules[index].pillar) << rules[index].tweakId;
    }
}

// A fix writes the recommended value through the engine as one batch: a value the engine refuses
// would fail every "apply fixes", and one that does not pass its own rule would never clear it.
TEST(TweakAuditRulesTest, EveryRecommendationIsApplicableAndClearsItsRule) {
    for (const TweakAuditRule& rule : TweakAuditService::rules()) {
        SCOPED_TRACE(rule.tweakId);
        const TweakDescriptor* descriptor = TweakCatalog::tweak(rule.tweakId);
        ASSERT_NE(descriptor, nullptr);
        // evaluate drops guidedManual tweaks, so a rule on one of them could never be judged or
        // fixed.
        EXPECT_NE(descriptor->safetyLevel, TweakSafetyLevel::guidedManual);
        EXPECT_TRUE(rule.recommendedValue.isValid(descriptor->valueType));
        EXPECT_NO_THROW(TweakEngine::validate(rule.recommendedValue, *descriptor));
        EXPECT_FALSE(rule.recommendedValue.isUnset());
        // The recommendation must clear its own rule and the failing text must not, so the tests
        // below can make every rule either pass or fail on demand.
        EXPECT_TRUE(rule.condition.matches(rule.recommendedValue));
        EXPECT_FALSE(rule.condition.matches(failingValue()));
    }
}

// With no rule judged, every pillar and the whole report score 100 and grade S. The all-unread
// case further down has no score instead.
TEST(TweakAuditEvaluateTest, EmptyCatalogScoresFullMarks) {
    const TweakAuditReport report = TweakAuditService::evaluate({}, {}, true, kAuditDate);
    EXPECT_EQ(report.generatedAt, kAuditDate);
    EXPECT_TRUE(report.findings.empty());
    EXPECT_EQ(report.overallScore, 100);
    EXPECT_EQ(report.grade, TweakAuditGrade::s);
    ASSERT_EQ(report.pillarReports.size(), 4u);
    for (std::size_t index = 0; index < 4; ++index) {
        const TweakAuditPillarReport& pillar = report.pillarReports[index];
        EXPECT_EQ(pillar.pillar, allTweakAuditPillars()[index]);
        EXPECT_EQ(pillar.id(), rawValue(pillar.pillar));
        EXPECT_EQ(pillar.score, 100);
        EXPECT_EQ(pillar.passedCount, 0);
        EXPECT_EQ(pillar.totalCount, 0);
    }
}

// Only dock.mineffect carries a real live value. dock.autohide-delay is explicitly unset and the
// other 35 are absent, so those 36 are judged by their descriptor's macOSDefaultValue.
TEST(TweakAuditEvaluateTest, AbsentOrUnsetLiveValuesAreJudgedByTheMacOSDefault) {
    Values live;
    live["dock.autohide-delay"] = TweakValue::makeUnset();
    live["dock.mineffect"] = TweakValue::makeString("scale");
    const TweakAuditReport report =
        TweakAuditService::evaluate(live, TweakCatalog::allTweaks(), true, kAuditDate);
    ASSERT_EQ(report.findings.size(), 37u);
    for (const TweakAuditFinding& finding : report.findings) {
        SCOPED_TRACE(finding.id());
        EXPECT_EQ(finding.id(), finding.rule.tweakId);
        EXPECT_EQ(finding.descriptor, *TweakCatalog::tweak(finding.id()));
        const TweakValue expected = finding.id() == "dock.mineffect"
                                        ? TweakValue::makeString("scale")
                                        : finding.descriptor.macOSDefaultValue;
        EXPECT_EQ(finding.currentValue, expected);
        EXPECT_EQ(finding.passed, finding.rule.condition.matches(expected));
    }
}

// Protected-domain rules get the failing text and all others their recommendation, so any
// protected rule that is counted shows up as a failure.
TEST(TweakAuditEvaluateTest, ProtectedContainersCountOnlyWhenIncluded) {
    Values live;
    for (const TweakAuditRule& rule : TweakAuditService::rules()) {
        const bool inContainer = TweakDescriptor::sandboxedContainerDomains().contains(
            TweakCatalog::tweak(rule.tweakId)->domain);
        live[rule.tweakId] = inContainer ? failingValue() : rule.recommendedValue;
    }
    const TweakAuditReport without =
        TweakAuditService::evaluate(live, TweakCatalog::allTweaks(), false, kAuditDate);
    const TweakAuditReport with =
        TweakAuditService::evaluate(live, TweakCatalog::allTweaks(), true, kAuditDate);

    EXPECT_EQ(without.totalCount(), 34);  // the three Safari rules are left out
    EXPECT_EQ(without.passedCount(), 34);
    EXPECT_EQ(without.overallScore, 100);
    for (const TweakAuditFinding& finding : without.findings) {
        // Every finding kept with protection off must need no Full Disk Access, which ties the
        // exclusion to that descriptor property.
        EXPECT_FALSE(finding.descriptor.requiresFullDiskAccess()) << finding.id();
    }
    EXPECT_EQ(with.totalCount(), 37);
    // Only the three protected rules fail, so they are the only actionable findings; overall that
    // is 79 of 86, or 91.86, which rounds to 92.
    EXPECT_EQ(with.actionableFindings().size(), 3u);
    // Privacy weighs 26 with Safari: 26 - 3 (auto-open) - 2 (DNT) - 2 (preload) pass.
    EXPECT_EQ(with.pillarReports[1].score, 73);
    EXPECT_EQ(with.overallScore, 92);  // 79 of 86
}

// A rule is skipped when its tweak is missing from this catalog or is guidedManual, so only
// dock.mineffect survives. Pillar index 2 then judges nothing and still scores 100 over a total of
// 0.
TEST(TweakAuditEvaluateTest, RulesWhoseTweakIsGuidedOrUnknownLeaveNoFinding) {
    std::vector<TweakDescriptor> catalog = catalogOf({"dock.mineffect", "finder.show-pathbar"});
    catalog[1].safetyLevel = TweakSafetyLevel::guidedManual;
    const TweakAuditReport report = TweakAuditService::evaluate({}, catalog, true, kAuditDate);
    ASSERT_EQ(report.findings.size(), 1u);
    EXPECT_EQ(report.findings[0].id(), "dock.mineffect");
    EXPECT_EQ(report.pillarReports[2].totalCount, 0);
    EXPECT_EQ(report.pillarReports[2].score, 100);
}

// A value that could not be read is not judged at all: neither as the macOS default nor as the
// failing text it stands for. Tweaks left out by choice are not counted as unread.
TEST(TweakAuditEvaluateTest, UnreadTweaksAreLeftOutAndListed) {
    // Every rule passes except the unread ids, which carry the failing text; any unread rule that
    // got judged would pull the score below 100.
    Values live;
    for (const TweakAuditRule& rule : TweakAuditService::rules()) {
        live[rule.tweakId] = rule.recommendedValue;
    }
    // Only ids of rules that would be judged are listed as unread. privacy.safari-dnt appears only
    // when protected domains are included, and privacy.guided-firewall and dock.tilesize never
    // appear, so 34 - 2 = 32 rules are judged without protection and 37 - 3 = 34 with it.
    const std::set<std::string> unread = {"finder.show-pathbar", "dock.mineffect",
                                          "privacy.safari-dnt", "privacy.guided-firewall",
                                          "dock.tilesize"};
    for (const std::string& id : unread) {
        live[id] = failingValue();
    }
    struct Case {
        bool includeProtected;
        int totalCount;
        std::vector<std::string> unreadTweakIds;  // rule-table order
    };
    const Case cases[] = {
        {false, 32, {"dock.mineffect", "finder.show-pathbar"}},
        {true, 34, {"dock.mineffect", "privacy.safari-dnt", "finder.show-pathbar"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.includeProtected);
        const TweakAuditReport report = TweakAuditService::evaluate(
            live, TweakCatalog::allTweaks(), c.includeProtected, kAuditDate, unread);
        EXPECT_EQ(report.totalCount(), c.totalCount);
        EXPECT_EQ(report.passedCount(), c.totalCount);
        EXPECT_EQ(report.overallScore, 100);
        EXPECT_EQ(report.unreadTweakIds, c.unreadTweakIds);
        EXPECT_EQ(report.unreadCount(), static_cast<int>(c.unreadTweakIds.size()));
        for (const TweakAuditFinding& finding : report.findings) {
            EXPECT_FALSE(unread.contains(finding.id())) << finding.id();
        }
        // Each pillar is scored over what it judged, as the whole report is: a pillar with an
        // unread rule and every judged rule passed scores full marks, not 0.
        for (const TweakAuditPillarReport& pillar : report.pillarReports) {
            SCOPED_TRACE(std::string(pillar.id()));
            EXPECT_GT(pillar.totalCount, 0);
            EXPECT_EQ(pillar.passedCount, pillar.totalCount);
            EXPECT_TRUE(pillar.hasScore());
            EXPECT_EQ(pillar.score, 100);
        }
    }
    // Without the fifth argument nothing is reported as unread, and the failing values are judged
    // normally.
    EXPECT_TRUE(TweakAuditService::evaluate(live, TweakCatalog::allTweaks(), true, kAuditDate)
                    .unreadTweakIds.empty());
}

// An audit that could read none of its values has nothing to score: 100 over nothing would call
// a Mac whose `defaults` program is missing perfect. A pillar that read none of its values has no
// score either, whatever the others read.
TEST(TweakAuditEvaluateTest, WithoutASingleReadableRuleThereIsNoScore) {
    std::set<std::string> everyAudited;
    std::set<std::string> speedOnly;
    for (const TweakAuditRule& rule : TweakAuditService::rules()) {
        everyAudited.insert(rule.tweakId);
        if (rule.pillar == TweakAuditPillar::speed) {
            speedOnly.insert(rule.tweakId);
        }
    }
    struct Case {
        const char* name;
        std::vector<TweakDescriptor> catalog;
        std::set<std::string> unread;
        bool scored;
        std::set<TweakAuditPillar> unscoredPillars;
    };
    // The empty live map never matters in the first case, since every rule is unread. With only
    // speed unread, the other three pillars still score from macOS defaults.
    const Case cases[] = {
        {"nothing could be read",
         TweakCatalog::allTweaks(),
         everyAudited,
         false,
         {TweakAuditPillar::speed, TweakAuditPillar::privacy, TweakAuditPillar::productivity,
          TweakAuditPillar::ergonomics}},
        {"one pillar could not be read",
         TweakCatalog::allTweaks(),
         speedOnly,
         true,
         {TweakAuditPillar::speed}},
        {"everything was read", TweakCatalog::allTweaks(), {}, true, {}},
        {"no rule at all", {}, {}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TweakAuditReport report =
            TweakAuditService::evaluate({}, c.catalog, true, kAuditDate, c.unread);
        // An unscored report shows 0 and grade D and offers no fixes, so a run that read nothing
        // neither looks perfect nor proposes changes.
        EXPECT_EQ(report.hasScore(), c.scored);
        if (!c.scored) {
            EXPECT_EQ(report.overallScore, 0);
            EXPECT_EQ(report.grade, TweakAuditGrade::d);
            EXPECT_TRUE(report.actionableFindings().empty());
        }
        for (const TweakAuditPillarReport& pillar : report.pillarReports) {
            SCOPED_TRACE(std::string(pillar.id()));
            const bool unscored = c.unscoredPillars.contains(pillar.pillar);
            EXPECT_EQ(pillar.hasScore(), !unscored);
            if (unscored) {
                EXPECT_EQ(pillar.score, 0);
                // A positive unreadCount tells a pillar that read nothing apart from a pillar with
                // no rules at all, which keeps a score of 100.
                EXPECT_GT(pillar.unreadCount, 0);
            }
        }
    }
}

// Picks passing and failing findings by impact from the rule table, in table order.
struct ScoreCase {
    const char* name;
    int highPassed, highFailed;
    int mediumPassed, mediumFailed;
    int nicePassed, niceFailed;
    // The expected score is the sum of passed weights over the sum of all judged weights, times
    // 100, rounded half away from zero.
    int expectedScore;
    TweakAuditGrade expectedGrade;
};

TEST(TweakAuditEvaluateTest, OverallScoreIsWeightedAndRoundedHalfAwayFromZero) {
    // Traced weights: "1 of 8" fails 2 high (6) and has 1 nice passed and 1 failed, giving 1/8, so
    // 12.5 rounds to 13. "23 of 40" passes 7 high (21) and 1 medium (2) and fails 3 high (9) and 4
    // medium (8). Rounding acts on the computed double, so 57.4999... gives 57 and 27.500...4
    // gives 28. "19 of 20" is 15 + 4 passed against 1 nice failed, exactly 95.
    const ScoreCase cases[] = {
        {"1 of 8 is 12.5", 0, 2, 0, 0, 1, 1, 13, TweakAuditGrade::d},
        {"7 of 8 is 87.5", 2, 0, 0, 0, 1, 1, 88, TweakAuditGrade::a},
        {"2 of 3", 0, 0, 1, 0, 0, 1, 67, TweakAuditGrade::c},
        {"23 of 40 is 57.49999999999999 in double", 7, 3, 1, 4, 0, 0, 57, TweakAuditGrade::c},
        {"11 of 40 is 27.500000000000004 in double", 3, 7, 1, 4, 0, 0, 28, TweakAuditGrade::d},
        {"all passed", 3, 0, 3, 0, 3, 0, 100, TweakAuditGrade::s},
        {"nothing passed", 0, 3, 0, 3, 0, 3, 0, TweakAuditGrade::d},
        {"19 of 20 is the lowest S", 5, 0, 2, 0, 0, 1, 95, TweakAuditGrade::s},
    };
    for (const ScoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<TweakAuditImpact, std::pair<int, int>> wanted = {
            {TweakAuditImpact::high, {c.highPassed, c.highFailed}},
            {TweakAuditImpact::medium, {c.mediumPassed, c.mediumFailed}},
            {TweakAuditImpact::niceToHave, {c.nicePassed, c.niceFailed}},
        };
        std::vector<std::string> ids;
        Values live;
        // Walks the table once, giving each impact its passes first and then its failures, and
        // skips rules beyond the wanted counts. Only the chosen rules enter the catalog, so the
        // rest are not judged.
        for (const TweakAuditRule& rule : TweakAuditService::rules()) {
            // The binding refers into the map, so each decrement uses up that impact's quota for
            // later rules.
            auto& [passing, failing] = wanted[rule.impact];
            if (passing > 0) {
                --passing;
                live[rule.tweakId] = rule.recommendedValue;
            } else if (failing > 0) {
                --failing;
                live[rule.tweakId] = failingValue();
            } else {
                continue;
            }
            ids.push_back(rule.tweakId);
        }
        const TweakAuditReport report =
            TweakAuditService::evaluate(live, catalogOf(ids), true, kAuditDate);
        EXPECT_EQ(report.totalCount(), static_cast<int>(ids.size()));
        EXPECT_EQ(report.overallScore, c.expectedScore);
        EXPECT_EQ(report.grade, c.expectedGrade);
    }
}

TEST(TweakAuditEvaluateTest, OverallScoreIsNotTheMeanOfThePillars) {
    // One failed high rule in speed against six passed high rules in privacy.
    std::vector<std::string> ids = {"dock.autohide-delay"};
    // Setting the delay to 0.5 makes the autohide-delay rule fail, as the pillar 0 assertions
    // below confirm.
    Values live = {{"dock.autohide-delay", TweakValue::makeFloat(0.5)}};
    for (const TweakAuditRule& rule : TweakAuditService::rules()) {
        if (rule.pillar == TweakAuditPillar::privacy && rule.impact == TweakAuditImpact::high) {
            ids.push_back(rule.tweakId);
            live[rule.tweakId] = rule.recommendedValue;
        }
    }
    ASSERT_EQ(ids.size(), 7u);
    const TweakAuditReport report =
        TweakAuditService::evaluate(live, catalogOf(ids), true, kAuditDate);

    // The weights give speed 0 of 3 and privacy 18 of 18. The pillar mean counts the two empty
    // pillars as 100 each.
    EXPECT_EQ(report.pillarReports[0].score, 0);
    EXPECT_EQ(report.pillarReports[0].actionableCount(), 1);
    EXPECT_EQ(report.pillarReports[1].score, 100);
    EXPECT_EQ(report.pillarReports[1].passedCount, 6);
    EXPECT_EQ(report.pillarReports[1].totalCount, 6);
    EXPECT_EQ(report.overallScore, 86);  // round(18 / 21 * 100); the pillar mean would be 75
    EXPECT_EQ(report.grade, TweakAuditGrade::a);
}

// Every rule fails, so all 37 are actionable. Their order is checked pairwise: impact descending,
// then pillar ascending, then English title ascending.
TEST(TweakAuditReportTest, ActionableFindingsByImpactThenPillarThenTitle) {
    Values live;
    for (const TweakAuditRule& rule : TweakAuditService::rules()) {
        live[rule.tweakId] = failingValue();
    }
    const TweakAuditReport report =
        TweakAuditService::evaluate(live, TweakCatalog::allTweaks(), true, kAuditDate);
    const std::vector<TweakAuditFinding> actionable = report.actionableFindings();
    ASSERT_EQ(actionable.size(), 37u);
    EXPECT_EQ(report.highImpactActionableCount(), 16);

    for (std::size_t index = 1; index < actionable.size(); ++index) {
        const TweakAuditFinding& before = actionable[index - 1];
        const TweakAuditFinding& after = actionable[index];
        SCOPED_TRACE(before.id() + " before " + after.id());
        ASSERT_GE(before.impact(), after.impact());
        if (before.impact() == after.impact()) {
            ASSERT_LE(before.pillar(), after.pillar());
            if (before.pillar() == after.pillar()) {
                ASSERT_LE(before.descriptor.titleEN, after.descriptor.titleEN);
            }
        }
    }
    // A failed high finding in ergonomics outranks a failed medium one in speed.
    const auto position = [&](const std::string& id) {
        for (std::size_t index = 0; index < actionable.size(); ++index) {
            if (actionable[index].id() == id) {
                return index;
            }
        }
        return actionable.size();
    };
    EXPECT_LT(position("windows.drag-on-gesture"), position("dock.mineffect"));
    EXPECT_EQ(actionable.back().impact(), TweakAuditImpact::niceToHave);
    EXPECT_EQ(actionable.back().pillar(), TweakAuditPillar::ergonomics);
}

// This catalog lists perf.quicklook-anim before dock.autohide-delay, yet the result puts
// dock.autohide-delay first. With impact, pillar and title tied, order falls back to the rule
// table, where dock.autohide-delay is the first rule. dock.mineffect at "scale" passes and stays
// out of the actionable list.
TEST(TweakAuditReportTest, EqualKeysKeepRuleOrderAndPassedFindingsAreNotActionable) {
    // Two high speed rules made to share a title, listed against their table order.
    std::vector<TweakDescriptor> catalog =
        catalogOf({"perf.quicklook-anim", "dock.autohide-delay", "dock.mineffect"});
    catalog[0].titleEN = "Same";
    catalog[1].titleEN = "Same";
    const Values live = {{"perf.quicklook-anim", failingValue()},
                         {"dock.autohide-delay", failingValue()},
                         {"dock.mineffect", TweakValue::makeString("scale")}};
    const TweakAuditReport report = TweakAuditService::evaluate(live, catalog, true, kAuditDate);
    const std::vector<TweakAuditFinding> actionable = report.actionableFindings();
    ASSERT_EQ(actionable.size(), 2u);
    EXPECT_EQ(actionable[0].id(), "dock.autohide-delay");
    EXPECT_EQ(actionable[1].id(), "perf.quicklook-anim");
    EXPECT_EQ(report.passedCount(), 1);
    EXPECT_EQ(report.pillarReports[0].actionableCount(), 2);
}

// empty() returns one shared instance, the same address on each call, with a zero timestamp, score
// 0, grade D and no pillars or findings.
TEST(TweakAuditReportTest, EmptyReportStandsBeforeTheFirstAudit) {
    const TweakAuditReport& empty = TweakAuditReport::empty();
    EXPECT_EQ(empty.generatedAt.time_since_epoch().count(), 0);
    EXPECT_EQ(empty.overallScore, 0);
    EXPECT_EQ(empty.grade, TweakAuditGrade::d);
    EXPECT_TRUE(empty.pillarReports.empty());
    EXPECT_TRUE(empty.findings.empty());
    EXPECT_EQ(&empty, &TweakAuditReport::empty());
}

}  // namespace
}  // namespace dovrel
