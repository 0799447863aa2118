#pragma once

#include "pelmkit/core/bookmarks/PelmBookmarkPlatform.h"
#include "pelmkit/core/system/PelmUserDefaults.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelm {

// Remembers files and folders the user granted to the application, so that it can reach them
// again after a restart, and tracks which of them it has opened for security-scoped access.
//
// The bookmarks live in the user defaults under one key: a JSON object text from the
// normalised path to the bookmark blob in base64 (the kit's user-defaults seam holds text). A
// value of any other shape reads as no bookmarks; the next write replaces it.
class PelmSecurityBookmarkStore {
  public:
    // Reads and writes nothing yet. Empty pointers mean the process-wide user defaults and the
    // file-identity bookmarks of this system; an empty domain means the application's own.
    PelmSecurityBookmarkStore(std::string storageKey,
                              std::shared_ptr<PelmUserDefaults> defaults = nullptr,
                              std::string domain = {},
                              std::shared_ptr<PelmBookmarkPlatform> platform = nullptr);
    PelmSecurityBookmarkStore(const PelmSecurityBookmarkStore&) = delete;
    PelmSecurityBookmarkStore& operator=(const PelmSecurityBookmarkStore&) = delete;

    const std::string& storageKey() const { return storageKey_; }

    // Bookmarks the standardised location under its path, replacing an earlier bookmark. Throws
    // the platform's error when no bookmark can be made; nothing is stored then.
    void saveBookmark(const std::filesystem::path& location);

    bool hasBookmark(std::string_view path) const;
    // Ascending by text.
    std::vector<std::string> savedPaths() const;

    // The bookmarked location, renewing a stale bookmark; absent when there is none or it no
    // longer resolves (it is kept then).
    std::optional<std::filesystem::path> resolveBookmark(std::string_view path);
    // Every bookmark that resolves, ordered by path.
    std::vector<std::filesystem::path> resolveAllBookmarks();

    // Resolves and starts scoped access once per path; a path already open returns its location
    // at once. Absent when there is no bookmark or it does not resolve.
    std::optional<std::filesystem::path> startAccessing(std::string_view path);
    std::vector<std::filesystem::path> startAccessingAllSavedBookmarks();
    void stopAccessing(std::string_view path);
    void stopAccessingAll();
    // Stops access and deletes the entry under the path as given and under its normalised form.
    void removeBookmark(std::string_view path);

    // Runs `operation` between a start and a stop of scoped access to `location` (the stop
    // happens also when it throws). Neither the open locations nor the stored bookmarks change.
    template <typename Operation>
    auto withScopedAccess(const std::filesystem::path& location, Operation&& operation)
        -> decltype(operation());

    // The locations this store has opened and not yet closed, by normalised path.
    std::map<std::string, std::filesystem::path> activeScopedURLs() const;

  private:
    using BookmarkDictionary = std::map<std::string, std::string>;

    BookmarkDictionary readDictionaryLocked() const;
    void writeDictionaryLocked(const BookmarkDictionary& dictionary);
    // Security-scoped first, plain as the fallback; the fallback's failure travels.
    std::string createBookmarkData(const std::filesystem::path& location);
    void storeLocked(const std::string& key, const std::string& data);
    std::optional<std::filesystem::path> resolveAndRefresh(const std::string& data);
    std::optional<std::string> storedData(const std::string& key) const;

    std::shared_ptr<PelmUserDefaults> defaults_;
    std::string domain_;
    std::string storageKey_;
    std::shared_ptr<PelmBookmarkPlatform> platform_;
    mutable std::mutex lock_;
    std::map<std::string, std::filesystem::path> activeScopedURLs_;
};

template <typename Operation>
auto PelmSecurityBookmarkStore::withScopedAccess(const std::filesystem::path& location,
                                                 Operation&& operation) -> decltype(operation()) {
    const bool started = platform_->startAccessingSecurityScopedResource(location);
    struct StopOnExit {
        PelmBookmarkPlatform& platform;
        const std::filesystem::path& location;
        bool started;
        ~StopOnExit() {
            if (started) {
                platform.stopAccessingSecurityScopedResource(location);
            }
        }
    } stop{*platform_, location, started};
    return operation();
}

}  // namespace pelm
