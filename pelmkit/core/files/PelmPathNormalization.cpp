#include "pelmkit/core/files/PelmPathNormalization.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <system_error>
#include <vector>

namespace pelm {
namespace {

std::optional<std::string> passwordHome(const char* user) {
    long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    const int status = user == nullptr
                           ? getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found)
                           : getpwnam_r(user, &entry, buffer.data(), buffer.size(), &found);
    if (status != 0 || found == nullptr || found->pw_dir == nullptr) {
        return std::nullopt;
    }
    return std::string(found->pw_dir);
}

std::optional<std::string> currentUserHome() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return std::string(home);
    }
    return passwordHome(nullptr);
}

}  // namespace

std::string expandingTildeInPath(std::string_view path) {
    if (!path.starts_with('~')) {
        return std::string(path);
    }
    const std::size_t slash = path.find('/');
    const std::string_view user =
        path.substr(1, slash == std::string_view::npos ? path.npos : slash - 1);
    const std::optional<std::string> home =
        user.empty() ? currentUserHome() : passwordHome(std::string(user).c_str());
    if (!home) {
        return std::string(path);
    }
    return *home + std::string(slash == std::string_view::npos ? "" : path.substr(slash));
}

std::string standardizedFileLocation(const std::filesystem::path& location) {
    std::filesystem::path absolute = location;
    if (absolute.is_relative()) {
        std::error_code ignored;
        absolute = std::filesystem::current_path(ignored) / location;
    }
    std::string text = absolute.lexically_normal().string();
    if (text.size() >= 2 && text.back() == '/') {
        text.pop_back();
    }
    return text;
}

std::string normalizedFilePath(std::string_view path) {
    return standardizedFileLocation(expandingTildeInPath(path));
}

}  // namespace pelm
