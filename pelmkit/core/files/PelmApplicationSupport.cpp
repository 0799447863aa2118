#include "pelmkit/core/files/PelmApplicationSupport.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace pelm {
namespace {

std::filesystem::path homeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return "/";
}

}  // namespace

std::filesystem::path applicationSupportDirectory() {
#if defined(__APPLE__)
    return homeDirectory() / "Library" / "Application Support";
#else
    // A relative XDG_DATA_HOME is invalid by the XDG rules and ignored.
    if (const char* dataHome = std::getenv("XDG_DATA_HOME");
        dataHome != nullptr && dataHome[0] == '/') {
        return dataHome;
    }
    return homeDirectory() / ".local" / "share";
#endif
}

std::filesystem::path fennimorDirectory() {
    return applicationSupportDirectory() / "Fennimor";
}

}  // namespace pelm
