#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace pelm {

// A privacy permission an application of the suite may need. The raw value is the identifier.
enum class PelmSystemPermissionKind {
    accessibility,
    screenRecording,
    systemAudio,
    fullDiskAccess,
    filesAndFolders,
    automation,
    camera,
    microphone,
    localNetwork,
};

std::string_view toRawValue(PelmSystemPermissionKind kind);
// Exactly one of the raw values; nothing else.
std::optional<PelmSystemPermissionKind> systemPermissionKindFromRawValue(std::string_view text);
const std::array<PelmSystemPermissionKind, 9>& allSystemPermissionKinds();

// The address of the System Settings pane in which the user grants the permission.
std::optional<std::string> settingsURL(PelmSystemPermissionKind kind);

}  // namespace pelm
