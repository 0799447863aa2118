#include "pelmkit/core/permissions/PelmSystemPermissionKind.h"

#include "pelmkit/core/text/PelmRawValueTable.h"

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
    return rowOf(kKindRows, kind);
}

}  // namespace

std::string_view toRawValue(PelmSystemPermissionKind kind) {
    return row(kind).rawValue;
}

std::optional<PelmSystemPermissionKind> systemPermissionKindFromRawValue(std::string_view text) {
    return caseForRaw<PelmSystemPermissionKind>(kKindRows, text, &KindRow::rawValue);
}

const std::array<PelmSystemPermissionKind, 9>& allSystemPermissionKinds() {
    static constexpr auto kinds = allCasesOf<PelmSystemPermissionKind, 9>();
    return kinds;
}

std::optional<std::string> settingsURL(PelmSystemPermissionKind kind) {
    return "x-apple.systempreferences:com.apple.preference.security?" +
           std::string(row(kind).paneAnchor);
}

}  // namespace pelm
