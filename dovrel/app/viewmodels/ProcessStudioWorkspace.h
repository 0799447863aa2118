#pragma once

#include "dovrel/app/viewmodels/StudioWorkspace.h"

#include <chrono>
#include <filesystem>
#include <string>

namespace dovrel {

// The desktop of this machine: addresses, folders and applications through the platform's
// opener (xdg-open here, open(1) on macOS) with the target as its one argument and no shell; a
// terminal and a new instance of this program as detached processes.
class ProcessStudioWorkspace : public StudioWorkspace {
  public:
    // How long an opener may take before the launch counts as failed.
    static constexpr std::chrono::seconds kOpenerTimeout{15};

    void openURL(const std::string& url) override;
    void openFolder(const std::filesystem::path& folder) override;
    void openApplication(const std::filesystem::path& application) override;
    void openTerminal() override;
    void startNewInstance() override;
    void quit() override;

  private:
    static void runOpener(const std::string& target);
    static void startDetached(const std::string& program);
};

}  // namespace dovrel
