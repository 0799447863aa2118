#pragma once

#include "pelmkit/ui/design/PelmRect.h"

#include <functional>
#include <span>

namespace pelm {

// What the hit-test found under a mouse-down, for the views that track drags themselves.
enum class PelmHitViewKind {
    other,
    textView,
    textField,
    slider,
    scroller,
    customDragTracking,  // a view marked as tracking its own drags
};

// Whether the hit view, or any view it lies in (`hitChain`: the hit view first, then each
// enclosing view), tracks drags itself, so that a press there must not move the panel.
bool isInteractiveControlThatTracksDrag(std::span<const PelmHitViewKind> hitChain);

// A panel that moves when dragged anywhere except on controls that track drags themselves,
// once the pointer has moved 4 points. The window feeds it its mouse events and Escape, applies
// `frame()` after each and does with the event what the answer says. Screen coordinates, y
// down; the position always follows from the start origin and the pointer's whole displacement,
// so it never drifts.
class PelmDraggableFloatingPanel {
  public:
    static constexpr double dragThreshold = 4;
    // Where the controls that saw the mouse-down receive their release after a drag, so that
    // they end without acting.
    static constexpr PelmPoint farAwayReleaseLocation{-10000, -10000};

    enum class EventDisposition {
        handOn,    // to the content, unchanged
        consumed,  // not handed on
    };

    explicit PelmDraggableFloatingPanel(PelmRect frame) : frame_(frame) {}

    std::function<void()> onEscapePressed;
    std::function<void(PelmRect)> onDragBegan;  // the frame after the first move
    std::function<void(PelmRect)> onDragMoved;
    std::function<void(PelmPoint)> onDragEnded;  // the frame origin at the release
    std::function<void()> onDragCancelled;
    std::function<PelmPoint()> screenMouseLocationProvider;
    // Hands the content a release at `windowLocation` in place of the real one that ends a
    // drag; when it is missing only the handing-on is skipped.
    std::function<void(PelmPoint windowLocation)> sendMouseUpInstead;
    // The cursor stack: the panel pushes the closed hand at most once per drag and pops it once.
    std::function<void()> pushClosedHandCursor;
    std::function<void()> popCursor;

    const PelmRect& frame() const { return frame_; }
    void setFrame(const PelmRect& frame) { frame_ = frame; }
    // The platform's own background dragging stays off whatever a host asks.
    bool isMovableByWindowBackground() const { return false; }
    void setMovableByWindowBackground(bool /*movable*/) {}

    EventDisposition mouseDown(std::span<const PelmHitViewKind> hitChain);
    EventDisposition mouseDragged();
    EventDisposition mouseUp();
    // Escape or the cancel command: ends a drag (reported), then reports the key.
    void cancelOperation();
    // Losing key status or being ordered out ends a drag, reporting the cancellation.
    void resignKeyWindow() { resetDragState(true); }
    void orderOut() { resetDragState(true); }

  private:
    PelmPoint pointer() const;
    void moveBy(PelmPoint delta);
    void resetDragState(bool notifyCancelled);
    void popPushedCursor();

    PelmRect frame_;
    bool trackingPotentialDrag_ = false;
    bool didStartDragging_ = false;
    bool pushedClosedHandCursor_ = false;
    PelmPoint dragStartScreenPoint_;
    PelmPoint dragStartWindowOrigin_;
};

}  // namespace pelm
