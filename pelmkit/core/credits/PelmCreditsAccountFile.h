#pragma once

#include "pelmkit/core/files/PelmFileLock.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace pelm {

// The account file that every application of the suite shares ("account.json"): a JSON object
// in which each user keeps members of its own; the credits account keeps one token per gateway.
// A change rewrites the whole object with one member changed, so members of other users survive
// whatever their type.
//
// The file holds bearer tokens, so its folder must be private: owned by this user and writable
// by nobody else. A folder of someone else is refused for reading and writing alike, because
// anyone who can write into it can put a file of their choosing in place of ours; one of this
// user that others may write into is refused for reading and narrowed to 0700 before a write.
//
// Every change runs under an exclusive lock on ".account.json.lock" beside the file, held from
// the read to the rename, so that programs of the suite saving at the same moment do not lose
// each other's members; under it, the temporary files that killed writers left behind (full
// copies of the map) are removed first. A change waits for another program's lock only so long
// (`wait`), and not past a stop request; it then fails, as it does when anything but a regular
// file of this user stands at the lock's path (a link there is not followed).
class PelmCreditsAccountFile {
  public:
    using LockWait = PelmFileLock::BoundedWait;
    // Writers hold the lock for one read and one write of a small file.
    static constexpr std::chrono::seconds defaultLockWait{5};

    explicit PelmCreditsAccountFile(std::filesystem::path file);

    const std::filesystem::path& path() const { return file_; }
    bool exists() const;

    // The text under `key`; absent when the file is missing, refused, unreadable, not a JSON
    // object, or the member is missing or not text.
    std::optional<std::string> string(const std::string& key) const;

    // Sets `key` to `value`, creating the folder (mode 0700, and Application Support/Fennimor
    // above it 0700 too when it is made here) when missing. The new file replaces the old one
    // whole, created with mode 0600 from its first byte. Throws
    // std::filesystem::filesystem_error when the folder is refused, when a file that exists
    // cannot be read or is not a JSON object (it is left as it is: it may hold what others
    // need), when its lock cannot be taken, or when the write fails.
    void setString(const std::string& key, const std::string& value,
                   const LockWait& wait = {defaultLockWait, {}}) const;

    // Removes `key`; false, with nothing written, when the file is missing, unreadable, not a
    // JSON object or has no such member (leftover temporary files go all the same). Throws
    // std::filesystem::filesystem_error when the folder of an existing file is refused, the lock
    // cannot be taken or the write fails.
    bool remove(const std::string& key, const LockWait& wait = {defaultLockWait, {}}) const;

  private:
    std::filesystem::path file_;
};

}  // namespace pelm
