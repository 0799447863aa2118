#pragma once

#include "pelmkit/core/log/PelmAppLogger.h"
#include "pelmkit/core/permissions/PelmCodeSignatureStatus.h"
#include "pelmkit/core/permissions/PelmProtectedFolderCategory.h"
#include "pelmkit/core/permissions/PelmSystemPermissionKind.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pelm {

// Probes, classifiers and the pane opener for the privacy permissions of macOS. Stateless; safe
// from any thread. Every path is normalised first: tilde expanded, made absolute, standardised,
// one trailing slash dropped.
//
// On this system nothing guards Accessibility or screen capture, so both probes answer yes;
// there are no System Settings panes, so opening one only logs the request.
namespace PelmPermissionCenter {

bool isAccessibilityGranted(bool prompt);
bool isScreenRecordingGranted();

// Whether any of the files and folders only Full Disk Access opens can be opened: the system's
// privacy database (when asked for), the home folder's Safari bookmarks and Messages database,
// then its Mail folder and trash. `systemRoot` is where the absolute system path is looked up
// ("/" but in tests). Nothing is read or cached.
bool isFullDiskAccessGranted(std::string_view homeDirectory, bool includeSystemTCCProbe,
                             const std::filesystem::path& systemRoot = "/");

// A program on this system carries no code signature: `unsignedCode` for a file that exists,
// `unknown` for one that cannot be examined.
PelmCodeSignatureStatus codeSignatureStatus(const std::filesystem::path& location);
PelmCodeSignatureStatus classifyCodeRequirement(std::string_view requirement);

std::optional<PelmProtectedFolderCategory> classifyProtectedFolder(std::string_view path,
                                                                   std::string_view homeDirectory);

// Whether a scanner should stay out of `path` so that macOS does not prompt the user. A folder
// the user chose as the root, and every folder on the way to it, is always entered.
bool shouldSkipSubdirectoryToAvoidTCCPrompts(std::string_view path,
                                             std::string_view explicitRootPath,
                                             bool hasFullDiskAccess,
                                             std::string_view homeDirectory);

// Logs the pane that was asked for; an empty logger means the running application's log.
void openSystemSettings(PelmSystemPermissionKind kind,
                        const std::shared_ptr<PelmAppLogger>& logger = nullptr);

}  // namespace PelmPermissionCenter

}  // namespace pelm
