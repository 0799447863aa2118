#pragma once

#include <functional>

namespace pelm {

// Where the kit hands work that must run on the caller's main thread: handlers of distributed
// notifications arrive on the notification center's own thread and are passed through here.
// The windowed application queues them onto its GUI thread; the command-line tool and the tests
// run them from their own loops. dispatch() may be called from any thread and must not run the
// work inline on the calling thread unless that thread is the main thread.
class PelmMainThreadDispatcher {
  public:
    virtual ~PelmMainThreadDispatcher() = default;
    virtual void dispatch(std::function<void()> work) = 0;
};

}  // namespace pelm
