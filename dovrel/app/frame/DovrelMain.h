#pragma once

#include "pelmkit/ui/frame/PelmCustomMenu.h"
#include "pelmkit/ui/frame/PelmMainMenuArguments.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dovrel {

class DovrelAppDelegate;

// The windowed application's entry: one running instance per user, the delegate, the custom
// "Dovrel" menu of Studio pages, profiles, reload, audit and restarts, and the kit's launcher.
class DovrelMain {
  public:
    DovrelMain() = delete;

    // What a start asks for, from its arguments.
    struct LaunchRequest {
        bool printVersion = false;
        bool toggle = false;
        // Started by the running instance to replace it: wait for it to end, never hand over.
        bool relaunch = false;
        std::vector<std::string> urls;
        // One line each for the running instance: "open <url>" per address, "toggle", or
        // "reopen" when the start asked for nothing else.
        std::vector<std::string> instanceRequests() const;
    };
    static LaunchRequest parseArguments(const std::vector<std::string>& arguments);

    // "Dovrel v<short> (<build>)".
    static std::string versionLine();

    // The custom menu; its closures hold the delegate strongly.
    static pelm::PelmCustomMenu customMenu(const std::shared_ptr<DovrelAppDelegate>& delegate);
    // Everything the launcher is given besides the delegate.
    static pelm::PelmMainMenuArguments menuArguments(
        const std::shared_ptr<DovrelAppDelegate>& delegate);

    // What a host adds to a start (a test's own program): called with the delegate once it
    // exists, just before the event loop runs.
    using LaunchHook = std::function<void(DovrelAppDelegate&)>;

    // The process entry: returns the exit status. SIGTERM, SIGINT and SIGHUP quit as the Quit
    // entry does (a second one ends the process at once, and so does the first a few seconds
    // later when the window no longer answers); a lost display ends it with status 1. Either
    // way a running batch first stops between two changes. An exception that nothing else
    // caught ends it with an "Error: " line on standard error and status 1.
    static int main(int argc, char** argv, const LaunchHook& whenLaunching = {});

  private:
    static int run(int argc, char** argv, const LaunchHook& whenLaunching);
};

}  // namespace dovrel
