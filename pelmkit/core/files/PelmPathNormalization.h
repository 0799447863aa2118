#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pelm {

// A leading "~" or "~/" becomes the user's home folder ($HOME, else the password database);
// "~name" becomes that user's home folder when there is one. Anything else is returned as is.
std::string expandingTildeInPath(std::string_view path);

// A file location made absolute against the current directory and standardised: "." and ".."
// components and repeated slashes removed without asking the file system, and one trailing
// slash dropped ("/" stays "/").
std::string standardizedFileLocation(const std::filesystem::path& location);

// The key form of a path the kit's stores and probes compare: tilde expanded, then standardised.
std::string normalizedFilePath(std::string_view path);

}  // namespace pelm
