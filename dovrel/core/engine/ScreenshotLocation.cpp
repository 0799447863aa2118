#include "dovrel/core/engine/ScreenshotLocation.h"

#include "pelmkit/core/files/PelmHomeFolder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace dovrel::ScreenshotLocation {

namespace {

// Only our own home: "~name" would let a value reach into another user's folders.
std::optional<std::string> expandingOwnHome(std::string_view folder) {
    if (folder != "~" && !folder.starts_with("~/")) {
        return std::string(folder);
    }
    const std::optional<std::filesystem::path> home = pelm::currentUserHomeFolder();
    if (!home) {
        return std::nullopt;
    }
    return home->string() + std::string(folder.substr(1));
}

bool climbsUp(const std::filesystem::path& path) {
    return std::any_of(path.begin(), path.end(),
                       [](const std::filesystem::path& component) { return component == ".."; });
}

}  // namespace

bool isScreenshotFolderSetting(const std::string& settingDomain, const std::string& settingKey,
                               bool useCurrentHost) {
    return !useCurrentHost && settingDomain == domain && settingKey == key;
}

std::optional<std::string> acceptedScreenshotFolder(std::string_view folder) {
    std::optional<std::string> expanded = expandingOwnHome(folder);
    if (!expanded) {
        return std::nullopt;
    }
    const std::filesystem::path path(*expanded);
    if (!path.is_absolute() || climbsUp(path)) {
        return std::nullopt;
    }
    return expanded;
}

// The screenshot service writes into the folder as given and does not create it, so it is made
// here.
std::string preparedScreenshotFolder(const std::string& folder) {
    const std::optional<std::string> accepted = acceptedScreenshotFolder(folder);
    if (!accepted) {
        return folder;
    }
    std::error_code ignored;
    std::filesystem::create_directories(*accepted, ignored);
    return *accepted;
}

}  // namespace dovrel::ScreenshotLocation
