/*
 * Tests the audit page state. It covers which failing findings stay selected across successive
 * reports, how visible findings are filtered by pillar and mode and then sorted, and the helpers
 * that decide button labels, chip visibility, score progress and value labels. Every rule expects
 * exact true and the current value equals the passed flag, so the passed flag alone decides
 * whether a finding is actionable. syncSelection runs before the selection helpers: the first
 * report seeds the selection and later reports adjust it.
 */
#include "dovrel/app/pages/TweakAuditUIState.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>
#include <string>
#include <vector>

namespace dovrel {
namespace {

// Builds a finding whose rule demands exact true and whose current value is the passed flag, so a
// finding passes exactly when its value is true. Only the English title is set.
TweakAuditFinding finding(std::string id, std::string title, TweakAuditImpact impact,
                          TweakAuditPillar pillar, bool passed) {
    TweakDescriptor tweak;
    tweak.id = id;
    tweak.titleEN = std::move(title);
    TweakAuditRule rule{std::move(id),
                        pillar,
                        impact,
                        TweakAuditCondition::exact(TweakValue::makeBool(true)),
                        TweakValue::makeBool(true),
                        "",
                        ""};
    return {std::move(rule), std::move(tweak), TweakValue::makeBool(passed), passed};
}

TweakAuditReport report(std::vector<TweakAuditFinding> findings) {
    TweakAuditReport result;
    result.findings = std::move(findings);
    return result;
}

std::vector<std::string> ids(const std::vector<TweakAuditFinding>& findings) {
    std::vector<std::string> result;
    for (const auto& item : findings) {
        result.push_back(item.id());
    }
    return result;
}

using Impact = TweakAuditImpact;
using Pillar = TweakAuditPillar;

TEST(TweakAuditUIState, SelectionFollowsReportsAsTheRulesSay) {
    TweakAuditUIState state;
    const auto first = report({finding("a", "A", Impact::high, Pillar::speed, false),
                               finding("b", "B", Impact::medium, Pillar::speed, false),
                               finding("c", "C", Impact::high, Pillar::privacy, false),
                               finding("d", "D", Impact::high, Pillar::privacy, true)});
    // The first sync selects every failing finding, a, b and c, and leaves the passed finding d
    // out.
    state.syncSelection(first);
    EXPECT_TRUE(state.hasInitializedSelection);
    EXPECT_EQ(state.selectedFindingIDs, (std::set<std::string>{"a", "b", "c"}));

    // A re-audit keeps what still fails and adds nothing new.
    state.toggleSelection("b");
    const auto second = report({finding("a", "A", Impact::high, Pillar::speed, true),
                                finding("b", "B", Impact::medium, Pillar::speed, false),
                                finding("c", "C", Impact::high, Pillar::privacy, false),
                                finding("e", "E", Impact::high, Pillar::privacy, false)});
    state.syncSelection(second);
    EXPECT_EQ(state.selectedFindingIDs, (std::set<std::string>{"c"}));

    // Applied away: the remaining suggestions become selected again.
    const auto third = report({finding("b", "B", Impact::medium, Pillar::speed, false),
                               finding("c", "C", Impact::high, Pillar::privacy, true),
                               finding("e", "E", Impact::high, Pillar::privacy, false)});
    // c now passes, so nothing selected still fails and the selection is rebuilt from every
    // failing finding. That re-selects b even though it was untoggled earlier.
    state.syncSelection(third);
    EXPECT_EQ(state.selectedFindingIDs, (std::set<std::string>{"b", "e"}));

    const auto actionable = third.actionableFindings();
    // Of the actionable findings b (medium) and e (high), only e has high impact, and the
    // selection is replaced rather than extended.
    state.selectHighImpact(actionable);
    EXPECT_EQ(state.selectedFindingIDs, (std::set<std::string>{"e"}));
    EXPECT_EQ(ids(state.selectedActionableFindings(third)), (std::vector<std::string>{"e"}));
    state.clearSelection();
    EXPECT_TRUE(state.selectedActionableFindings(third).empty());
    // selectAll restores every actionable finding after clearSelection emptied the set.
    state.selectAll(actionable);
    EXPECT_EQ(state.selectedFindingIDs, (std::set<std::string>{"b", "e"}));
}

TEST(TweakAuditUIState, FirstSyncWithNothingActionableStillInitialises) {
    TweakAuditUIState state;
    // The report's only finding passes, which leaves nothing to select, yet the selection still
    // counts as initialised.
    state.syncSelection(report({finding("a", "A", Impact::high, Pillar::speed, true)}));
    EXPECT_TRUE(state.hasInitializedSelection);
    EXPECT_TRUE(state.selectedFindingIDs.empty());
}

TEST(TweakAuditUIState, VisibleFindingsSortByPassedImpactAndComposedTitle) {
    const std::string eclairComposed =
        "\xC3\x89"
        "clair";  // É as one code point
    const std::string eclairDecomposed =
        "E\xCC\x81"
        "clair";  // E and a combining accent
    // Six findings are actionable and two passed. Impacts and titles are chosen so that each sort
    // key decides somewhere: high before medium before nice-to-have, passed findings last, and
    // titles within one impact.
    const auto audit = report({
        finding("apple", "apple", Impact::medium, Pillar::speed, false),
        finding("zoom", "Zoom", Impact::medium, Pillar::speed, false),
        finding("eclair-d", eclairDecomposed, Impact::medium, Pillar::privacy, false),
        finding("eclair-c", eclairComposed, Impact::medium, Pillar::privacy, false),
        finding("nice", "Aardvark", Impact::niceToHave, Pillar::speed, false),
        finding("high", "Yak", Impact::high, Pillar::privacy, false),
        finding("passed-high", "Alpha", Impact::high, Pillar::speed, true),
        finding("passed-nice", "Beta", Impact::niceToHave, Pillar::privacy, true),
    });
    struct Case {
        std::optional<Pillar> pillar;
        AuditFilterMode mode;
        std::vector<std::string> ids;
    };
    // The accented titles sort after "apple". The sort is stable, so equal composed titles keep
    // their report order. The passed filter keeps impact order, high first.
    const Case cases[] = {
        // "Zoom" before "apple" (code points); the two Éclairs are equal and keep their order.
        {std::nullopt,
         AuditFilterMode::actionable,
         {"high", "zoom", "apple", "eclair-d", "eclair-c", "nice"}},
        {std::nullopt,
         AuditFilterMode::all,
         {"high", "zoom", "apple", "eclair-d", "eclair-c", "nice", "passed-high", "passed-nice"}},
        {std::nullopt, AuditFilterMode::passed, {"passed-high", "passed-nice"}},
        {Pillar::privacy, AuditFilterMode::all, {"high", "eclair-d", "eclair-c", "passed-nice"}},
    };
    // Each row uses a fresh state, so the pillar and mode never carry over between rows.
    for (const auto& testCase : cases) {
        TweakAuditUIState state;
        state.selectedPillar = testCase.pillar;
        state.filterMode = testCase.mode;
        EXPECT_EQ(ids(state.visibleFindings(audit)), testCase.ids);
    }
}

TEST(TweakAuditUIState, PillarTapTogglesAndButtonsFollowCounts) {
    TweakAuditUIState state;
    // Tapping a different pillar switches to it, and tapping the selected pillar again clears the
    // filter.
    state.tapPillar(Pillar::speed);
    EXPECT_EQ(state.selectedPillar, Pillar::speed);
    state.tapPillar(Pillar::privacy);
    EXPECT_EQ(state.selectedPillar, Pillar::privacy);
    state.tapPillar(Pillar::privacy);
    EXPECT_EQ(state.selectedPillar, std::nullopt);

    // True for (2, 5) but false when the first argument is 0 or equals the second.
    EXPECT_TRUE(showsHighImpactOnly(2, 5));
    EXPECT_FALSE(showsHighImpactOnly(0, 5));
    EXPECT_FALSE(showsHighImpactOnly(5, 5));
    // Score progress is the score divided by 100, clamped to 0 through 1: -4 gives 0, 73 gives
    // 0.73 and 130 gives 1.
    EXPECT_DOUBLE_EQ(auditScoreProgress(-4), 0);
    EXPECT_DOUBLE_EQ(auditScoreProgress(73), 0.73);
    EXPECT_DOUBLE_EQ(auditScoreProgress(130), 1);
}

// The third button offers "Clear Selection" only for a selection of every suggestion; any other
// selection, a partial one included, is offered "Select All".
TEST(TweakAuditUIState, TheThirdButtonClearsOnlyACompleteSelection) {
    // Five failing findings spread over four pillars, plus one passed finding f. Every row starts
    // from syncSelection, which selects the five failing ones.
    const auto audit = report({
        finding("a", "A", Impact::high, Pillar::speed, false),
        finding("b", "B", Impact::medium, Pillar::speed, false),
        finding("c", "C", Impact::high, Pillar::privacy, false),
        finding("d", "D", Impact::niceToHave, Pillar::ergonomics, false),
        finding("e", "E", Impact::medium, Pillar::productivity, false),
        finding("f", "F", Impact::high, Pillar::productivity, true),
    });
    const auto actionable = audit.actionableFindings();
    struct Case {
        const char* name;
        std::function<void(TweakAuditUIState&)> steps;
        std::size_t selected;
        AuditThirdButton third;
    };
    const Case cases[] = {
        {"first display", [](TweakAuditUIState&) {}, 5, AuditThirdButton::clearSelection},
        {"high impact only", [&](auto& state) { state.selectHighImpact(actionable); }, 2,
         AuditThirdButton::selectAll},
        {"one untoggled", [](auto& state) { state.toggleSelection("b"); }, 4,
         AuditThirdButton::selectAll},
        {"cleared", [](auto& state) { state.clearSelection(); }, 0, AuditThirdButton::selectAll},
        {"cleared, then all again",
         [&](auto& state) {
             state.clearSelection();
             state.selectAll(actionable);
         },
         5, AuditThirdButton::clearSelection},
        // A passed finding's id in the set counts for nothing.
        {"all but one, and a passed one",
         [](auto& state) {
             state.toggleSelection("e");
             state.toggleSelection("f");
         },
         4, AuditThirdButton::selectAll},
    };
    // Each row gets a new state, so the steps never pile up across rows.
    for (const auto& testCase : cases) {
        TweakAuditUIState state;
        state.syncSelection(audit);
        testCase.steps(state);
        // Counting through selectedActionableFindings drops the ids of passed findings, so
        // toggling f on still leaves 4 of 5.
        const auto selected = state.selectedActionableFindings(audit).size();
        EXPECT_EQ(selected, testCase.selected) << testCase.name;
        // The third button is Clear Selection only when the selected count equals the actionable
        // count, which is 5 here.
        EXPECT_EQ(auditThirdButton(selected, actionable.size()), testCase.third) << testCase.name;
    }
}

TEST(TweakAuditUIState, TheHighImpactChipShowsFromOne) {
    // The chip shows for any count of one or more.
    const std::pair<std::size_t, bool> cases[] = {{0, false}, {1, true}, {4, true}};
    for (const auto& [count, shown] : cases) {
        EXPECT_EQ(showsHighImpactChip(count), shown) << count;
    }
}

TEST(TweakAuditUIState, ValueLabelsMatchChoicesWithTheEnginesStrictTolerance) {
    TweakDescriptor speed;
    // Float options: a float value matches 0.5004 to the 0.5 option, while 0.5006 misses it and is
    // printed rounded to three decimals.
    speed.valueType =
        TweakValueType::choice({{"half", TweakValue::makeFloat(0.5), "Half", "Yarım"},
                                {"one", TweakValue::makeFloat(1.0), "Normal", "Normal"}});
    TweakDescriptor flag;
    flag.valueType = TweakValueType::boolType();
    TweakDescriptor sized;
    sized.valueType = TweakValueType::intType();
    // An int tweak with a unit in its numeric range, so 64 reads as "64 px".
    sized.numericRange = TweakNumericRange{16, 128, 1, std::string("px")};
    TweakDescriptor boolChoice;
    // A choice over a bool: its option label takes precedence over the plain on/off wording that a
    // bool tweak gets.
    boolChoice.valueType =
        TweakValueType::choice({{"on", TweakValue::makeBool(true), "Visible", "Görünür"}});

    struct Case {
        TweakValue value;
        const TweakDescriptor* tweak;
        pelm::PelmLanguage language;
        std::string label;
    };
    // Bools without choices get language-specific on/off wording, and an unset value reads as
    // Default.
    const Case cases[] = {
        {TweakValue::makeFloat(0.5004), &speed, pelm::PelmLanguage::en, "Half"},
        {TweakValue::makeFloat(0.5006), &speed, pelm::PelmLanguage::en, "0.501"},
        {TweakValue::makeFloat(0.5), &speed, pelm::PelmLanguage::tr, "Yarım"},
        // An integer never matches a float option.
        {TweakValue::makeInt(1), &speed, pelm::PelmLanguage::en, "1"},
        {TweakValue::makeBool(true), &flag, pelm::PelmLanguage::en, "ON"},
        {TweakValue::makeBool(false), &flag, pelm::PelmLanguage::tr, "KAPALI"},
        {TweakValue::makeBool(true), &boolChoice, pelm::PelmLanguage::tr, "Görünür"},
        {TweakValue::makeInt(64), &sized, pelm::PelmLanguage::en, "64 px"},
        {TweakValue::makeUnset(), &sized, pelm::PelmLanguage::en, "Default"},
    };
    for (const auto& testCase : cases) {
        // The value's compact form is streamed so a failing row shows which value it used.
        EXPECT_EQ(auditValueLabel(testCase.value, *testCase.tweak, testCase.language),
                  testCase.label)
            << testCase.value.compactDisplay();
    }
}

}  // namespace
}  // namespace dovrel
