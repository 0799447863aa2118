#pragma once

#include <filesystem>
#include <string>

namespace dovrel {

// What the Studio asks of the desktop: opening addresses, folders and applications, a terminal,
// and a second instance of itself. Every launch waits until the program has started (or could
// not) and throws std::runtime_error with the reason when it failed, so that the caller reports
// success only for a launch that happened. Launches run off the GUI thread; quit() runs on it.
class StudioWorkspace {
  public:
    virtual ~StudioWorkspace() = default;

    virtual void openURL(const std::string& url) = 0;
    // Shows an existing folder in the file manager.
    virtual void openFolder(const std::filesystem::path& folder) = 0;
    virtual void openApplication(const std::filesystem::path& application) = 0;
    virtual void openTerminal() = 0;
    // A new instance of this program, which then takes over from the running one.
    virtual void startNewInstance() = 0;
    // Ends the running instance through its normal termination path.
    virtual void quit() = 0;
};

}  // namespace dovrel
