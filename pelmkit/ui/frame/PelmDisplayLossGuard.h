#pragma once

#include <QtGlobal>

#include <functional>

namespace pelm {

// Qt ends the process with exit(1) when its connection to the X server breaks (the server
// stopped, the session went away): exit() destroys static objects while the application's
// threads are still at work, and anything of the application those threads or a late teardown
// reach is then already gone. This guard gives the application a last word before any of that:
// it hears Qt's messages (the X11 plugin reports the broken connection just before it calls
// exit) and, for an exit() that says nothing first, exit() itself; it then runs `lastWords` and
// ends the process at once with status 1, without running destructors.
//
// One guard at a time, made after the application object on the GUI thread and ended before it;
// a guard that ends (the application returned from its loop as usual) does nothing any more.
class PelmDisplayLossGuard {
  public:
    explicit PelmDisplayLossGuard(std::function<void()> lastWords);
    ~PelmDisplayLossGuard();

    PelmDisplayLossGuard(const PelmDisplayLossGuard&) = delete;
    PelmDisplayLossGuard& operator=(const PelmDisplayLossGuard&) = delete;

    // Whether the application's X connection is broken; false on other platforms.
    static bool displayLost();

  private:
    QtMessageHandler previousHandler_ = nullptr;
};

}  // namespace pelm
