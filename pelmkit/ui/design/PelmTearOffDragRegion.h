#pragma once

#include "pelmkit/ui/design/PelmRect.h"

#include <functional>
#include <optional>

namespace pelm {

// An area from which the user tears something off by dragging it out of its window. Once the
// pointer is 8 points from the press, it reports each crossing of the host window's frame
// grown by 4 points (out: true, back: false) and, on a release outside, where the drop was.
// Screen coordinates, y down; the view feeds it the pointer's screen location with each event.
class PelmTearOffDragRegion {
  public:
    static constexpr double tearOffThreshold = 8;
    static constexpr double hostFrameMargin = 4;

    std::function<void(bool isOutside)> onTearOffStateChanged;
    std::function<void(PelmPoint)> onTearOffDropped;
    // Haptic ticks where the platform has them (a no-op on Linux desktops) and the cursor stack.
    std::function<void()> playAlignmentTick;
    std::function<void()> playLevelChangeTick;
    std::function<void()> pushClosedHandCursor;
    std::function<void()> popCursor;

    void mouseDown(PelmPoint pointer);
    // `hostWindowFrame` is absent while the view is in no window: drags are then ignored.
    void mouseDragged(PelmPoint pointer, const std::optional<PelmRect>& hostWindowFrame);
    void mouseUp(PelmPoint pointer);

    bool isTracking() const { return isTracking_; }
    bool isOutsideHost() const { return isOutsideHost_; }

  private:
    void cleanup();

    bool isTracking_ = false;
    bool isOutsideHost_ = false;
    bool pushedCursor_ = false;
    PelmPoint startScreenPoint_;
};

}  // namespace pelm
