/*
 * Checks the audit vocabulary and the conditions that audit rules use to judge a tweak's value.
 * Pillars and grades must round-trip through their exact, case-sensitive raw strings and through
 * JSON. Impacts round-trip through the integers 1 to 3, which also serve as their weights and
 * their order. A score maps to a grade by fixed bounds, and anything outside 0 to 100 is graded D.
 * TweakAuditCondition::matches is checked case by case for kind, bound and float tolerance, along
 * with its descriptor-aware overload, which lets a "~" folder match the same folder written out in
 * full.
 */
#include "dovrel/core/audit/TweakAuditRule.h"

#include "dovrel/core/catalog/TweakCatalog.h"
#include "tests/support/ScopedTestHome.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace dovrel {
namespace {

// Each pillar must survive raw to enum, enum to JSON and JSON back to enum unchanged. A different
// letter case or a trailing space yields nullopt rather than a near match.
TEST(TweakAuditVocabularyTest, RawValuesAreExactAndCaseSensitive) {
    for (TweakAuditPillar pillar : allTweakAuditPillars()) {
        EXPECT_EQ(tweakAuditPillarFromRaw(rawValue(pillar)), pillar);
        EXPECT_EQ(nlohmann::json(pillar), rawValue(pillar));
        EXPECT_EQ(nlohmann::json(rawValue(pillar)).get<TweakAuditPillar>(), pillar);
    }
    EXPECT_EQ(tweakAuditPillarFromRaw("Speed"), std::nullopt);
    EXPECT_EQ(tweakAuditPillarFromRaw("speed "), std::nullopt);

    for (TweakAuditGrade grade : allTweakAuditGrades()) {
        EXPECT_EQ(tweakAuditGradeFromRaw(rawValue(grade)), grade);
        EXPECT_EQ(nlohmann::json(grade), rawValue(grade));
    }
    EXPECT_EQ(rawValue(TweakAuditGrade::s), "S");
    EXPECT_EQ(tweakAuditGradeFromRaw("s"), std::nullopt);

    // Impacts are only the integers 1 to 3, so 0 and 4 give nullopt. JSON decoding throws for an
    // out-of-range number and for a number written as a string.
    EXPECT_EQ(tweakAuditImpactFromRaw(0), std::nullopt);
    EXPECT_EQ(tweakAuditImpactFromRaw(4), std::nullopt);
    EXPECT_EQ(tweakAuditImpactFromRaw(2), TweakAuditImpact::medium);
    EXPECT_EQ(nlohmann::json(TweakAuditImpact::high), 3);
    EXPECT_EQ(nlohmann::json(1).get<TweakAuditImpact>(), TweakAuditImpact::niceToHave);
    EXPECT_THROW(nlohmann::json(4).get<TweakAuditImpact>(), std::exception);
    EXPECT_THROW(nlohmann::json("3").get<TweakAuditImpact>(), std::exception);
    EXPECT_THROW(nlohmann::json("Speed").get<TweakAuditPillar>(), std::exception);
}

// Order and weight both follow the raw values 1, 2 and 3, so a sort by impact and a sum of weights
// agree on which impact counts more.
TEST(TweakAuditVocabularyTest, ImpactsWeighAndCompareByTheirRawValue) {
    EXPECT_LT(TweakAuditImpact::niceToHave, TweakAuditImpact::medium);
    EXPECT_LT(TweakAuditImpact::medium, TweakAuditImpact::high);
    EXPECT_EQ(weight(TweakAuditImpact::niceToHave), 1);
    EXPECT_EQ(weight(TweakAuditImpact::medium), 2);
    EXPECT_EQ(weight(TweakAuditImpact::high), 3);
    EXPECT_EQ(titleEN(TweakAuditImpact::high), "High Impact");
    EXPECT_EQ(titleTR(TweakAuditImpact::niceToHave), "İsteğe Bağlı");
}

// Each bound is tested on both sides: 95 is the lowest S, 85 the lowest A, 70 the lowest B and 50
// the lowest C. The out-of-range scores 101 and -1 fall to D rather than to S or A.
TEST(TweakAuditVocabularyTest, GradeBoundsOfTheScore) {
    struct Case {
        std::int64_t score;
        TweakAuditGrade grade;
    };
    const Case cases[] = {
        {100, TweakAuditGrade::s}, {95, TweakAuditGrade::s},  {94, TweakAuditGrade::a},
        {85, TweakAuditGrade::a},  {84, TweakAuditGrade::b},  {70, TweakAuditGrade::b},
        {69, TweakAuditGrade::c},  {50, TweakAuditGrade::c},  {49, TweakAuditGrade::d},
        {0, TweakAuditGrade::d},   {101, TweakAuditGrade::d}, {-1, TweakAuditGrade::d},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tweakAuditGradeFromScore(c.score), c.grade) << c.score;
    }
}

TEST(TweakAuditConditionTest, MatchesJudgesKindBoundAndTolerance) {
    // Non-finite floats are built once to show that they never pass a bound, not even one as large
    // as 1e308.
    const TweakValue nan = TweakValue::makeFloat(std::numeric_limits<double>::quiet_NaN());
    const TweakValue infinity = TweakValue::makeFloat(std::numeric_limits<double>::infinity());
    struct Case {
        const char* name;
        TweakAuditCondition condition;
        TweakValue value;
        bool matches;
    };
    // The float cases place the tolerance between 0.0004 and 0.0006. For example, 0.1004 passes
    // atMostFloat(0.1) while 0.1006 fails it, and exact(0.5) accepts 0.5004 but not 0.5006.
    // atMostFloat accepts an int, but atMostInt refuses negatives and whole floats, so int 2 and
    // float 2.0 are judged as different kinds.
    const Case cases[] = {
        {"float just inside the tolerance", TweakAuditCondition::atMostFloat(0.1),
         TweakValue::makeFloat(0.1004), true},
        {"float just outside the tolerance", TweakAuditCondition::atMostFloat(0.1),
         TweakValue::makeFloat(0.1006), false},
        {"an int counts as a number", TweakAuditCondition::atMostFloat(0.1), TweakValue::makeInt(0),
         true},
        {"a negative float is below any bound", TweakAuditCondition::atMostFloat(0.1),
         TweakValue::makeFloat(-3), true},
        {"NaN is never at most anything", TweakAuditCondition::atMostFloat(0.1), nan, false},
        {"infinity is refused", TweakAuditCondition::atMostFloat(1e308), infinity, false},
        {"a bool is no number", TweakAuditCondition::atMostFloat(0.1), TweakValue::makeBool(false),
         false},
        {"a numeric string is no number", TweakAuditCondition::atMostFloat(0.1),
         TweakValue::makeString("0"), false},
        {"unset is no number", TweakAuditCondition::atMostFloat(0.1), TweakValue::makeUnset(),
         false},
        {"int at the bound", TweakAuditCondition::atMostInt(2), TweakValue::makeInt(2), true},
        {"int zero", TweakAuditCondition::atMostInt(2), TweakValue::makeInt(0), true},
        {"int above the bound", TweakAuditCondition::atMostInt(2), TweakValue::makeInt(3), false},
        {"negative int", TweakAuditCondition::atMostInt(2), TweakValue::makeInt(-1), false},
        {"whole float is not an int", TweakAuditCondition::atMostInt(2), TweakValue::makeFloat(2.0),
         false},
        {"string case counts", TweakAuditCondition::exact(TweakValue::makeString("scale")),
         TweakValue::makeString("Scale"), false},
        {"same string", TweakAuditCondition::exact(TweakValue::makeString("scale")),
         TweakValue::makeString("scale"), true},
        {"int 1 is not float 1.0", TweakAuditCondition::exact(TweakValue::makeInt(1)),
         TweakValue::makeFloat(1.0), false},
        {"float within tolerance", TweakAuditCondition::exact(TweakValue::makeFloat(0.5)),
         TweakValue::makeFloat(0.5004), true},
        {"float beyond tolerance", TweakAuditCondition::exact(TweakValue::makeFloat(0.5)),
         TweakValue::makeFloat(0.5006), false},
        {"unset matches unset", TweakAuditCondition::exact(TweakValue::makeUnset()),
         TweakValue::makeUnset(), true},
        {"false is not unset", TweakAuditCondition::exact(TweakValue::makeUnset()),
         TweakValue::makeBool(false), false},
        {"one of the accepted strings",
         TweakAuditCondition::oneOf({TweakValue::makeString("png"), TweakValue::makeString("heic"),
                                     TweakValue::makeString("jpg")}),
         TweakValue::makeString("jpg"), true},
        {"a near miss of the accepted strings",
         TweakAuditCondition::oneOf({TweakValue::makeString("png"), TweakValue::makeString("heic"),
                                     TweakValue::makeString("jpg")}),
         TweakValue::makeString("jpeg"), false},
        {"one of the ints, another kind",
         TweakAuditCondition::oneOf({TweakValue::makeInt(2), TweakValue::makeInt(3)}),
         TweakValue::makeFloat(3.0), false},
        {"one of the floats within tolerance",
         TweakAuditCondition::oneOf({TweakValue::makeFloat(1.5)}), TweakValue::makeFloat(1.4996),
         true},
        {"an empty list accepts nothing", TweakAuditCondition::oneOf({}), TweakValue::makeUnset(),
         false},
    };
    // The case name is streamed into each failure, so a failing row names itself.
    for (const Case& c : cases) {
        EXPECT_EQ(c.condition.matches(c.value), c.matches) << c.name;
    }
}

// A rule on the screenshot folder judges the folder, not its spelling: the executor stores it
// with "~" written out, and the finding must not stay open for the very folder it asks for.
TEST(TweakAuditConditionTest, ARuleOnTheScreenshotFolderJudgesTheFolder) {
    // The expected folder is built from scopedHome.home(), the home that the "~" in these
    // conditions must expand to for the cases below to match.
    test_support::ScopedTestHome scopedHome;
    const std::string desktop = (scopedHome.home() / "Desktop").string();
    const TweakDescriptor* folder = TweakCatalog::tweak("screenshots.location");
    const TweakDescriptor* prefix = TweakCatalog::tweak("screenshots.name");
    ASSERT_NE(folder, nullptr);
    ASSERT_NE(prefix, nullptr);
    const auto text = [](const std::string& value) { return TweakValue::makeString(value); };
    struct Case {
        const char* name;
        TweakAuditCondition condition;
        const TweakDescriptor* tweak;
        TweakValue value;
        bool matches;
    };
    // Only the folder tweak treats "~" as the home folder. The same text against screenshots.name
    // stays literal and fails, a sibling path ending in "2" fails, and a numeric bound still
    // refuses a string.
    const std::vector<Case> cases{
        {"exact, written out", TweakAuditCondition::exact(text("~/Desktop")), folder, text(desktop),
         true},
        {"one of, written out", TweakAuditCondition::oneOf({text("~/Pictures"), text("~/Desktop")}),
         folder, text(desktop), true},
        {"exact, another folder", TweakAuditCondition::exact(text("~/Desktop")), folder,
         text(desktop + "2"), false},
        {"another tweak keeps the exact text", TweakAuditCondition::exact(text("~/Desktop")),
         prefix, text(desktop), false},
        {"bounds are unchanged", TweakAuditCondition::atMostInt(3), folder, text(desktop), false},
    };
    for (const Case& c : cases) {
        // This overload takes the descriptor, which is what lets the folder comparison apply; the
        // one-argument form below compares plain text.
        EXPECT_EQ(c.condition.matches(*c.tweak, c.value), c.matches) << c.name;
    }
    // Without a tweak there is nothing to say the text is a folder.
    EXPECT_FALSE(TweakAuditCondition::exact(text("~/Desktop")).matches(text(desktop)));
}

// Conditions compare by kind and payload. The same number under atMostFloat and atMostInt differs,
// and oneOf lists compare in order, so {2, 3} and {3, 2} are unequal even though they accept the
// same values.
TEST(TweakAuditConditionTest, EqualOnlyForTheSameCaseAndPayload) {
    EXPECT_EQ(TweakAuditCondition::atMostFloat(0.1), TweakAuditCondition::atMostFloat(0.1));
    EXPECT_NE(TweakAuditCondition::atMostFloat(2), TweakAuditCondition::atMostInt(2));
    EXPECT_NE(TweakAuditCondition::exact(TweakValue::makeInt(1)),
              TweakAuditCondition::exact(TweakValue::makeFloat(1)));
    EXPECT_NE(TweakAuditCondition::oneOf({TweakValue::makeInt(2), TweakValue::makeInt(3)}),
              TweakAuditCondition::oneOf({TweakValue::makeInt(3), TweakValue::makeInt(2)}));
    EXPECT_EQ(TweakAuditCondition::atMostInt(5).kind(), TweakAuditCondition::Kind::atMostInt);
}

}  // namespace
}  // namespace dovrel
