#pragma once

#include <string>
#include <string_view>

// The screenshot folder setting, the one tweak whose value is a path the system prepares before
// it is written.
namespace dovrel::ScreenshotLocation {

inline constexpr std::string_view domain = "com.apple.screencapture";
inline constexpr std::string_view key = "location";

// The user's own screenshot folder setting; a current-host value is written as given.
bool isScreenshotFolderSetting(const std::string& settingDomain, const std::string& settingKey,
                               bool useCurrentHost);

// The folder as it is stored: a leading "~" expanded to the home folder, and the folder made
// when it is missing. A failure to make it is no reason to refuse the setting; an expansion
// that comes out empty leaves the text as given.
std::string preparedScreenshotFolder(const std::string& folder);

}  // namespace dovrel::ScreenshotLocation
