/*
 * Builds the suite's private file operations on POSIX calls and the atomic-file and file-content
 * helpers. Folders are made one component at a time with mode 0700, and whole-file writes go
 * through PelmAtomicFile with mode 0600. A take renames a file to a unique claimed name, reads it
 * through a descriptor that is checked again, then removes it. Freshness joins an age window with
 * a signal-0 probe of the sender. The functions share no state, and each call stands alone.
 */
#include "pelmkit/core/suite/PelmSuiteFiles.h"

#include "pelmkit/core/files/PelmAtomicFile.h"
#include "pelmkit/core/files/PelmFileContents.h"
#include "pelmkit/core/files/PelmFileDescriptor.h"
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

bool isFolder(const fs::path& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

bool createPrivateDirectories(const fs::path& folder) {
    if (folder.empty()) {
        return false;
    }
    fs::path prefix;
    // Each prefix of the normalized path is made in turn. A folder that already exists gives
    // EEXIST and is passed over, so a path whose folders all exist still succeeds, and those
    // folders keep their mode.
    for (const fs::path& part : folder.lexically_normal()) {
        // A trailing separator leaves an empty last part, which names no folder.
        if (part.empty()) {
            continue;
        }
        prefix /= part;
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
    }
    // This check catches an EEXIST that came from something other than a folder under the same
    // name.
    return isFolder(folder);
}

bool writeFileAtomically(const fs::path& file, std::string_view bytes) {
    std::error_code error;
    PelmAtomicFile::replace(
        file, bytes,
        {.naming = PelmAtomicFile::TemporaryNaming::sixRandomCharacters, .permissions = 0600},
        error);
    return !error;
}

std::optional<std::string> readWholeFile(const fs::path& file) {
    // Any read error is dropped, so the caller only sees absence.
    std::error_code ignored;
    return readFileContents(file, ignored);
}

std::optional<std::string> takeOwnFile(const fs::path& file) {
    // lstat looks at the name itself, so a symbolic link fails the regular-file test instead of
    // being followed.
    struct stat status {};
    if (lstat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != geteuid()) {
        return std::nullopt;
    }
    // Appended piece by piece: GCC 12 at -O3 takes "." + std::string for an overlapping copy (a
    // false -Wrestrict).
    std::string claimedName(1, '.');
    claimedName += file.filename().string();
    claimedName += ".claimed-";
    claimedName += makeUUIDString();
    const fs::path claimed = file.parent_path() / claimedName;
    if (rename(file.c_str(), claimed.c_str()) != 0) {
        return std::nullopt;
    }
    // Between the check and the rename the name may have been given to something else; the
    // claimed file is checked again through the descriptor that reads it.
    std::optional<std::string> bytes;
    // O_NOFOLLOW refuses a link that has taken the claimed name.
    const PelmFileDescriptor descriptor(open(claimed.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (descriptor.isOpen()) {
        struct stat opened {};
        if (fstat(descriptor.get(), &opened) == 0 && S_ISREG(opened.st_mode) &&
            opened.st_uid == geteuid()) {
            bytes = readRemainingBytes(descriptor.get());
        }
    }
    // Once renamed, the claimed file is removed whether or not it passed, so a failed claim is not
    // left behind.
    unlink(claimed.c_str());
    return bytes;
}

bool isPublisherFresh(PelmSuiteDate timestamp, std::int32_t senderPID, PelmSuiteDate now,
                      double maxAgeSeconds) {
    // fabs makes a timestamp in the future count by its distance too, so a sender whose clock is
    // slightly ahead still passes.
    const double age = std::fabs(std::chrono::duration<double>(now - timestamp).count());
    if (age > maxAgeSeconds) {
        return false;
    }
    if (senderPID <= 0) {
        return false;
    }
    // Signal 0 delivers nothing and only probes. EPERM means the process exists under another
    // user. Only a positive pid gets this far, since 0 or a negative pid would address process
    // groups.
    return kill(senderPID, 0) == 0 || errno == EPERM;
}

}  // namespace pelm::PelmSuiteFiles
