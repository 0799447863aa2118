#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pelm {

// A leading "~" or "~/" becomes the user's home folder ($HOME, else the password database);
// "~name" becomes that user's home folder when there is one. Anything else is returned as is.
std::string expandingTildeInPath(std::string_view path);
// Only our own home: a lone "~" or a leading "~/" becomes the current user's home folder, and
// "~name" stays as it is, so that a value from outside never reaches into another user's
// folders. Any other path comes back unchanged; nothing when the home folder is unknown.
std::optional<std::string> expandingOwnHomeTilde(std::string_view path);

// A file location made absolute against the current directory and standardised: "." and ".."
// components and repeated slashes removed without asking the file system, and one trailing
// slash dropped ("/" stays "/").
std::string standardizedFileLocation(const std::filesystem::path& location);

// The key form of a path the kit's stores and probes compare: tilde expanded, then standardised.
std::string normalizedFilePath(std::string_view path);

}  // namespace pelm
