#include "pelmkit/core/credits/PelmCreditsAccountFile.h"

#include "pelmkit/core/files/PelmAtomicFile.h"
#include "pelmkit/core/files/PelmFileContents.h"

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

fs::path folderOf(const fs::path& file) {
    return file.parent_path().empty() ? fs::path(".") : file.parent_path();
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

void preparePrivateFolder(const fs::path& folder) {
    std::error_code error;
    if (!fs::exists(folder, error)) {
        fs::create_directories(folder.parent_path().empty() ? fs::path(".") : folder.parent_path());
        // Made private from the start rather than narrowed after the umask has had its say.
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            throwSystemError("Could not create the account folder", folder, errno);
        }
    }
    checkPrivateFolder(folder);
    // Ours and written by nobody else; this takes away what others could still read.
    ::chmod(folder.c_str(), 0700);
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
    nlohmann::json object = nlohmann::json::parse(*bytes, nullptr, false);
    if (!object.is_object()) {
        refuse("The account file is not a JSON object", file, std::errc::invalid_argument);
    }
    return object;
}

void writeObject(const fs::path& file, const nlohmann::json& object) {
    PelmAtomicFile::Options options;
    options.naming = PelmAtomicFile::TemporaryNaming::uuidShaped;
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

void PelmCreditsAccountFile::setString(const std::string& key, const std::string& value) const {
    preparePrivateFolder(folderOf(file_));
    nlohmann::json object = readObject(file_).value_or(nlohmann::json::object());
    object[key] = value;
    writeObject(file_, object);
}

bool PelmCreditsAccountFile::remove(const std::string& key) const {
    if (!exists()) {
        return false;
    }
    checkPrivateFolder(folderOf(file_));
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
