#pragma once

#include "pelmkit/core/plist/PelmPlist.h"

#include <plist/plist.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace platform {

// Owns one libplist node: the owner all our property-list code shares.
using PlistPtr = pelm::PelmPlistPtr;

// A domain name that cannot be mapped onto a file of the store. what() says why.
class InvalidDomainError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// A change that would make a domain nest deeper or hold more than the store reads back (see
// PelmPlistLimits.h). what() says why.
class DomainTooComplexError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// User-defaults domains kept as binary property lists in a folder laid out like macOS's
// ~/Library/Preferences: "<domain>.plist", ".GlobalPreferences.plist" for NSGlobalDomain, and
// "ByHost/<domain>.<host-id>.plist" for current-host values. Writers of one domain are serialised
// across processes with a per-domain flock and replace the file atomically.
//
// Domains spelled as paths, as macOS's `defaults` allows, are re-rooted under the store and never
// leave it: "~/Library/Preferences/<name>" and "~/Library/Containers/<name>/Data/Library/
// Preferences/<name>" are the domain <name> itself (they are the same file on macOS); any other
// "~/<path>" (or an absolute path inside $HOME) is "Home/<path>.plist" and any other absolute
// "/<path>" is "Root/<path>.plist". A path domain has no current-host variant.
class PreferenceStore {
  public:
    explicit PreferenceStore(std::filesystem::path root);
    // For tests that pin the current-host file names.
    PreferenceStore(std::filesystem::path root, std::string hostIdentifier);

    // $DOVREL_PREFERENCES_DIR, else <Application Support>/Fennimor/Preferences, which on Linux is
    // ${XDG_DATA_HOME:-$HOME/.local/share}/Fennimor/Preferences.
    static std::filesystem::path defaultRoot();

    // This machine's id as the ByHost file names carry it, see the definition.
    static std::string currentHostIdentifier();
    // A systemd/D-Bus machine id (32 hex digits) as an upper-case UUID text; nothing for another
    // text.
    static std::optional<std::string> hostIdentifierFromMachineId(const std::string& machineId);

    // The plain domain a spelling names: "NSGlobalDomain" for "-g", "-globalDomain" and
    // "Apple Global Domain", the domain of a path alias, the name itself for a plain name; nothing
    // for a re-rooted path. Throws InvalidDomainError like domainPath.
    static std::optional<std::string> canonicalDomain(const std::string& domain);

    const std::filesystem::path& root() const { return root_; }
    const std::string& hostIdentifier() const { return hostIdentifier_; }

    // The file of a domain. Throws InvalidDomainError for a name that is not a plain domain
    // (empty, a "/", "..", a leading ".", a control character, too long for a file name) and for
    // a path domain with a ".." component; a path domain is re-rooted under the root.
    std::filesystem::path domainPath(const std::string& domain, bool currentHost) const;
    bool domainExists(const std::string& domain, bool currentHost) const;

    // The whole domain as a dictionary node (never null). A missing or corrupt file reads as an
    // empty dictionary, and so does one nested deeper than the limits of PelmPlistLimits.h; a file
    // that exists but cannot be read throws std::system_error, and so does a FIFO, a device or a
    // file larger than 64 MiB in its place.
    PlistPtr readDomain(const std::string& domain, bool currentHost) const;
    // One key's node copied out, absent when the key is not there.
    PlistPtr readKey(const std::string& domain, const std::string& key, bool currentHost) const;

    // Read-modify-write of one domain under its lock. `edit` receives the domain dictionary and
    // changes it in place; the file is only written when the content changed (so editing a missing
    // domain without adding anything creates no file). A corrupt file is kept aside as
    // "<file>.corrupt-<UTC time>" (with a warning on standard error) when it is replaced. Throws
    // std::system_error when the file cannot be read or written, and DomainTooComplexError when
    // the edited domain would exceed the limits of PelmPlistLimits.h; the domain is then unchanged.
    // Temporary files of the domain left by killed writers are removed.
    void modifyDomain(const std::string& domain, bool currentHost,
                      const std::function<void(plist_t dictionary)>& edit);

    // Removes the whole domain under its lock; false when there was no file. A corrupt file is
    // kept aside rather than deleted.
    bool removeDomain(const std::string& domain, bool currentHost);

    // Conveniences for the kit's user defaults over the store (dovrel/startup).
    std::optional<std::string> readString(const std::string& domain, const std::string& key) const;
    void writeString(const std::string& domain, const std::string& key, const std::string& value);
    void removeKey(const std::string& domain, const std::string& key);

  private:
    std::filesystem::path root_;
    std::string hostIdentifier_;
};

}  // namespace platform
