#pragma once

#include "dovrel/app/viewmodels/StudioWorkspace.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace dovrel {

// The desktop of this machine: addresses, folders and applications through the platform's
// opener (xdg-open here, open(1) on macOS) with the target as its one argument and no shell; a
// terminal and a new instance of this program as detached processes.
class ProcessStudioWorkspace : public StudioWorkspace {
  public:
    // What a new instance is told, so that it waits for this one to let go of the single-instance
    // lock instead of handing "reopen" to the instance that is about to quit.
    static constexpr const char* kRelaunchArgument = "--relaunch";

    // `program` is what `startNewInstance` starts; empty: the running program's own file, as
    // the application object names it when the workspace is made (on the GUI thread).
    explicit ProcessStudioWorkspace(std::filesystem::path program = {});

    // How long an opener may take before the launch counts as failed.
    static constexpr std::chrono::seconds kOpenerTimeout{15};

    // The file `startNewInstance` starts.
    std::filesystem::path program() const;

    void openURL(const std::string& url) override;
    void openFolder(const std::filesystem::path& folder) override;
    void openApplication(const std::filesystem::path& application) override;
    void openTerminal() override;
    void startNewInstance() override;
    void quit() override;

  private:
    static void runOpener(const std::string& target);
    static void startDetached(const std::string& program,
                              const std::vector<std::string>& arguments = {});

    std::filesystem::path program_;
};

}  // namespace dovrel
