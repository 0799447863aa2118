#include "pelmkit/core/files/PelmApplicationSupport.h"

#include "pelmkit/core/files/PelmHomeFolder.h"

#include <cstdlib>

namespace pelm {
namespace {

std::filesystem::path homeDirectory() {
    return currentUserHomeFolder().value_or("/");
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

std::filesystem::path preferencesDirectory() {
    if (const char* dir = std::getenv("DOVREL_PREFERENCES_DIR"); dir != nullptr && dir[0] != '\0') {
        return dir;
    }
    return fennimorDirectory() / "Preferences";
}

}  // namespace pelm
