/*
 * Finds where a companion's bundle lives by checking three places in turn: the user's own
 * Applications folder, then the system-wide folder, then a registry lookup by bundle identifier.
 * The first place where something exists wins. The default constructor leaves the home folder
 * unset, so every call re-reads it. Its registry answers nothing, so only the two folders count.
 */
#include "dovrel/core/companions/MacOSAppInstallationChecker.h"

#include "pelmkit/core/files/PelmHomeFolder.h"

#include <system_error>
#include <utility>

namespace dovrel {

namespace {

// Uses the error_code overload, so a path that cannot be checked (for example, permission denied)
// counts as absent instead of throwing.
bool somethingExistsAt(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

}  // namespace

MacOSAppInstallationChecker::MacOSAppInstallationChecker()
    : applicationsFolder_("/Applications"),
      registry_([](const std::string&) { return std::optional<std::filesystem::path>(); }) {}

MacOSAppInstallationChecker::MacOSAppInstallationChecker(std::filesystem::path homeFolder,
                                                         std::filesystem::path applicationsFolder,
                                                         ApplicationRegistry registry)
    : homeFolder_(std::move(homeFolder)),
      applicationsFolder_(std::move(applicationsFolder)),
      registry_(std::move(registry)) {}

std::optional<std::filesystem::path> MacOSAppInstallationChecker::installedURL(
    const PelmSystemCompanion& companion) const {
    // With no home folder known, "/" is used. Example: for home "/Users/a" and "Vimbrel.app", the
    // first candidate is "/Users/a/Applications/Vimbrel.app".
    const std::filesystem::path home =
        homeFolder_ ? *homeFolder_ : pelm::currentUserHomeFolder().value_or("/");
    const std::filesystem::path inHome = home / "Applications" / companion.appFileName;
    if (somethingExistsAt(inHome)) {
        return inHome;
    }
    const std::filesystem::path inSystem = applicationsFolder_ / companion.appFileName;
    if (somethingExistsAt(inSystem)) {
        return inSystem;
    }
    // The registry remembers bundles that have since been deleted.
    if (registry_) {
        // A registered path counts only if something still exists there now.
        if (std::optional<std::filesystem::path> registered = registry_(companion.bundleIdentifier);
            registered && somethingExistsAt(*registered)) {
            return registered;
        }
    }
    return std::nullopt;
}

}  // namespace dovrel
