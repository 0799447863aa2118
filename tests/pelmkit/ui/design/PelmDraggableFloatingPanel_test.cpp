/*
 * Drives the draggable panel's press, drag and release handling through a fake pointer and checks
 * what it reports. mouseDown arms a drag only when no drag-tracking control is in the hit chain.
 * mouseDragged starts the drag once the pointer is four points from the press, pushing the
 * closed-hand cursor and moving the frame by the whole displacement. During a drag the events are
 * consumed; otherwise they are handed on. Release, escape, resigning key and ordering out each pop
 * the cursor; the last three also report a cancellation.
 */
#include "pelmkit/ui/design/PelmDraggableFloatingPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelm {
namespace {

using Disposition = PelmDraggableFloatingPanel::EventDisposition;
using Kind = PelmHitViewKind;

// A panel at (100, 200) whose pointer the test moves, recording every action in order.
class PelmDraggableFloatingPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The panel asks for the pointer instead of taking it from the event, so pressAt and
        // dragTo set pointer_ before each call.
        panel_.screenMouseLocationProvider = [this] { return pointer_; };
        panel_.onDragBegan = [this](PelmRect frame) { record("began", frame.origin()); };
        panel_.onDragMoved = [this](PelmRect frame) { record("moved", frame.origin()); };
        panel_.onDragEnded = [this](PelmPoint origin) { record("ended", origin); };
        panel_.onDragCancelled = [this] { events_.push_back("cancelled"); };
        panel_.onEscapePressed = [this] { events_.push_back("escape"); };
        panel_.pushClosedHandCursor = [this] { events_.push_back("push"); };
        panel_.popCursor = [this] { events_.push_back("pop"); };
        // Records where the panel sends the substitute mouse-up on release.
        panel_.sendMouseUpInstead = [this](PelmPoint at) { record("release at", at); };
    }
    // Coordinates are truncated to int, so the strings compare whole points: 204.0 and 204.9 would
    // both read 204.
    void record(const std::string& what, PelmPoint point) {
        events_.push_back(what + " " + std::to_string(static_cast<int>(point.x)) + "," +
                          std::to_string(static_cast<int>(point.y)));
    }
    // hit is the chain of view kinds under the pointer; the default, one plain view, is no
    // drag-tracking control, so the press arms a drag.
    Disposition pressAt(PelmPoint point, std::vector<Kind> hit = {Kind::other}) {
        pointer_ = point;
        return panel_.mouseDown(hit);
    }
    Disposition dragTo(PelmPoint point) {
        pointer_ = point;
        return panel_.mouseDragged();
    }

    // Frame given as x, y, width, height.
    PelmDraggableFloatingPanel panel_{{100, 200, 300, 150}};
    PelmPoint pointer_;
    std::vector<std::string> events_;
};

TEST_F(PelmDraggableFloatingPanelTest, BelowFourPointsIsAClickAndFourStartsTheDrag) {
    EXPECT_EQ(pressAt({10, 10}), Disposition::handOn);
    // Distance from (10, 10) is sqrt(2.39² + 3.19²) ≈ 3.986, just under the four-point threshold,
    // so nothing begins and the release is handed on.
    EXPECT_EQ(dragTo({12.39, 13.19}), Disposition::handOn);  // 3.99 points
    EXPECT_EQ(panel_.mouseUp(), Disposition::handOn);
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(panel_.frame(), (PelmRect{100, 200, 300, 150}));

    pressAt({10, 10});
    // Exactly four points starts the drag: the cursor is pushed, then began and moved both report
    // origin (100, 204), the press offset added to the panel's start.
    EXPECT_EQ(dragTo({10, 14}), Disposition::consumed);
    EXPECT_EQ(events_, (std::vector<std::string>{"push", "began 100,204", "moved 100,204"}));
}

TEST_F(PelmDraggableFloatingPanelTest, PositionFollowsTheWholeDisplacementAndReleaseIsSentFarAway) {
    pressAt({10, 10});
    dragTo({20, 10});
    dragTo({15, 40});
    // Each move uses the total offset from the press, not the last step: (-30, -20) minus (10, 10)
    // is (-40, -30), so the origin becomes (60, 170).
    dragTo({-30, -20});
    // Release order: pop the cursor, send the mouse-up far off at (-10000, -10000), then report
    // the end with the final origin.
    EXPECT_EQ(panel_.mouseUp(), Disposition::consumed);
    EXPECT_EQ(events_, (std::vector<std::string>{"push", "began 110,200", "moved 110,200",
                                                 "moved 105,230", "moved 60,170", "pop",
                                                 "release at -10000,-10000", "ended 60,170"}));
    EXPECT_EQ(panel_.frame(), (PelmRect{60, 170, 300, 150}));
    // The next press starts from where the panel now is.
    events_.clear();
    // Offsets now count from (60, 170), so five points down gives (60, 175).
    pressAt({0, 0});
    dragTo({0, 5});
    EXPECT_EQ(events_, (std::vector<std::string>{"push", "began 60,175", "moved 60,175"}));
}

TEST_F(PelmDraggableFloatingPanelTest, ControlsThatTrackDragsNeverMoveThePanel) {
    // Any of these kinds anywhere in the chain, not only first, keeps the press from arming.
    const std::vector<std::vector<Kind>> chains{
        {Kind::textField},
        {Kind::textView},
        {Kind::slider},
        {Kind::scroller},
        {Kind::customDragTracking},
        {Kind::other, Kind::other, Kind::textView},  // inside a text view
        {Kind::other, Kind::customDragTracking},
    };
    for (const auto& chain : chains) {
        EXPECT_EQ(pressAt({10, 10}, chain), Disposition::handOn);
        EXPECT_EQ(dragTo({60, 60}), Disposition::handOn);
        EXPECT_EQ(panel_.mouseUp(), Disposition::handOn);
    }
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(panel_.frame().origin(), (PelmPoint{100, 200}));
    // Nothing hit at all (an empty chain) is the panel's background: it drags.
    pressAt({10, 10}, {});
    EXPECT_EQ(dragTo({10, 30}), Disposition::consumed);
}

TEST_F(PelmDraggableFloatingPanelTest, EndingADragOtherwiseReportsACancellationOnce) {
    struct Case {
        std::string what;
        // The table's captureless lambdas convert to this plain function pointer.
        void (*end)(PelmDraggableFloatingPanel&);
        std::vector<std::string> whileDragging;
        std::vector<std::string> whileIdle;
    };
    const Case cases[] = {
        {"escape",
         [](PelmDraggableFloatingPanel& p) { p.cancelOperation(); },
         {"pop", "cancelled", "escape"},
         {"escape"}},
        {"resign key",
         [](PelmDraggableFloatingPanel& p) { p.resignKeyWindow(); },
         {"pop", "cancelled"},
         {}},
        {"order out",
         [](PelmDraggableFloatingPanel& p) { p.orderOut(); },
         {"pop", "cancelled"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pressAt({0, 0});
        dragTo({0, 10});
        events_.clear();
        c.end(panel_);
        // The repeat may add only what the idle column lists: the cancellation is reported once,
        // while escape reaches onEscapePressed every time.
        c.end(panel_);  // a second time: no drag is left to cancel
        std::vector<std::string> expected = c.whileDragging;
        expected.insert(expected.end(), c.whileIdle.begin(), c.whileIdle.end());
        EXPECT_EQ(events_, expected);
        // Armed but below the threshold is not a drag either.
        events_.clear();
        pressAt({0, 0});
        // One point each way is under the threshold, so no drag has begun and the ending reports
        // nothing beyond escape.
        dragTo({1, 1});
        c.end(panel_);
        EXPECT_EQ(events_, c.whileIdle);
        events_.clear();
        // Afterwards the release is handed on without any reports.
        EXPECT_EQ(panel_.mouseUp(), Disposition::handOn);
        EXPECT_TRUE(events_.empty());
    }
}

TEST_F(PelmDraggableFloatingPanelTest, WithoutAWayToSendTheReleaseTheDragStillEnds) {
    // With no hook to deliver the substitute mouse-up, release still pops the cursor and reports
    // the end.
    panel_.sendMouseUpInstead = nullptr;
    pressAt({0, 0});
    dragTo({0, 10});
    events_.clear();
    EXPECT_EQ(panel_.mouseUp(), Disposition::consumed);
    EXPECT_EQ(events_, (std::vector<std::string>{"pop", "ended 100,210"}));
}

TEST_F(PelmDraggableFloatingPanelTest, APressDuringADragStartsOverSilently) {
    pressAt({0, 0});
    dragTo({0, 10});
    events_.clear();
    // A new press during a drag pops the cursor but reports neither an end nor a cancellation, and
    // arms afresh from (50, 50).
    pressAt({50, 50});
    EXPECT_EQ(events_, (std::vector<std::string>{"pop"}));
    // (51, 51) is about 1.4 points from the new press, below the threshold.
    EXPECT_EQ(dragTo({51, 51}), Disposition::handOn);
    // Asking for background movement leaves it off.
    panel_.setMovableByWindowBackground(true);
    EXPECT_FALSE(panel_.isMovableByWindowBackground());
}

}  // namespace
}  // namespace pelm
