#pragma once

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
// by nobody else. A folder that is not is refused for reading and writing alike, because anyone
// who can write into it can put a file of their choosing in place of ours.
class PelmCreditsAccountFile {
  public:
    explicit PelmCreditsAccountFile(std::filesystem::path file);

    const std::filesystem::path& path() const { return file_; }
    bool exists() const;

    // The text under `key`; absent when the file is missing, refused, unreadable, not a JSON
    // object, or the member is missing or not text.
    std::optional<std::string> string(const std::string& key) const;

    // Sets `key` to `value`, creating the folder (mode 0700) when missing. The new file replaces
    // the old one whole, created with mode 0600 from its first byte. Throws
    // std::filesystem::filesystem_error when the folder is refused, when a file that exists
    // cannot be read or is not a JSON object (it is left as it is: it may hold what others
    // need), or when the write fails.
    void setString(const std::string& key, const std::string& value) const;

    // Removes `key`; false, with nothing written, when the file is missing, unreadable, not a
    // JSON object or has no such member. Throws std::filesystem::filesystem_error when the
    // folder is refused or the write fails.
    bool remove(const std::string& key) const;

  private:
    std::filesystem::path file_;
};

}  // namespace pelm
