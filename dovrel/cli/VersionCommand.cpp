/*
 * Prints one version line for the tool. The version is read from the application bundle that
 * contains the resolved executable when there is one, else from the main bundle.
 */
#include "dovrel/cli/VersionCommand.h"

#include "pelmkit/core/version/PelmAppVersion.h"
#include "pelmkit/core/version/PelmBundle.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace dovrel::cli {
namespace {

// "v<short version> (<build>)" of the application bundle the tool lives in, else of the tool's
// own bundle, with the fallbacks "1.0.0" and "100".
std::string resolvedBundleVersion(const char* programPath) {
    const auto versionOf = [](const pelm::PelmBundle& bundle) {
        return pelm::PelmAppVersion::current(bundle, "1.0.0", "100").detailedDisplay();
    };
    if (programPath != nullptr && *programPath != '\0') {
        std::error_code error;
        // canonical follows symlinks, so a link to the tool placed elsewhere still finds its
        // bundle; any error skips to the main bundle.
        const std::filesystem::path resolved = std::filesystem::canonical(programPath, error);
        if (!error) {
            const pelm::PelmBundle bundle = pelm::PelmBundle::forExecutable(resolved);
            // A bundle path that is missing, or is not a directory, also falls back to the main
            // bundle.
            if (bundle.bundlePath() && std::filesystem::is_directory(*bundle.bundlePath(), error)) {
                return versionOf(bundle);
            }
        }
    }
    return versionOf(pelm::PelmBundle::main());
}

}  // namespace

void VersionCommand::execute(Invocation& invocation) const {
    invocation.printLine("dovrel " + resolvedBundleVersion(invocation.programPath().c_str()) +
                         " (Fennimor Headless macOS Tweaks CLI)");
}

}  // namespace dovrel::cli
