#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace dovrel {

// An application bundle found on disk by the installed-application scan.
struct InstalledMacApp {
    std::string bundleIdentifier;  // a checked bundle identifier; also the defaults domain
    std::string displayName;
    std::filesystem::path appURL;  // the ".app" folder

    const std::string& id() const { return bundleIdentifier; }
    // The application keeps its preferences in a protected container that only a process with
    // Full Disk Access can reach.
    bool requiresFullDiskAccess() const;

    friend bool operator==(const InstalledMacApp&, const InstalledMacApp&) = default;
};

}  // namespace dovrel

template <>
struct std::hash<dovrel::InstalledMacApp> {
    std::size_t operator()(const dovrel::InstalledMacApp& app) const noexcept;
};
