#include "pelmkit/core/permissions/PelmSystemPermissionKind.h"

#include <cstddef>

namespace pelm {
namespace {

struct KindRow {
    std::string_view rawValue;
    std::string_view paneAnchor;
};

// Indexed by the enumeration's order.
constexpr std::array<KindRow, 9> kKindRows{{
    {"accessibility", "Privacy_Accessibility"},
    {"screenRecording", "Privacy_ScreenCapture"},
    {"systemAudio", "Privacy_AudioCapture"},
    {"fullDiskAccess", "Privacy_AllFiles"},
    {"filesAndFolders", "Privacy_FilesAndFolders"},
    {"automation", "Privacy_Automation"},
    {"camera", "Privacy_Camera"},
    {"microphone", "Privacy_Microphone"},
    {"localNetwork", "Privacy_LocalNetwork"},
}};

const KindRow& row(PelmSystemPermissionKind kind) {
    return kKindRows[static_cast<std::size_t>(kind)];
}

}  // namespace

std::string_view toRawValue(PelmSystemPermissionKind kind) {
    return row(kind).rawValue;
}

std::optional<PelmSystemPermissionKind> systemPermissionKindFromRawValue(std::string_view text) {
    for (const PelmSystemPermissionKind kind : allSystemPermissionKinds()) {
        if (row(kind).rawValue == text) {
            return kind;
        }
    }
    return std::nullopt;
}

const std::array<PelmSystemPermissionKind, 9>& allSystemPermissionKinds() {
    using enum PelmSystemPermissionKind;
    static constexpr std::array<PelmSystemPermissionKind, 9> kinds{
        accessibility, screenRecording, systemAudio, fullDiskAccess, filesAndFolders,
        automation,    camera,          microphone,  localNetwork};
    return kinds;
}

std::optional<std::string> settingsURL(PelmSystemPermissionKind kind) {
    return "x-apple.systempreferences:com.apple.preference.security?" +
           std::string(row(kind).paneAnchor);
}

}  // namespace pelm
