#include "pelmkit/core/suite/PelmSuiteFiles.h"

#include "pelmkit/core/text/PelmUUID.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <system_error>

namespace pelm::PelmSuiteFiles {
namespace {

namespace fs = std::filesystem;

bool writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool isFolder(const fs::path& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

void syncFolder(const fs::path& folder) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        fsync(descriptor);
        close(descriptor);
    }
}

std::optional<std::string> readDescriptor(int descriptor) {
    std::string bytes;
    char buffer[16384];
    for (;;) {
        const ssize_t count = read(descriptor, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (count == 0) {
            return bytes;
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
}

}  // namespace

bool createPrivateDirectories(const fs::path& folder) {
    if (folder.empty()) {
        return false;
    }
    fs::path prefix;
    for (const fs::path& part : folder.lexically_normal()) {
        if (part.empty()) {
            continue;
        }
        prefix /= part;
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
    }
    return isFolder(folder);
}

bool writeFileAtomically(const fs::path& file, std::string_view bytes) {
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::string temporary = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    const int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    bool written = writeAll(descriptor, bytes) && fsync(descriptor) == 0;
    written = close(descriptor) == 0 && written;
    if (!written || rename(temporary.c_str(), file.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}

std::optional<std::string> readWholeFile(const fs::path& file) {
    const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return std::nullopt;
    }
    std::optional<std::string> bytes = readDescriptor(descriptor);
    close(descriptor);
    return bytes;
}

std::optional<std::string> takeOwnFile(const fs::path& file) {
    struct stat status {};
    if (lstat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != geteuid()) {
        return std::nullopt;
    }
    const fs::path claimed =
        file.parent_path() / ("." + file.filename().string() + ".claimed-" + makeUUIDString());
    if (rename(file.c_str(), claimed.c_str()) != 0) {
        return std::nullopt;
    }
    // Between the check and the rename the name may have been given to something else; the
    // claimed file is checked again through the descriptor that reads it.
    std::optional<std::string> bytes;
    const int descriptor = open(claimed.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor >= 0) {
        struct stat opened {};
        if (fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) &&
            opened.st_uid == geteuid()) {
            bytes = readDescriptor(descriptor);
        }
        close(descriptor);
    }
    unlink(claimed.c_str());
    return bytes;
}

bool isPublisherFresh(PelmSuiteDate timestamp, std::int32_t senderPID, PelmSuiteDate now,
                      double maxAgeSeconds) {
    const double age = std::fabs(std::chrono::duration<double>(now - timestamp).count());
    if (age > maxAgeSeconds) {
        return false;
    }
    if (senderPID <= 0) {
        return false;
    }
    return kill(senderPID, 0) == 0 || errno == EPERM;
}

}  // namespace pelm::PelmSuiteFiles
