/*
 * Makes and resolves bookmark blobs that record a path together with the device and inode lstat
 * reports for it. Creating packs that identity and the path after a fixed magic; resolving decodes
 * the blob, checks the path's current identity and, only when the path is gone, looks for the same
 * identity among the entries of its former folder.
 */
#include "pelmkit/core/bookmarks/PelmBookmarkPlatform.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>

namespace pelm {
namespace {

// Blob layout: magic, device (8 bytes), inode (8 bytes), both least significant byte first,
// then the path's bytes.
constexpr std::string_view kMagic{"PELMBKM1"};
// Eight magic bytes plus two eight-byte numbers, so the path starts at byte 24.
constexpr std::size_t kHeaderSize = kMagic.size() + 16;

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct DecodedBookmark {
    FileIdentity identity;
    std::filesystem::path path;
};

std::optional<FileIdentity> identityOf(const std::filesystem::path& path) {
    struct stat status {};
    // lstat identifies a symbolic link itself, not what it points to.
    if (::lstat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                        static_cast<std::uint64_t>(status.st_ino)};
}

void appendNumber(std::string& bytes, std::uint64_t value) {
    // Least significant byte first: 0x0102 becomes 02 01 followed by six zero bytes.
    for (int shift = 0; shift < 64; shift += 8) {
        bytes.push_back(static_cast<char>((value >> shift) & 0xFFU));
    }
}

std::uint64_t readNumber(std::string_view bytes) {
    std::uint64_t value = 0;
    // Reads byte 7 down to byte 0, shifting each in, which undoes appendNumber; the caller must
    // pass at least eight bytes.
    for (int index = 7; index >= 0; --index) {
        value = (value << 8U) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(index)]);
    }
    return value;
}

DecodedBookmark decode(const std::string& data) {
    // A blob must be longer than the header, so at least one path byte is required; anything else
    // throws invalid_argument.
    if (data.size() <= kHeaderSize || !std::string_view(data).starts_with(kMagic)) {
        throw std::system_error(std::make_error_code(std::errc::invalid_argument),
                                "not a bookmark");
    }
    const std::string_view bytes(data);
    return DecodedBookmark{{readNumber(bytes.substr(kMagic.size(), 8)),
                            readNumber(bytes.substr(kMagic.size() + 8, 8))},
                           std::filesystem::path(std::string(bytes.substr(kHeaderSize)))};
}

// A rename within the folder keeps device and inode; looking only there keeps resolution cheap
// and never wanders over the disk.
std::optional<std::filesystem::path> findRenamedSibling(const std::filesystem::path& original,
                                                        const FileIdentity& identity) {
    std::error_code error;
    std::filesystem::directory_iterator entries(original.parent_path(), error);
    if (error) {
        return std::nullopt;
    }
    for (const std::filesystem::directory_entry& entry : entries) {
        // The first entry with the same device and inode wins; entries lstat cannot read never
        // match.
        if (identityOf(entry.path()) == identity) {
            return entry.path();
        }
    }
    return std::nullopt;
}

}  // namespace

std::string PelmFileIdentityBookmarkPlatform::createBookmarkData(
    const std::filesystem::path& location, bool /*withSecurityScope*/) {
    const std::optional<FileIdentity> identity = identityOf(location);
    if (!identity) {
        // errno is taken at once, before building the message can change it.
        const int error = errno;
        throw std::system_error(error, std::generic_category(),
                                "cannot bookmark " + location.string());
    }
    std::string data(kMagic);
    appendNumber(data, identity->device);
    appendNumber(data, identity->inode);
    data += location.string();
    return data;
}

PelmResolvedBookmark PelmFileIdentityBookmarkPlatform::resolveBookmarkData(
    const std::string& data, bool /*withSecurityScope*/) {
    const DecodedBookmark bookmark = decode(data);
    if (const std::optional<FileIdentity> current = identityOf(bookmark.path)) {
        // A path that still exists is not searched further: when a different file now sits there,
        // that path comes back marked stale.
        return {bookmark.path, *current != bookmark.identity};
    }
    if (std::optional<std::filesystem::path> moved =
            findRenamedSibling(bookmark.path, bookmark.identity)) {
        return {std::move(*moved), true};
    }
    throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory),
                            "bookmarked item not found: " + bookmark.path.string());
}

bool PelmFileIdentityBookmarkPlatform::startAccessingSecurityScopedResource(
    const std::filesystem::path& /*location*/) {
    // Access is always granted and stopping does nothing, so start and stop need no pairing on
    // this platform.
    return true;
}

void PelmFileIdentityBookmarkPlatform::stopAccessingSecurityScopedResource(
    const std::filesystem::path& /*location*/) {}

}  // namespace pelm
