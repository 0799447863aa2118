#include "dovrel/core/engine/ScreenshotLocation.h"

#include "pelmkit/core/files/PelmPathNormalization.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace dovrel::ScreenshotLocation {

namespace {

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
    std::optional<std::string> expanded = pelm::expandingOwnHomeTilde(folder);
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
