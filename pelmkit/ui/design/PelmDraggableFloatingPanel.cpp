/*
 * Turns the window's mouse events into panel moves. A press away from drag-tracking controls arms
 * a potential drag, motion past the threshold starts it, and a release, Escape, loss of key status
 * or ordering out ends it. A host sees began before moved, and at most one ended or cancelled per
 * drag.
 */
#include "pelmkit/ui/design/PelmDraggableFloatingPanel.h"

#include <algorithm>
#include <cmath>

namespace pelm {

bool isInteractiveControlThatTracksDrag(std::span<const PelmHitViewKind> hitChain) {
    return std::any_of(hitChain.begin(), hitChain.end(),
                       [](PelmHitViewKind kind) { return kind != PelmHitViewKind::other; });
}

PelmDraggableFloatingPanel::EventDisposition PelmDraggableFloatingPanel::mouseDown(
    std::span<const PelmHitViewKind> hitChain) {
    // A new press starts over, without reporting the old drag as cancelled.
    resetDragState(false);
    // A press on such a control arms nothing, so dragging from that press leaves the panel still.
    if (isInteractiveControlThatTracksDrag(hitChain)) {
        return EventDisposition::handOn;
    }
    trackingPotentialDrag_ = true;
    dragStartScreenPoint_ = pointer();
    dragStartWindowOrigin_ = frame_.origin();
    return EventDisposition::handOn;  // the content still sees the press
}

PelmDraggableFloatingPanel::EventDisposition PelmDraggableFloatingPanel::mouseDragged() {
    if (!trackingPotentialDrag_) {
        return EventDisposition::handOn;
    }
    const PelmPoint now = pointer();
    const PelmPoint delta{now.x - dragStartScreenPoint_.x, now.y - dragStartScreenPoint_.y};
    if (didStartDragging_) {
        moveBy(delta);
        if (onDragMoved) {
            onDragMoved(frame_);
        }
        return EventDisposition::consumed;
    }
    // From a start of (0,0), a pointer at (2,3) is 3.6 away and stays with the content; at (3,3)
    // it is 4.24 away and the drag starts.
    if (std::hypot(delta.x, delta.y) < dragThreshold) {
        return EventDisposition::handOn;
    }
    didStartDragging_ = true;
    if (!pushedClosedHandCursor_) {
        if (pushClosedHandCursor) {
            pushClosedHandCursor();
        }
        pushedClosedHandCursor_ = true;
    }
    // The first move already applies the whole displacement, so the panel jumps the threshold
    // distance at once.
    moveBy(delta);
    if (onDragBegan) {
        onDragBegan(frame_);
    }
    if (onDragMoved) {
        onDragMoved(frame_);
    }
    return EventDisposition::consumed;
}

PelmDraggableFloatingPanel::EventDisposition PelmDraggableFloatingPanel::mouseUp() {
    if (!didStartDragging_) {
        trackingPotentialDrag_ = false;
        return EventDisposition::handOn;
    }
    // Read before the reset and handed to onDragEnded after the content gets its redirected
    // release.
    const PelmPoint origin = frame_.origin();
    resetDragState(false);
    if (sendMouseUpInstead) {
        sendMouseUpInstead(farAwayReleaseLocation);
    }
    if (onDragEnded) {
        onDragEnded(origin);
    }
    return EventDisposition::consumed;
}

void PelmDraggableFloatingPanel::cancelOperation() {
    resetDragState(true);
    if (onEscapePressed) {
        onEscapePressed();
    }
}

PelmPoint PelmDraggableFloatingPanel::pointer() const {
    // Without a provider every reading is (0,0), so the displacement stays zero and no drag ever
    // starts.
    return screenMouseLocationProvider ? screenMouseLocationProvider() : PelmPoint{};
}

void PelmDraggableFloatingPanel::moveBy(PelmPoint delta) {
    // Absolute from the start origin: origin (100,200) with displacement (10,-5) gives (110,195),
    // however many events arrived.
    frame_.x = dragStartWindowOrigin_.x + delta.x;
    frame_.y = dragStartWindowOrigin_.y + delta.y;
}

void PelmDraggableFloatingPanel::resetDragState(bool notifyCancelled) {
    // Read before clearing, so only a drag that had started reports a cancellation.
    const bool wasDragging = didStartDragging_;
    trackingPotentialDrag_ = false;
    didStartDragging_ = false;
    popPushedCursor();
    if (notifyCancelled && wasDragging && onDragCancelled) {
        onDragCancelled();
    }
}

void PelmDraggableFloatingPanel::popPushedCursor() {
    if (!pushedClosedHandCursor_) {
        return;
    }
    pushedClosedHandCursor_ = false;
    if (popCursor) {
        popCursor();
    }
}

}  // namespace pelm
