/*
 * Checks the flow layout that fills lines left to right with fixed spacing and starts each new
 * line below the tallest child of the last one. Measuring wraps as soon as a child would end past
 * the width, while placing allows half a point of overshoot, so the two can disagree about the
 * number of lines.
 */
#include "pelmkit/ui/design/PelmFlowLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelm {
namespace {

constexpr double spacing = 10;
constexpr double lineSpacing = 6;

TEST(PelmFlowLayout, MeasureWrapsStrictlyPastTheWidth) {
    struct Case {
        std::string what;
        std::vector<PelmSize> sizes;
        double maxWidth;
        PelmSize expected;
    };
    // A child wraps when its end, spacing included, exceeds the width: 50 + 10 + 40 = 100 stays,
    // 50 + 10 + 40.25 = 100.25 wraps, giving 20 + 6 + 30 = 56. A finite width is reported as
    // given, an unbounded one as the line's own length, 170 here. In the last case the third child
    // would end at 140, so the lines are {10, 25} and {5, 12}.
    const Case cases[] = {
        {"nothing, finite width", {}, 200, {200, 0}},
        {"nothing, unbounded", {}, flowUnboundedWidth, {0, 0}},
        {"unbounded: one line, no trailing spacing",
         {{50, 20}, {30, 40}, {70, 10}},
         flowUnboundedWidth,
         {170, 40}},
        {"finite width is reported as given", {{50, 20}}, 300, {300, 20}},
        {"ending exactly at the width stays", {{50, 20}, {40, 30}}, 100, {100, 30}},
        {"a hair past the width wraps", {{50, 20}, {40.25, 30}}, 100, {100, 56}},
        {"first child wider than the width stays alone", {{150, 20}, {10, 10}}, 100, {100, 36}},
        {"lines take their tallest child",
         {{40, 10}, {40, 25}, {40, 5}, {40, 12}},
         100,
         {100, 25 + lineSpacing + 12}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(flowMeasure(c.sizes, c.maxWidth, spacing, lineSpacing), c.expected) << c.what;
    }
}

TEST(PelmFlowLayout, PlaceForgivesHalfAPointAndAlignsTops) {
    const PelmRect bounds{5, 7, 100, 500};
    struct Case {
        std::string what;
        std::vector<PelmSize> sizes;
        std::vector<PelmRect> expected;
    };
    // Frames start at the bounds' top-left (5, 7). 50 + 10 + 40.5 = 100.5 is within the half-point
    // allowance; the third child of the next case would end at 140.75, so it wraps to y = 7 + 35 +
    // 6.
    const Case cases[] = {
        {"nothing", {}, {}},
        {"ending exactly at the edge", {{50, 20}, {40, 30}}, {{5, 7, 50, 20}, {65, 7, 40, 30}}},
        {"up to half a point past the edge stays",
         {{50, 20}, {40.5, 30}},
         {{5, 7, 50, 20}, {65, 7, 40.5, 30}}},
        {"more than half a point past the edge wraps below the tallest",
         {{50, 20}, {30, 35}, {40.75, 10}},
         {{5, 7, 50, 20}, {65, 7, 30, 35}, {5, 7 + 35 + lineSpacing, 40.75, 10}}},
        {"an overwide first child is neither shrunk nor wrapped",
         {{180, 20}, {10, 10}},
         {{5, 7, 180, 20}, {5, 7 + 20 + lineSpacing, 10, 10}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(flowPlace(c.sizes, bounds, spacing, lineSpacing), c.expected) << c.what;
    }
}

TEST(PelmFlowLayout, MeasureCountsALineThatPlacingDoesNotNeed) {
    const std::vector<PelmSize> sizes{{50, 20}, {40.5, 30}};
    const PelmFlowLayout layout{spacing, lineSpacing};
    // Measuring wraps at 100.5 and asks for two lines, 56 high, yet placing within that height
    // keeps both children on the first line.
    EXPECT_EQ(layout.sizeThatFits(sizes, 100), (PelmSize{100, 20 + lineSpacing + 30}));
    const auto frames = layout.placeSubviews({0, 0, 100, 56}, sizes);
    ASSERT_EQ(frames.size(), 2U);
    EXPECT_EQ(frames[1].y, 0);
}

}  // namespace
}  // namespace pelm
