#pragma once

#include "dovrel/core/companions/PelmSystemCompanion.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace dovrel {

// Finds a companion's bundle in the user's own Applications folder, then in the system's, then
// wherever the system's application registry knows its bundle identifier to be; a location
// counts only while something still exists there.
class MacOSAppInstallationChecker final : public PelmAppInstallationChecking {
  public:
    // Where the registry says the application with a bundle identifier is, if anywhere.
    using ApplicationRegistry =
        std::function<std::optional<std::filesystem::path>(const std::string& bundleIdentifier)>;

    // The user's home folder (read on every call), "/Applications" and the system's registry.
    // Linux has no registry of application bundles, so there only the two folders count.
    MacOSAppInstallationChecker();
    // For tests and other platforms: the folders and the registry to search.
    MacOSAppInstallationChecker(std::filesystem::path homeFolder,
                                std::filesystem::path applicationsFolder,
                                ApplicationRegistry registry);

    std::optional<std::filesystem::path> installedURL(
        const PelmSystemCompanion& companion) const override;

  private:
    std::optional<std::filesystem::path> homeFolder_;  // absent: the current user's
    std::filesystem::path applicationsFolder_;
    ApplicationRegistry registry_;
};

}  // namespace dovrel
