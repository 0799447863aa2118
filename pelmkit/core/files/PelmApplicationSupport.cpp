#include "pelmkit/core/files/PelmApplicationSupport.h"

#include "pelmkit/core/files/PelmHomeFolder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace pelm {
namespace {

std::filesystem::path homeDirectory() {
    return currentUserHomeFolder().value_or("/");
}

// Whether `folder` is `ancestor` or lies inside it, judged by their names alone.
bool isWithin(const std::filesystem::path& folder, const std::filesystem::path& ancestor) {
    const std::filesystem::path normalFolder = folder.lexically_normal();
    const std::filesystem::path normalAncestor = ancestor.lexically_normal();
    const auto [stop, unused] = std::mismatch(normalAncestor.begin(), normalAncestor.end(),
                                              normalFolder.begin(), normalFolder.end());
    // A trailing separator leaves an empty last element behind.
    return stop == normalAncestor.end() ||
           (std::next(stop) == normalAncestor.end() && stop->empty());
}

void createFennimorDirectory(std::error_code& error) {
    const std::filesystem::path fennimor = fennimorDirectory();
    std::filesystem::create_directories(fennimor.parent_path(), error);
    if (error) {
        return;
    }
    if (::mkdir(fennimor.c_str(), 0700) == 0) {
        // The umask may have taken even the owner's bits; what was made here is set exactly.
        ::chmod(fennimor.c_str(), 0700);
    } else if (errno != EEXIST) {
        error = std::error_code(errno, std::generic_category());
    }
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

void createDirectoriesKeepingFennimorPrivate(const std::filesystem::path& folder,
                                             std::error_code& error) {
    error.clear();
    if (isWithin(folder, fennimorDirectory())) {
        createFennimorDirectory(error);
        if (error) {
            return;
        }
    }
    std::filesystem::create_directories(folder, error);
}

void createDirectoriesKeepingFennimorPrivate(const std::filesystem::path& folder) {
    std::error_code error;
    createDirectoriesKeepingFennimorPrivate(folder, error);
    if (error) {
        throw std::filesystem::filesystem_error("Could not create the folder", folder, error);
    }
}

}  // namespace pelm
