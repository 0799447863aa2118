#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// macOS keeps the preferences of these applications inside their sandbox containers, which a
// process without Full Disk Access can neither read nor write. The `defaults` stand-in refuses
// them the same way unless it has been granted that access.
const std::array<std::string_view, 8>& protectedContainerDomains();

// Exact, case-sensitive: "com.apple.safari" is not Safari's container.
bool isProtectedContainerDomain(std::string_view domain);

// Name of the file in the preference root whose presence grants Full Disk Access.
inline constexpr std::string_view kFullDiskAccessMarkerName = ".full-disk-access";

// Full Disk Access of the stand-in: DOVREL_FULL_DISK_ACCESS=1, or the marker file in the root.
bool hasFullDiskAccess(const std::filesystem::path& preferenceRoot);

// Where macOS keeps the domain of a sandboxed application, as its refusals name it:
// "$HOME/Library/Containers/<domain>/Data/Library/Preferences/<domain>".
std::string containerPreferencesPath(const std::string& domain);

}  // namespace platform
