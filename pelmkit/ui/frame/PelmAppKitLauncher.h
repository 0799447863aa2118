#pragma once

#include "pelmkit/ui/frame/PelmApplicationDelegate.h"
#include "pelmkit/ui/frame/PelmMainMenuArguments.h"

#include <memory>

namespace pelm {

class PelmAppMenuController;

// Starts an application with its delegate and the kit's main menu and runs its event loop. The
// program makes its QApplication first (a second instance must be able to hand its arguments on
// before any window exists), then calls run() once.
class PelmAppKitLauncher {
  public:
    PelmAppKitLauncher() = delete;

    // Keeps the delegate, builds the main menu, runs the event loop; the delegate's
    // did-finish-launching runs as the loop's first job and its will-terminate when the
    // application is about to quit. Returns the loop's exit code once it has stopped and
    // release() has run, so that everything the delegate and the menu own is gone before the
    // QApplication is.
    static int run(std::shared_ptr<PelmApplicationDelegate> delegate,
                   PelmMainMenuArguments menuArguments);

    // The first steps of run() without the loop, for a host that runs its own (the tests).
    static void install(std::shared_ptr<PelmApplicationDelegate> delegate,
                        PelmMainMenuArguments menuArguments);
    // Tells the delegate that the application ends, unless it was told already; drops the
    // menu's functions (which may hold the delegate too), then the delegate, then the menu
    // controller. Unless someone else still holds it, the delegate ends here, before the menu.
    static void release();

    // While the application runs: the controller of its main menu, and its delegate.
    static PelmAppMenuController* menuController();
    static PelmApplicationDelegate* delegate();
};

}  // namespace pelm
