#pragma once

#include <plist/plist.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace platform {

// Owns one libplist node.
struct PlistDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

class InvalidDomainError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// User-defaults domains kept as binary property lists in a folder laid out like macOS's
// ~/Library/Preferences: "<domain>.plist", ".GlobalPreferences.plist" for NSGlobalDomain, and
// "ByHost/<domain>.<host-id>.plist" for current-host values. Writers of one domain are serialised
// across processes with a per-domain flock and replace the file atomically.
class PreferenceStore {
public:
    explicit PreferenceStore(std::filesystem::path root);

    // $DOVREL_PREFERENCES_DIR, else ${XDG_DATA_HOME:-$HOME/.local/share}/Fennimor/Preferences.
    static std::filesystem::path defaultRoot();

    const std::filesystem::path& root() const { return root_; }

    // The file of a domain. Throws InvalidDomainError for a name that is not a plain domain
    // (a "/", "..", a leading "."); an absolute-path domain is re-rooted under the root.
    std::filesystem::path domainPath(const std::string& domain, bool currentHost) const;
    bool domainExists(const std::string& domain, bool currentHost) const;

    // The whole domain as a dictionary node (never null). A missing or corrupt file reads as an
    // empty dictionary.
    PlistPtr readDomain(const std::string& domain, bool currentHost) const;
    // One key's node copied out, absent when the key is not there.
    PlistPtr readKey(const std::string& domain, const std::string& key, bool currentHost) const;

    // Read-modify-write of one domain under its lock. `edit` receives the domain dictionary and
    // changes it in place. A corrupt file is moved aside (with a warning on standard error)
    // before it is replaced. Throws std::runtime_error when the file cannot be written.
    void modifyDomain(const std::string& domain, bool currentHost,
                      const std::function<void(plist_t dictionary)>& edit);

    // Conveniences for the kit's own user defaults.
    std::optional<std::string> readString(const std::string& domain, const std::string& key) const;
    void writeString(const std::string& domain, const std::string& key, const std::string& value);
    void removeKey(const std::string& domain, const std::string& key);

private:
    std::filesystem::path root_;
};

}  // namespace platform
