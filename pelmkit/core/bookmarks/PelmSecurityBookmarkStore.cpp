/*
 * Keeps bookmark blobs in user defaults as one JSON object mapping each path key to its blob in
 * base64, read whole and written back whole on each change. A mutex guards that read-modify-write
 * and the map of locations under scoped access, while platform calls to create, resolve, start or
 * stop run with it released. Resolving renews a stale blob under the key of the location it
 * resolved to, and starting access records the location so that stopping hands the same one back
 * to the platform.
 */
#include "pelmkit/core/bookmarks/PelmSecurityBookmarkStore.h"

#include "pelmkit/core/files/PelmPathNormalization.h"
#include "pelmkit/core/text/PelmOutsideJSON.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <system_error>
#include <utility>

namespace pelm {
namespace {

constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64Encoded(std::string_view bytes) {
    std::string text;
    // Every three bytes, or fewer at the end, give four characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t index = 0; index < bytes.size(); index += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - index);
        std::uint32_t group = 0;
        for (std::size_t offset = 0; offset < 3; ++offset) {
            const std::uint32_t byte =
                offset < count ? static_cast<unsigned char>(bytes[index + offset]) : 0U;
            group = (group << 8U) | byte;
        }
        for (std::size_t sextet = 0; sextet < 4; ++sextet) {
            // A group of count bytes fills count plus one sextets and the rest become '='. For
            // "Ma", count is 2, so three characters are written and one '=' follows: "TWE=".
            text += sextet <= count ? kBase64Alphabet[(group >> (18 - 6 * sextet)) & 0x3FU] : '=';
        }
    }
    return text;
}

// Strict: canonical padding only, no blanks; absent for anything else.
std::optional<std::string> base64Decoded(std::string_view text) {
    // Empty text passes and decodes to no bytes.
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t index = 0; index < text.size(); index += 4) {
        std::uint32_t group = 0;
        std::size_t padding = 0;
        for (std::size_t offset = 0; offset < 4; ++offset) {
            const char c = text[index + offset];
            if (c == '=') {
                // '=' may appear only in the last group and only in its third or fourth place, so
                // at most two padding characters.
                if (index + 4 != text.size() || offset < 2) {
                    return std::nullopt;
                }
                ++padding;
                // A padding place counts as six zero bits, keeping the real bytes where a full
                // group would put them.
                group <<= 6U;
                continue;
            }
            const std::size_t value = kBase64Alphabet.find(c);
            // A letter after '=' within the group is rejected, so "TW=E" fails.
            if (value == std::string_view::npos || padding > 0) {
                return std::nullopt;
            }
            group = (group << 6U) | static_cast<std::uint32_t>(value);
        }
        const std::array<char, 3> decoded{static_cast<char>((group >> 16U) & 0xFFU),
                                          static_cast<char>((group >> 8U) & 0xFFU),
                                          static_cast<char>(group & 0xFFU)};
        // One '=' drops the last byte and two drop the last two: "TWE=" gives the two bytes of
        // "Ma".
        bytes.append(decoded.data(), 3 - padding);
    }
    return bytes;
}

// Text order of the canonically composed paths, bytes breaking ties.
bool pathTextLess(const std::string& lhs, const std::string& rhs) {
    const std::string left = unicode::canonical(lhs);
    const std::string right = unicode::canonical(rhs);
    // Canonically equal paths fall back to raw byte order, so composed and decomposed spellings of
    // one name still sort in a fixed order.
    return left != right ? left < right : lhs < rhs;
}

}  // namespace

// Each null or empty argument falls back: the shared defaults, the application's domain, and the
// file-identity platform.
PelmSecurityBookmarkStore::PelmSecurityBookmarkStore(std::string storageKey,
                                                     std::shared_ptr<PelmUserDefaults> defaults,
                                                     std::string domain,
                                                     std::shared_ptr<PelmBookmarkPlatform> platform)
    : defaults_(defaults ? std::move(defaults) : PelmUserDefaults::shared()),
      domain_(domain.empty() ? PelmUserDefaults::applicationDomain() : std::move(domain)),
      storageKey_(std::move(storageKey)),
      platform_(platform ? std::move(platform)
                         : std::make_shared<PelmFileIdentityBookmarkPlatform>()) {}

PelmSecurityBookmarkStore::BookmarkDictionary PelmSecurityBookmarkStore::readDictionaryLocked()
    const {
    // Callers hold lock_, as the Locked suffix marks.
    const std::optional<std::string> stored = defaults_->string(domain_, storageKey_);
    if (!stored) {
        return {};
    }
    const nlohmann::json object = parseOutsideJSON(*stored);
    if (!object.is_object()) {
        return {};
    }
    BookmarkDictionary dictionary;
    for (const auto& [path, value] : object.items()) {
        std::optional<std::string> data =
            value.is_string() ? base64Decoded(value.get_ref<const std::string&>()) : std::nullopt;
        if (!data) {
            // One value that is not a base64 string empties the whole result, not only that entry.
            return {};
        }
        dictionary.emplace(path, std::move(*data));
    }
    return dictionary;
}

void PelmSecurityBookmarkStore::writeDictionaryLocked(const BookmarkDictionary& dictionary) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [path, data] : dictionary) {
        // Blobs are binary, so they go into the JSON as base64 text.
        object[path] = base64Encoded(data);
    }
    // Keys that are not UTF-8 cannot be JSON text; they are written with replacement characters
    // rather than losing every other bookmark.
    defaults_->setString(domain_, storageKey_,
                         object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::string PelmSecurityBookmarkStore::createBookmarkData(const std::filesystem::path& location) {
    try {
        // Tries a security-scoped bookmark first; if the platform throws, a plain one is made, and
        // a second failure reaches the caller.
        return platform_->createBookmarkData(location, true);
    } catch (const std::exception&) {
        return platform_->createBookmarkData(location, false);
    }
}

void PelmSecurityBookmarkStore::storeLocked(const std::string& key, const std::string& data) {
    // The whole dictionary is reread and rewritten under lock_, so two stores through this object
    // cannot lose each other's entry.
    BookmarkDictionary dictionary = readDictionaryLocked();
    dictionary.insert_or_assign(key, data);
    writeDictionaryLocked(dictionary);
}

std::optional<std::string> PelmSecurityBookmarkStore::storedData(const std::string& key) const {
    const std::lock_guard guard(lock_);
    const BookmarkDictionary dictionary = readDictionaryLocked();
    const auto found = dictionary.find(key);
    if (found == dictionary.end()) {
        return std::nullopt;
    }
    return found->second;
}

void PelmSecurityBookmarkStore::saveBookmark(const std::filesystem::path& location) {
    const std::string key = standardizedFileLocation(location);
    // The blob is made from the standardized key before the lock is taken, so a slow platform call
    // blocks no other caller; if it throws, nothing is stored.
    const std::string data = createBookmarkData(key);
    const std::lock_guard guard(lock_);
    storeLocked(key, data);
}

bool PelmSecurityBookmarkStore::hasBookmark(std::string_view path) const {
    // Lookups key by normalizedFilePath while saving keys by standardizedFileLocation; an entry is
    // found only when both give the same text.
    const std::string key = normalizedFilePath(path);
    const std::lock_guard guard(lock_);
    return readDictionaryLocked().contains(key);
}

std::vector<std::string> PelmSecurityBookmarkStore::savedPaths() const {
    BookmarkDictionary dictionary;
    {
        const std::lock_guard guard(lock_);
        dictionary = readDictionaryLocked();
    }
    std::vector<std::string> paths;
    paths.reserve(dictionary.size());
    for (const auto& entry : dictionary) {
        paths.push_back(entry.first);
    }
    // Sorting works on a copy after the lock is released.
    std::sort(paths.begin(), paths.end(), pathTextLess);
    return paths;
}

std::optional<std::filesystem::path> PelmSecurityBookmarkStore::resolveAndRefresh(
    const std::string& data) {
    PelmResolvedBookmark resolved;
    try {
        // Tried with security scope first, then without; when both throw, the bookmark counts as
        // unresolvable.
        resolved = platform_->resolveBookmarkData(data, true);
    } catch (const std::exception&) {
        try {
            resolved = platform_->resolveBookmarkData(data, false);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    if (resolved.isStale) {
        // The renewed blob goes under the key of where the item now is: for a bookmark saved at
        // a.txt whose file was renamed to b.txt, an entry for b.txt is added and the a.txt entry
        // stays.
        const std::string key = standardizedFileLocation(resolved.location);
        try {
            const std::string renewed = createBookmarkData(key);
            const std::lock_guard guard(lock_);
            storeLocked(key, renewed);
        } catch (const std::exception&) {
            // The old blob still resolves; renewing is worth a try next time.
        }
    }
    return resolved.location;
}

std::optional<std::filesystem::path> PelmSecurityBookmarkStore::resolveBookmark(
    std::string_view path) {
    // Reads the blob under the lock, then resolves without it.
    const std::optional<std::string> data = storedData(normalizedFilePath(path));
    if (!data) {
        return std::nullopt;
    }
    return resolveAndRefresh(*data);
}

std::vector<std::filesystem::path> PelmSecurityBookmarkStore::resolveAllBookmarks() {
    BookmarkDictionary dictionary;
    {
        const std::lock_guard guard(lock_);
        dictionary = readDictionaryLocked();
    }
    std::vector<std::filesystem::path> locations;
    for (const auto& entry : dictionary) {
        // Entries that no longer resolve are left out of the result but stay stored.
        if (std::optional<std::filesystem::path> location = resolveAndRefresh(entry.second)) {
            locations.push_back(std::move(*location));
        }
    }
    // stable_sort keeps dictionary order for locations that compare equal.
    std::stable_sort(locations.begin(), locations.end(),
                     [](const std::filesystem::path& lhs, const std::filesystem::path& rhs) {
                         return pathTextLess(lhs.string(), rhs.string());
                     });
    return locations;
}

std::optional<std::filesystem::path> PelmSecurityBookmarkStore::startAccessing(
    std::string_view path) {
    const std::string key = normalizedFilePath(path);
    {
        const std::lock_guard guard(lock_);
        // An active entry is returned without resolving again, so the location recorded at start
        // is reused.
        if (const auto active = activeScopedURLs_.find(key); active != activeScopedURLs_.end()) {
            return active->second;
        }
    }
    std::optional<std::filesystem::path> location = resolveBookmark(key);
    // When the platform refuses access, the resolved location is still returned but nothing is
    // recorded, so stopAccessing will not call stop for it.
    if (location && platform_->startAccessingSecurityScopedResource(*location)) {
        const std::lock_guard guard(lock_);
        activeScopedURLs_.insert_or_assign(key, *location);
    }
    return location;
}

std::vector<std::filesystem::path> PelmSecurityBookmarkStore::startAccessingAllSavedBookmarks() {
    std::vector<std::filesystem::path> locations = resolveAllBookmarks();
    for (const std::filesystem::path& location : locations) {
        // The key comes from the resolved location, not from the dictionary key the entry was
        // stored under.
        const std::string key = standardizedFileLocation(location);
        {
            const std::lock_guard guard(lock_);
            if (activeScopedURLs_.contains(key)) {
                continue;
            }
        }
        // The returned list holds every resolved location, including those the platform refused.
        if (platform_->startAccessingSecurityScopedResource(location)) {
            const std::lock_guard guard(lock_);
            activeScopedURLs_.insert_or_assign(key, location);
        }
    }
    return locations;
}

void PelmSecurityBookmarkStore::stopAccessing(std::string_view path) {
    const std::string key = normalizedFilePath(path);
    std::optional<std::filesystem::path> location;
    {
        const std::lock_guard guard(lock_);
        if (auto active = activeScopedURLs_.find(key); active != activeScopedURLs_.end()) {
            // The entry leaves the map under the lock and the platform's stop runs after the lock
            // is released; a path never started does nothing.
            location = std::move(active->second);
            activeScopedURLs_.erase(active);
        }
    }
    if (location) {
        platform_->stopAccessingSecurityScopedResource(*location);
    }
}

void PelmSecurityBookmarkStore::stopAccessingAll() {
    std::map<std::string, std::filesystem::path> active;
    {
        const std::lock_guard guard(lock_);
        // Swapping empties the active map in one step under the lock, so the stops run without it.
        active.swap(activeScopedURLs_);
    }
    for (const auto& entry : active) {
        platform_->stopAccessingSecurityScopedResource(entry.second);
    }
}

void PelmSecurityBookmarkStore::removeBookmark(std::string_view path) {
    const std::string key = normalizedFilePath(path);
    stopAccessing(key);
    const std::lock_guard guard(lock_);
    BookmarkDictionary dictionary = readDictionaryLocked();
    // Both the text as given and its normalized form are erased, covering an entry stored under
    // either spelling.
    dictionary.erase(std::string(path));
    dictionary.erase(key);
    writeDictionaryLocked(dictionary);
}

std::map<std::string, std::filesystem::path> PelmSecurityBookmarkStore::activeScopedURLs() const {
    const std::lock_guard guard(lock_);
    // Returns a copy, so the caller reads it without holding the lock.
    return activeScopedURLs_;
}

}  // namespace pelm
