#include "dovrel/core/companions/MacOSAppInstallationChecker.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

namespace dovrel {

namespace {

std::filesystem::path currentHomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return "/";
}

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
    const std::filesystem::path home = homeFolder_ ? *homeFolder_ : currentHomeFolder();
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
        if (std::optional<std::filesystem::path> registered = registry_(companion.bundleIdentifier);
            registered && somethingExistsAt(*registered)) {
            return registered;
        }
    }
    return std::nullopt;
}

}  // namespace dovrel
