#pragma once

#include <filesystem>
#include <string>

namespace pelm {

struct PelmResolvedBookmark {
    std::filesystem::path location;
    // The bookmark still found its item but should be made afresh (the item moved or was
    // replaced).
    bool isStale = false;
};

// What a security-scoped bookmark store needs of the system: opaque bookmark blobs and
// security-scoped access. A store takes one so that tests can count and script every call.
class PelmBookmarkPlatform {
  public:
    virtual ~PelmBookmarkPlatform() = default;

    // Throws (a std::exception) when no bookmark can be made, for example for a missing item.
    virtual std::string createBookmarkData(const std::filesystem::path& location,
                                           bool withSecurityScope) = 0;
    // Throws when the blob is not a bookmark or its item cannot be found any more.
    virtual PelmResolvedBookmark resolveBookmarkData(const std::string& data,
                                                     bool withSecurityScope) = 0;
    virtual bool startAccessingSecurityScopedResource(const std::filesystem::path& location) = 0;
    virtual void stopAccessingSecurityScopedResource(const std::filesystem::path& location) = 0;
};

// Bookmarks for a system without sandbox extensions: the blob holds the item's path with its
// device and inode numbers. It resolves to the same path while that still names the same
// file; to the same path, stale, when another file has taken its place; to the item's new name,
// stale, when it was renamed within its folder. Scoped access is always granted: nothing here
// keeps a process out of a folder.
class PelmFileIdentityBookmarkPlatform : public PelmBookmarkPlatform {
  public:
    std::string createBookmarkData(const std::filesystem::path& location,
                                   bool withSecurityScope) override;
    PelmResolvedBookmark resolveBookmarkData(const std::string& data,
                                             bool withSecurityScope) override;
    bool startAccessingSecurityScopedResource(const std::filesystem::path& location) override;
    void stopAccessingSecurityScopedResource(const std::filesystem::path& location) override;
};

}  // namespace pelm
