#include "dovrel/core/engine/ScreenshotLocation.h"

#include "pelmkit/core/files/PelmPathNormalization.h"

#include <filesystem>
#include <system_error>

namespace dovrel::ScreenshotLocation {

bool isScreenshotFolderSetting(const std::string& settingDomain, const std::string& settingKey,
                               bool useCurrentHost) {
    return !useCurrentHost && settingDomain == domain && settingKey == key;
}

// The screenshot service writes into the folder as given and does not create it, so it is made
// here.
std::string preparedScreenshotFolder(const std::string& folder) {
    const std::string expanded = pelm::expandingTildeInPath(folder);
    if (expanded.empty()) {
        return folder;
    }
    std::error_code ignored;
    std::filesystem::create_directories(expanded, ignored);
    return expanded;
}

}  // namespace dovrel::ScreenshotLocation
