#pragma once

#include <optional>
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

// The folder a value names when it is one the system may write and create: a lone "~" or a
// leading "~/" becomes our own home folder, and the result must be an absolute path without a
// ".." component. Nothing for anything else: a relative path (it would land under whatever
// folder the caller happens to work in), "~name/…" (another user's home), a ".." that climbs out
// of the folder the text seems to name, the empty text, or "~" when no home folder is known.
std::optional<std::string> acceptedScreenshotFolder(std::string_view folder);

// The folder as it is stored: the accepted folder, made when it is missing. A failure to make it
// is no reason to refuse the setting. A value that is not accepted is left as given and nothing
// is made for it (the engine refuses such values before they reach a write).
std::string preparedScreenshotFolder(const std::string& folder);

}  // namespace dovrel::ScreenshotLocation
