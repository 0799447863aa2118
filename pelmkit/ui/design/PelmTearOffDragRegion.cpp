#include "pelmkit/ui/design/PelmTearOffDragRegion.h"

#include <cmath>

namespace pelm {
namespace {

void callIfSet(const std::function<void()>& action) {
    if (action) {
        action();
    }
}

}  // namespace

void PelmTearOffDragRegion::mouseDown(PelmPoint pointer) {
    isTracking_ = true;
    isOutsideHost_ = false;
    startScreenPoint_ = pointer;
}

void PelmTearOffDragRegion::mouseDragged(PelmPoint pointer,
                                         const std::optional<PelmRect>& hostWindowFrame) {
    if (!isTracking_ || !hostWindowFrame) {
        return;
    }
    if (std::hypot(pointer.x - startScreenPoint_.x, pointer.y - startScreenPoint_.y) <
        tearOffThreshold) {
        return;
    }
    if (!pushedCursor_) {
        callIfSet(pushClosedHandCursor);
        pushedCursor_ = true;
    }
    const bool outside = !hostWindowFrame->grownBy(hostFrameMargin).contains(pointer);
    if (outside == isOutsideHost_) {
        return;
    }
    isOutsideHost_ = outside;
    if (outside) {
        callIfSet(playAlignmentTick);
    }
    if (onTearOffStateChanged) {
        onTearOffStateChanged(outside);
    }
}

void PelmTearOffDragRegion::mouseUp(PelmPoint pointer) {
    if (!isTracking_) {
        return;
    }
    const bool wasOutside = isOutsideHost_;
    cleanup();
    if (wasOutside) {
        callIfSet(playLevelChangeTick);
        if (onTearOffDropped) {
            onTearOffDropped(pointer);
        }
    }
}

void PelmTearOffDragRegion::cleanup() {
    isTracking_ = false;
    if (isOutsideHost_) {
        isOutsideHost_ = false;
        if (onTearOffStateChanged) {
            onTearOffStateChanged(false);
        }
    }
    if (pushedCursor_) {
        pushedCursor_ = false;
        callIfSet(popCursor);
    }
}

}  // namespace pelm
