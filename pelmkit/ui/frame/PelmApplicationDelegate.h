#pragma once

#include <string>
#include <vector>

namespace pelm {

// What the kit's launcher tells an application about its life, on the GUI thread: launching has
// finished (inside the event loop, with the main menu in place), addresses to open, a reopen
// request (the application was started again), and the end.
class PelmApplicationDelegate {
  public:
    virtual ~PelmApplicationDelegate() = default;
    virtual void applicationDidFinishLaunching() = 0;
    virtual void openURLs(const std::vector<std::string>& /*urls*/) {}
    // Answers whether the kit should do its own reopen handling (it has none yet).
    virtual bool applicationShouldHandleReopen(bool /*hasVisibleWindows*/) { return true; }
    virtual bool applicationShouldTerminateAfterLastWindowClosed() { return true; }
    virtual void applicationWillTerminate() {}
};

}  // namespace pelm
