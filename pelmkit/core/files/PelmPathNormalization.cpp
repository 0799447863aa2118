/*
 * Turns paths as users type them into comparable absolute strings. Tilde expansion resolves "~" or
 * "~name" through the home folder lookups. standardizedFileLocation then anchors the result at the
 * current directory and normalises it without touching the file system. normalizedFilePath chains
 * the two steps. expandingOwnHomeTilde is a narrower expansion that reports an unknown home as
 * nothing instead of passing the tilde through.
 */
#include "pelmkit/core/files/PelmPathNormalization.h"

#include "pelmkit/core/files/PelmHomeFolder.h"

#include <optional>
#include <system_error>

namespace pelm {

std::string expandingTildeInPath(std::string_view path) {
    if (!path.starts_with('~')) {
        return std::string(path);
    }
    const std::size_t slash = path.find('/');
    // Example: "~name/docs" gives user "name" and keeps "/docs" for the end; "~" alone gives an
    // empty user, which means the current one.
    const std::string_view user =
        path.substr(1, slash == std::string_view::npos ? path.npos : slash - 1);
    const std::optional<std::filesystem::path> home = homeFolderOfUser(user);
    // An unknown user or home leaves the whole path as given, tilde included.
    if (!home) {
        return std::string(path);
    }
    return home->string() + std::string(slash == std::string_view::npos ? "" : path.substr(slash));
}

std::optional<std::string> expandingOwnHomeTilde(std::string_view path) {
    if (path != "~" && !path.starts_with("~/")) {
        return std::string(path);
    }
    const std::optional<std::filesystem::path> home = currentUserHomeFolder();
    if (!home) {
        return std::nullopt;
    }
    return home->string() + std::string(path.substr(1));
}

std::string standardizedFileLocation(const std::filesystem::path& location) {
    std::filesystem::path absolute = location;
    if (absolute.is_relative()) {
        // When the current directory cannot be read, current_path gives an empty path, and the
        // location then stays relative.
        std::error_code ignored;
        absolute = std::filesystem::current_path(ignored) / location;
    }
    std::string text = absolute.lexically_normal().string();
    // lexically_normal turns "/a/b/.." into "/a/", so this trim yields "/a"; the size test keeps a
    // lone "/".
    if (text.size() >= 2 && text.back() == '/') {
        text.pop_back();
    }
    return text;
}

std::string normalizedFilePath(std::string_view path) {
    return standardizedFileLocation(expandingTildeInPath(path));
}

}  // namespace pelm
