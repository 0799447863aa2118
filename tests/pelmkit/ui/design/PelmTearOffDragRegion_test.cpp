#include "pelmkit/ui/design/PelmTearOffDragRegion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelm {
namespace {

// The host window spans (100, 100)-(500, 400); grown by 4 it ends at x 504 (exclusive).
const PelmRect hostFrame{100, 100, 400, 300};

class PelmTearOffDragRegionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        region_.onTearOffStateChanged = [this](bool outside) {
            events_.push_back(outside ? "out" : "in");
        };
        region_.onTearOffDropped = [this](PelmPoint point) {
            events_.push_back("dropped " + std::to_string(static_cast<int>(point.x)) + "," +
                              std::to_string(static_cast<int>(point.y)));
        };
        region_.playAlignmentTick = [this] { events_.push_back("tick"); };
        region_.playLevelChangeTick = [this] { events_.push_back("level"); };
        region_.pushClosedHandCursor = [this] { events_.push_back("push"); };
        region_.popCursor = [this] { events_.push_back("pop"); };
    }

    PelmTearOffDragRegion region_;
    std::vector<std::string> events_;
};

TEST_F(PelmTearOffDragRegionTest, CrossingsAreReportedWithATickOnlyOnTheWayOut) {
    region_.mouseDown({495, 200});
    region_.mouseDragged({502.9, 200}, hostFrame);  // 7.9 points: nothing yet
    EXPECT_TRUE(events_.empty());
    region_.mouseDragged({503, 200}, hostFrame);  // 8 points, still inside the grown frame
    region_.mouseDragged({504, 200}, hostFrame);
    region_.mouseDragged({520, 200}, hostFrame);
    region_.mouseDragged({480, 200}, hostFrame);
    region_.mouseDragged({530, 390}, hostFrame);
    region_.mouseUp({540, 395});
    EXPECT_EQ(events_, (std::vector<std::string>{"push", "tick", "out", "in", "tick", "out", "in",
                                                 "pop", "level", "dropped 540,395"}));
    EXPECT_FALSE(region_.isTracking());
    EXPECT_FALSE(region_.isOutsideHost());
}

TEST_F(PelmTearOffDragRegionTest, ReleaseInsideDropsNothingAndShortDragsChangeNothing) {
    region_.mouseDown({300, 200});
    region_.mouseDragged({600, 200}, std::nullopt);  // not in a window: ignored
    region_.mouseDragged({305, 205}, hostFrame);
    region_.mouseUp({305, 205});
    EXPECT_TRUE(events_.empty());

    region_.mouseDown({300, 200});
    region_.mouseDragged({300, 250}, hostFrame);
    region_.mouseUp({300, 250});
    EXPECT_EQ(events_, (std::vector<std::string>{"push", "pop"}));
    events_.clear();
    region_.mouseUp({0, 0});  // no press: nothing
    region_.mouseDragged({0, 0}, hostFrame);
    EXPECT_TRUE(events_.empty());
}

}  // namespace
}  // namespace pelm
