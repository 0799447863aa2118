#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace dovrel {

// A one-shot timer of the GUI thread: the seam through which the Studio waits (the toast's
// dismissal), so that tests drive time by hand instead of sleeping.
class StudioTimer {
  public:
    virtual ~StudioTimer() = default;

    // Calls `timeout` once on the GUI thread after `delay`. Starting again replaces the pending
    // call: an earlier start never fires afterwards.
    virtual void start(std::chrono::milliseconds delay, std::function<void()> timeout) = 0;
    // The pending call, if any, never comes.
    virtual void stop() = 0;
};

using StudioTimerFactory = std::function<std::unique_ptr<StudioTimer>()>;

}  // namespace dovrel
