#include "pelmkit/core/credits/PelmCreditsAccountFile.h"

#include "pelmkit/core/files/PelmApplicationSupport.h"
#include "pelmkit/core/files/PelmAtomicFile.h"
#include "pelmkit/core/files/PelmFileContents.h"
#include "pelmkit/core/text/PelmOutsideJSON.h"

#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <system_error>
#include <utility>

namespace pelm {
namespace {

namespace fs = std::filesystem;

// Far above any real account file; a larger one is not ours to parse.
constexpr std::size_t kMaximumFileSize = 1024 * 1024;
constexpr PelmAtomicFile::TemporaryNaming kTemporaryNaming =
    PelmAtomicFile::TemporaryNaming::uuidShaped;

fs::path folderOf(const fs::path& file) {
    return file.parent_path().empty() ? fs::path(".") : file.parent_path();
}

fs::path sibling(const fs::path& file, const std::string& name) {
    fs::path path = file;
    path.replace_filename(name);
    return path;
}

[[noreturn]] void refuse(const char* what, const fs::path& path, std::errc reason) {
    throw fs::filesystem_error(what, path, std::make_error_code(reason));
}

[[noreturn]] void throwSystemError(const char* what, const fs::path& path, int error) {
    throw fs::filesystem_error(what, path, std::error_code(error, std::system_category()));
}

void checkPrivateFolder(const fs::path& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        throwSystemError("Could not inspect the account folder", folder, errno);
    }
    if (!S_ISDIR(info.st_mode)) {
        refuse("The account folder is not a folder", folder, std::errc::not_a_directory);
    }
    if (info.st_uid != ::geteuid()) {
        refuse("The account folder belongs to another user", folder, std::errc::permission_denied);
    }
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        refuse("Other users can write into the account folder", folder,
               std::errc::permission_denied);
    }
}

bool isPrivateFolder(const fs::path& folder) {
    try {
        checkPrivateFolder(folder);
        return true;
    } catch (const fs::filesystem_error&) {
        return false;
    }
}

// A folder of this user that others may read or write into (made under a umask of 002 by code
// that did not think of the tokens, say) is narrowed to 0700 before anything is written; one
// that belongs to someone else stays refused.
void tightenOwnFolder(const fs::path& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        throwSystemError("Could not inspect the account folder", folder, errno);
    }
    if (S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 07777) != 0700) {
        ::chmod(folder.c_str(), 0700);
    }
    checkPrivateFolder(folder);
}

void preparePrivateFolder(const fs::path& folder) {
    std::error_code error;
    if (!fs::exists(folder, error)) {
        createDirectoriesKeepingFennimorPrivate(
            folder.parent_path().empty() ? fs::path(".") : folder.parent_path());
        // Made private from the start rather than narrowed after the umask has had its say.
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            throwSystemError("Could not create the account folder", folder, errno);
        }
    }
    tightenOwnFolder(folder);
}

// Every process that changes the file holds this lock from its read to its rename, so that two
// writers cannot each write back a map that lacks the other's change. It lives beside the file,
// in the folder that has just been checked to be private. The wait is bounded: a sign-out must
// not wait without end, with the token still on disk, for a program that keeps the lock.
PelmFileLock lockForChanging(const fs::path& file, const PelmFileLock::BoundedWait& wait) {
    return PelmFileLock(sibling(file, "." + file.filename().string() + ".lock"), 0600, wait);
}

// A writer killed between creating its temporary file and renaming it leaves a full copy of the
// map, tokens and all, under a hidden name; the next writer, holding the lock, removes it.
void removeLeftovers(const fs::path& file) {
    PelmAtomicFile::removeLeftoverTemporaries(file, kTemporaryNaming);
}

// Absent when there is no file. Throws when it cannot be read or is not a JSON object.
std::optional<nlohmann::json> readObject(const fs::path& file) {
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        throwSystemError("Could not inspect the account file", file, errno);
    }
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        refuse("The account file is not a regular file of this user", file,
               std::errc::permission_denied);
    }
    const std::optional<std::string> bytes = readRegularFileContents(file, kMaximumFileSize);
    if (!bytes) {
        return std::nullopt;
    }
    nlohmann::json object = parseOutsideJSON(*bytes);
    if (!object.is_object()) {
        refuse("The account file is not a JSON object", file, std::errc::invalid_argument);
    }
    return object;
}

void writeObject(const fs::path& file, const nlohmann::json& object) {
    PelmAtomicFile::Options options;
    options.naming = kTemporaryNaming;
    options.permissions = 0600;
    options.exactPermissions = true;
    options.flushToDisk = true;
    // nlohmann::json keeps an object's members sorted by name.
    PelmAtomicFile::replace(file, object.dump(2) + "\n", options);
}

}  // namespace

PelmCreditsAccountFile::PelmCreditsAccountFile(std::filesystem::path file)
    : file_(std::move(file)) {}

bool PelmCreditsAccountFile::exists() const {
    std::error_code error;
    return fs::exists(fs::symlink_status(file_, error));
}

std::optional<std::string> PelmCreditsAccountFile::string(const std::string& key) const {
    try {
        checkPrivateFolder(folderOf(file_));
        const std::optional<nlohmann::json> object = readObject(file_);
        if (!object) {
            return std::nullopt;
        }
        const auto member = object->find(key);
        if (member == object->end() || !member->is_string()) {
            return std::nullopt;
        }
        return member->get<std::string>();
    } catch (const fs::filesystem_error&) {
        return std::nullopt;
    }
}

void PelmCreditsAccountFile::setString(const std::string& key, const std::string& value,
                                       const LockWait& wait) const {
    preparePrivateFolder(folderOf(file_));
    const PelmFileLock lock = lockForChanging(file_, wait);
    removeLeftovers(file_);
    std::optional<nlohmann::json> read = readObject(file_);
    nlohmann::json object = read ? std::move(*read) : nlohmann::json::object();
    object[key] = value;
    writeObject(file_, object);
}

bool PelmCreditsAccountFile::remove(const std::string& key, const LockWait& wait) const {
    const fs::path folder = folderOf(file_);
    if (!exists()) {
        // A save killed before its first rename leaves its copy without any file beside it.
        if (isPrivateFolder(folder)) {
            const PelmFileLock lock = lockForChanging(file_, wait);
            removeLeftovers(file_);
        }
        return false;
    }
    tightenOwnFolder(folder);
    const PelmFileLock lock = lockForChanging(file_, wait);
    removeLeftovers(file_);
    std::optional<nlohmann::json> object;
    try {
        object = readObject(file_);
    } catch (const fs::filesystem_error&) {
        return false;
    }
    if (!object || !object->contains(key)) {
        return false;
    }
    object->erase(key);
    writeObject(file_, *object);
    return true;
}

}  // namespace pelm
