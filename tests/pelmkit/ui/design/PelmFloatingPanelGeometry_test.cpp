/*
 * Checks the placement maths behind the floating panel, in y-down coordinates: centring a panel on
 * a visible frame, matching its bottom-left corner to an anchor's, and picking the screen from the
 * pointer, the main screen and list order.
 */
#include "pelmkit/ui/design/PelmFloatingPanelGeometry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pelm {
namespace {

TEST(PelmFloatingPanelGeometry, CentredFortyPointsAboveTheMiddleAndClearOfTheBottom) {
    // A 600-point screen whose visible frame leaves out a 25-point dock at the bottom: in y-up
    // terms the visible frame is (0, 25, 800, 575), where a 400 x 300 panel lands at (200, 202.5)
    // and a 620-point one at y 49.
    const PelmRect visible{0, 0, 800, 575};
    struct Case {
        PelmSize size;
        PelmPoint expected;
    };
    // The top is the visible top plus half the spare height minus 40: 137.5 − 40 = 97.5. The
    // 620-point panel would start at −62.5, but its bottom is kept 24 points above the visible
    // bottom: 575 − 24 − 620 = −69. A too-wide panel is still centred, at x = −50.
    const Case cases[] = {
        {{400, 300}, {200, 600 - 202.5 - 300}},
        {{400, 620}, {200, 600 - 49.0 - 620}},
        {{900, 100}, {-50, 197.5}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(centeredPanelOrigin(visible, c.size), c.expected) << c.size.height;
    }
    // Offset frames count too: x = 100 + (400 − 200) / 2 = 200, y = 50 + (300 − 100) / 2 − 40 =
    // 110.
    EXPECT_EQ(centeredPanelOrigin({100, 50, 400, 300}, {200, 100}), (PelmPoint{200, 110}));
}

TEST(PelmFloatingPanelGeometry, AnchoredPanelSharesTheAnchorsBottomLeftCorner) {
    // y is the anchor's bottom minus the panel height, 400 + 20 − 200 = 220; a zero-height anchor
    // gives 200, and the anchor's width plays no part.
    EXPECT_EQ(anchoredPanelOrigin({30, 400, 10, 20}, {300, 200}), (PelmPoint{30, 220}));
    EXPECT_EQ(anchoredPanelOrigin({30, 400, 500, 0}, {300, 200}), (PelmPoint{30, 200}));
}

TEST(PelmFloatingPanelGeometry, ActiveScreenIsUnderThePointerElseMainElseFirst) {
    const std::vector<PelmScreen> screens{
        {{0, 0, 1000, 800}, {0, 0, 1000, 780}},
        {{1000, 0, 800, 600}, {1000, 0, 800, 600}},
    };
    struct Case {
        std::string what;
        std::vector<PelmScreen> screens;
        std::optional<std::size_t> main;
        PelmPoint pointer;
        std::optional<std::size_t> expected;
    };
    // Screens contain their left edge but not their right, so x = 1000 is on the second screen; a
    // main index past the end counts as no main.
    const Case cases[] = {
        {"on the second", screens, 0, {1500, 10}, 1},
        {"on the shared edge belongs to the right", screens, 0, {1000, 10}, 1},
        {"off every screen: main", screens, 1, {-5, -5}, 1},
        {"off every screen, no main: first", screens, std::nullopt, {5000, 5}, 0},
        {"main out of range: first", screens, 7, {5000, 5}, 0},
        {"no screens", {}, 0, {5, 5}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(activeScreenIndex(c.screens, c.main, c.pointer), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace pelm
