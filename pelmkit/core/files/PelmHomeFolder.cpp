/*
 * Finds home folders. The current user's comes from a non-empty $HOME, else from the password
 * database by user id. Another user's comes from the password database by name. Both database
 * lookups go through one reentrant helper.
 */
#include "pelmkit/core/files/PelmHomeFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace pelm {
namespace {

// getpwuid_r/getpwnam_r with a buffer of the size the system suggests.
std::optional<std::filesystem::path> passwordDatabaseHome(const std::string* user) {
    // sysconf gives -1 when the system suggests no size; a 16384-byte buffer is used then.
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    const int status =
        user == nullptr ? getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found)
                        : getpwnam_r(user->c_str(), &entry, buffer.data(), buffer.size(), &found);
    // A non-zero status, an unknown user, or a missing or empty home field each give no result
    // rather than an empty path.
    if (status != 0 || found == nullptr || found->pw_dir == nullptr || *found->pw_dir == '\0') {
        return std::nullopt;
    }
    return std::filesystem::path(found->pw_dir);
}

}  // namespace

std::optional<std::filesystem::path> currentUserHomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home);
    }
    return passwordDatabaseHome(nullptr);
}

std::optional<std::filesystem::path> homeFolderOfUser(std::string_view user) {
    // An empty name, as from a bare "~", takes the current user's path, so $HOME is honoured there
    // too.
    if (user.empty()) {
        return currentUserHomeFolder();
    }
    const std::string name(user);
    return passwordDatabaseHome(&name);
}

}  // namespace pelm
