/*
 * Judges paths against the folders macOS guards with privacy prompts, checks for Full Disk Access
 * by trying to open guarded files, and sorts code-requirement text into signature cases. Each path
 * is put through normalizedFilePath before isWithin compares it. Comparison is by bytes, so case
 * counts except where a lower-cased copy is matched. Protected-folder sorting and the scan-skip
 * decision both use the same list of Library subfolders.
 */
#include "pelmkit/core/permissions/PelmPermissionCenter.h"

#include "pelmkit/core/files/PelmPathNormalization.h"
#include "pelmkit/core/text/PelmUnicode.h"
#include "pelmkit/core/version/PelmBundle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <vector>

namespace pelm {
namespace {

// Folders inside the user's Library whose opening makes macOS ask for permission, relative to
// that Library folder.
const std::vector<std::string>& tccTrapLibrarySubpaths() {
    // Built once on first use. Each entry is joined as home + "/Library/" + entry and matched with
    // its exact case.
    static const std::vector<std::string> subpaths{
        "Accounts",
        "Application Support/AddressBook",
        "Application Support/CallHistoryDB",
        "Application Support/MobileSync",
        "Application Support/com.apple.TCC",
        "Biome",
        "Calendars",
        "CloudStorage",
        "Contacts",
        "Containers",
        "Cookies",
        "Group Containers",
        "HomeKit",
        "Mail",
        "Messages",
        "Mobile Documents",
        "PersonalizationPortrait",
        "Reminders",
        "Safari",
        "Suggestions",
    };
    return subpaths;
}

// X is within Y when it is Y or lies below it. Every absolute path lies below "/", so a scan of
// the whole disk still protects the home folder's private folders.
bool isWithin(std::string_view path, std::string_view folder) {
    if (path == folder) {
        return true;
    }
    if (folder == "/") {
        return path.starts_with('/');
    }
    // The byte after the prefix must be "/": for folder "/Users/a/Library",
    // "/Users/a/Library/Mail" matches, but "/Users/a/LibraryX" fails at that byte.
    return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

bool endsWithAny(std::string_view text, std::initializer_list<std::string_view> suffixes) {
    for (const std::string_view suffix : suffixes) {
        if (text.ends_with(suffix)) {
            return true;
        }
    }
    return false;
}

bool containsAny(std::string_view text, std::initializer_list<std::string_view> parts) {
    for (const std::string_view part : parts) {
        if (text.find(part) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// Non-blocking, so that a FIFO planted under a probed name cannot hang the probe.
bool canOpen(const std::filesystem::path& path, bool asDirectory) {
    // O_DIRECTORY makes the open fail when the path is no directory, and O_CLOEXEC keeps the probe
    // descriptor out of child processes.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (asDirectory ? O_DIRECTORY : 0);
    const int descriptor = ::open(path.c_str(), flags);
    // Any failure, whether missing file, denial or wrong type, counts as unreadable.
    if (descriptor < 0) {
        return false;
    }
    ::close(descriptor);
    return true;
}

std::filesystem::path underSystemRoot(const std::filesystem::path& systemRoot,
                                      std::string_view absolutePath) {
    // relative_path drops the leading "/" so that operator/ appends rather than replaces. For
    // example, root "/tmp/r" and "/Library/x" give "/tmp/r/Library/x".
    return systemRoot / std::filesystem::path(absolutePath).relative_path();
}

}  // namespace

namespace PelmPermissionCenter {

bool isAccessibilityGranted(bool /*prompt*/) {
    return true;
}

bool isScreenRecordingGranted() {
    return true;
}

bool isFullDiskAccessGranted(std::string_view homeDirectory, bool includeSystemTCCProbe,
                             const std::filesystem::path& systemRoot) {
    const std::string home = normalizedFilePath(homeDirectory);
    std::vector<std::filesystem::path> files;
    // The system database is tried first, and only when asked for.
    if (includeSystemTCCProbe) {
        files.push_back(
            underSystemRoot(systemRoot, "/Library/Application Support/com.apple.TCC/TCC.db"));
    }
    files.emplace_back(home + "/Library/Safari/Bookmarks.plist");
    files.emplace_back(home + "/Library/Messages/chat.db");
    // One readable file is enough, so the loop stops at the first that opens.
    for (const std::filesystem::path& file : files) {
        if (canOpen(file, false)) {
            return true;
        }
    }
    // The two folders are tried only after every file fails, and each must open as a directory.
    return canOpen(home + "/Library/Mail", true) || canOpen(home + "/.Trash", true);
}

PelmCodeSignatureStatus codeSignatureStatus(const std::filesystem::path& location) {
    struct stat status {};
    if (::stat(location.c_str(), &status) != 0) {
        return PelmCodeSignatureStatus::unknown();
    }
    return PelmCodeSignatureStatus::unsignedCode();
}

PelmCodeSignatureStatus classifyCodeRequirement(std::string_view requirement) {
    // An empty or blank requirement gives unknown. The stored text keeps its case but loses
    // surrounding blanks.
    std::string trimmed = unicode::trimmed(requirement);
    if (trimmed.empty()) {
        return PelmCodeSignatureStatus::unknown();
    }
    const std::string lowered = unicode::lowercased(trimmed);
    // Matching is on a lower-cased copy, so "Anchor Apple" counts. The certificate test runs
    // first, so a requirement naming both a certificate and a cdhash is stableCertificate.
    if (containsAny(lowered, {"certificate root", "certificate leaf", "anchor apple"})) {
        return PelmCodeSignatureStatus::stableCertificate(std::move(trimmed));
    }
    if (lowered.find("cdhash") != std::string::npos) {
        return PelmCodeSignatureStatus::adHocCDHash(std::move(trimmed));
    }
    return PelmCodeSignatureStatus::unknown();
}

std::optional<PelmProtectedFolderCategory> classifyProtectedFolder(std::string_view path,
                                                                   std::string_view homeDirectory) {
    const std::string normalized = normalizedFilePath(path);
    const std::string home = normalizedFilePath(homeDirectory);
    const std::string lowered = unicode::lowercased(normalized);
    // Libraries are tested before the home folders. For example,
    // "/Users/a/Desktop/P.photoslibrary/db" is photosLibrary, not desktop.
    if (lowered.ends_with(".photoslibrary") || containsAny(lowered, {".photoslibrary/"})) {
        return PelmProtectedFolderCategory::photosLibrary;
    }
    if (endsWithAny(lowered, {".musiclibrary", ".tvlibrary"}) ||
        containsAny(lowered, {".musiclibrary/", ".tvlibrary/"})) {
        return PelmProtectedFolderCategory::mediaLibrary;
    }
    using enum PelmProtectedFolderCategory;
    for (const auto& [folder, category] :
         std::array<std::pair<std::string_view, PelmProtectedFolderCategory>, 3>{
             {{"/Desktop", desktop}, {"/Documents", documents}, {"/Downloads", downloads}}}) {
        // Compared in the path's own case, unlike the library suffixes above.
        if (isWithin(normalized, home + std::string(folder))) {
            return category;
        }
    }
    // The subfolder loop runs only for paths under the home Library.
    if (isWithin(normalized, home + "/Library")) {
        for (const std::string& subpath : tccTrapLibrarySubpaths()) {
            if (isWithin(normalized, home + "/Library/" + subpath)) {
                return libraryAppData;
            }
        }
    }
    return std::nullopt;
}

bool shouldSkipSubdirectoryToAvoidTCCPrompts(std::string_view path,
                                             std::string_view explicitRootPath,
                                             bool hasFullDiskAccess,
                                             std::string_view homeDirectory) {
    // With full disk access no folder triggers a prompt, so nothing is skipped.
    if (hasFullDiskAccess) {
        return false;
    }
    const std::string folder = normalizedFilePath(path);
    const std::string root = normalizedFilePath(explicitRootPath);
    const std::string home = normalizedFilePath(homeDirectory);
    // The chosen root and every folder above it are never skipped. For example, root
    // "/Users/a/Documents/x" keeps "/Users/a/Documents".
    if (folder == root || isWithin(root, folder)) {
        return false;
    }
    // Media libraries are skipped wherever they lie.
    if (endsWithAny(unicode::lowercased(folder),
                    {".photoslibrary", ".musiclibrary", ".tvlibrary"})) {
        return true;
    }
    const std::string library = home + "/Library";
    // For example, root "/Users/a" skips "/Users/a/Library" as a whole.
    if (!isWithin(root, library) && folder == library) {
        return true;
    }
    // These folders are skipped only when the scan started at home or above it, for example at
    // "/".
    if (isWithin(home, root)) {
        for (const std::string_view privateFolder :
             {"/Desktop", "/Documents", "/Downloads", "/.Trash"}) {
            if (folder == home + std::string(privateFolder)) {
                return true;
            }
        }
    }
    // Outside the Library no further folder is skipped.
    if (!isWithin(folder, library)) {
        return false;
    }
    for (const std::string& subpath : tccTrapLibrarySubpaths()) {
        const std::string trap = library + "/" + subpath;
        // A guarded subfolder is skipped unless the scan root lies inside it.
        if (folder == trap && !isWithin(root, trap)) {
            return true;
        }
    }
    return false;
}

void openSystemSettings(PelmSystemPermissionKind kind,
                        const std::shared_ptr<PelmAppLogger>& logger) {
    const std::optional<std::string> pane = settingsURL(kind);
    // Nothing is opened or logged when settingsURL gives no pane for this kind.
    if (!pane) {
        return;
    }
    // Without a logger from the caller, the shared logger for the bundle's resolved app name
    // receives the message.
    const std::shared_ptr<PelmAppLogger> target =
        logger ? logger : PelmAppLogger::shared(PelmBundle::main().resolvedAppName("Fennimor"));
    target->info("System Settings pane requested, but this system has none to open: " + *pane,
                 "permissions");
}

}  // namespace PelmPermissionCenter

}  // namespace pelm
