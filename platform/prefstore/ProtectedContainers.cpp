/*
 * Decides whether a domain lives in a sandbox container that needs Full Disk Access, whether that
 * access is granted, and where macOS would keep such a domain. Membership is an exact match
 * against a fixed list, and access is checked through the environment first, then a marker file.
 */
#include "platform/prefstore/ProtectedContainers.h"

#include "pelmkit/core/files/PelmHomeFolder.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace platform {

const std::array<std::string_view, 8>& protectedContainerDomains() {
    static constexpr std::array<std::string_view, 8> kDomains = {
        "com.apple.mail",
        "com.apple.Safari",
        "com.apple.TextEdit",
        "com.apple.QuickTimePlayerX",
        "com.apple.archiveutility",
        "com.apple.helpviewer",
        "com.apple.systempreferences",
        "com.apple.Music",
    };
    return kDomains;
}

bool isProtectedContainerDomain(std::string_view domain) {
    const auto& domains = protectedContainerDomains();
    return std::find(domains.begin(), domains.end(), domain) != domains.end();
}

bool hasFullDiskAccess(const std::filesystem::path& preferenceRoot) {
    if (const char* grant = std::getenv("DOVREL_FULL_DISK_ACCESS");
        grant != nullptr && std::string_view(grant) == "1") {
        return true;
    }
    std::error_code error;
    // With an error_code, a root that cannot be examined makes exists return false, so access is
    // refused rather than thrown.
    return std::filesystem::exists(preferenceRoot / kFullDiskAccessMarkerName, error);
}

std::string containerPreferencesPath(const std::string& domain) {
    // Without a home folder the path begins with a literal "~", e.g.
    // "~/Library/Containers/d/Data/Library/Preferences/d" for domain d.
    const std::string base = pelm::currentUserHomeFolder().value_or("~").string();
    return base + "/Library/Containers/" + domain + "/Data/Library/Preferences/" + domain;
}

}  // namespace platform
