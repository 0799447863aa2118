#include "platform/prefstore/PreferenceStore.h"

#include "pelmkit/core/files/PelmApplicationSupport.h"
#include "pelmkit/core/files/PelmAtomicFile.h"
#include "pelmkit/core/files/PelmFileContents.h"
#include "pelmkit/core/files/PelmFileLock.h"
#include "pelmkit/core/files/PelmHomeFolder.h"
#include "pelmkit/core/plist/PelmPlistLimits.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <system_error>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kGlobalDomain = "NSGlobalDomain";
constexpr const char* kGlobalFileStem = ".GlobalPreferences";
// NAME_MAX is 255; a current-host file adds "." + 36-character host id + ".plist" to the name.
constexpr std::size_t kMaxDomainLength = 200;
// Far beyond any real domain; a larger file is not a preference file, and reading it whole
// would only cost memory. libplist takes lengths of 32 bits.
constexpr std::size_t kMaximumDomainFileSize = 64 * 1024 * 1024;
static_assert(kMaximumDomainFileSize <= UINT32_MAX);
// The domain files are private to the user, and their temporary files are named
// ".<file>.XXXXXX" beside them.
constexpr auto kTemporaryNaming = pelm::PelmAtomicFile::TemporaryNaming::sixRandomCharacters;

bool isGlobalDomainAlias(const std::string& domain) {
    return domain == kGlobalDomain || domain == "-g" || domain == "-globalDomain" ||
           domain == "Apple Global Domain";
}

bool hasControlCharacter(const std::string& text) {
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) {
            return true;
        }
    }
    return false;
}

// Why a plain domain name cannot be a file name of the store; nothing when it can.
std::optional<std::string> plainDomainRefusal(const std::string& name) {
    if (name.empty()) {
        return "a domain name cannot be empty";
    }
    if (name.size() > kMaxDomainLength) {
        return "a domain name cannot be longer than " + std::to_string(kMaxDomainLength) + " bytes";
    }
    if (name.find('/') != std::string::npos) {
        return "a domain name cannot contain \"/\"";
    }
    if (name.find("..") != std::string::npos) {
        return "a domain name cannot contain \"..\"";
    }
    if (name.front() == '.') {
        return "a domain name cannot begin with \".\"";
    }
    if (hasControlCharacter(name)) {
        return "a domain name cannot contain control characters";
    }
    return std::nullopt;
}

std::vector<std::string> splitPathComponents(const std::string& path) {
    std::vector<std::string> components;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        std::string component = path.substr(start, end - start);
        if (!component.empty() && component != ".") {
            components.push_back(std::move(component));
        }
        start = end + 1;
    }
    return components;
}

// A domain after its spelling has been understood: a plain domain, or a path re-rooted under
// "Home" or "Root".
struct ResolvedDomain {
    enum class Kind { plain, home, absolute };
    Kind kind = Kind::plain;
    std::string plainName;
    std::vector<std::string> components;
};

bool startsWithComponents(const std::vector<std::string>& path,
                          const std::vector<std::string>& prefix) {
    if (prefix.size() > path.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (path[i] != prefix[i]) {
            return false;
        }
    }
    return true;
}

// Paths inside the user's home are spelled with "~" so that "$HOME/Library/Preferences/x" and
// "~/Library/Preferences/x" reach the same file, as they do on macOS.
std::optional<std::vector<std::string>> homeRelativeComponents(
    const std::vector<std::string>& absolute) {
    const std::optional<fs::path> home = pelm::currentUserHomeFolder();
    if (!home || !home->is_absolute()) {
        return std::nullopt;
    }
    std::vector<std::string> homeComponents = splitPathComponents(home->string());
    for (const std::string& component : homeComponents) {
        if (component == "..") {
            return std::nullopt;
        }
    }
    if (homeComponents.empty() || !startsWithComponents(absolute, homeComponents)) {
        return std::nullopt;
    }
    return std::vector<std::string>(absolute.begin() + static_cast<long>(homeComponents.size()),
                                    absolute.end());
}

// The two home paths that are one of the store's plain domains on macOS too: the preferences
// folder itself and an application's own container.
std::optional<std::string> plainDomainOfHomePath(const std::vector<std::string>& components) {
    std::string name;
    if (components.size() == 3 && startsWithComponents(components, {"Library", "Preferences"})) {
        name = components[2];
    } else if (components.size() == 7 &&
               startsWithComponents(components, {"Library", "Containers"}) &&
               components[3] == "Data" && components[4] == "Library" &&
               components[5] == "Preferences" && components[6] == components[2]) {
        name = components[6];
    } else {
        return std::nullopt;
    }
    if (name == kGlobalFileStem) {
        return std::string(kGlobalDomain);
    }
    if (plainDomainRefusal(name)) {
        return std::nullopt;
    }
    return name;
}

ResolvedDomain resolvePathDomain(const std::string& domain) {
    bool fromHome = domain.front() == '~';
    if (fromHome && domain.size() > 1 && domain[1] != '/') {
        throw InvalidDomainError("another user's home folder (\"~name\") is not supported");
    }
    std::vector<std::string> components = splitPathComponents(fromHome ? domain.substr(1) : domain);
    for (const std::string& component : components) {
        if (component == "..") {
            throw InvalidDomainError("a domain path cannot contain \"..\"");
        }
        if (hasControlCharacter(component)) {
            throw InvalidDomainError("a domain path cannot contain control characters");
        }
    }
    if (!fromHome) {
        if (auto relative = homeRelativeComponents(components)) {
            components = std::move(*relative);
            fromHome = true;
        }
    }
    if (components.empty()) {
        throw InvalidDomainError("a domain path must name a file");
    }
    std::string& last = components.back();
    constexpr std::string_view kSuffix = ".plist";
    if (last.size() >= kSuffix.size() &&
        last.compare(last.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0) {
        last.resize(last.size() - kSuffix.size());
    }
    if (last.empty()) {
        throw InvalidDomainError("a domain path must name a file");
    }
    if (fromHome) {
        if (auto plain = plainDomainOfHomePath(components)) {
            return {ResolvedDomain::Kind::plain, *plain, {}};
        }
        return {ResolvedDomain::Kind::home, {}, std::move(components)};
    }
    return {ResolvedDomain::Kind::absolute, {}, std::move(components)};
}

ResolvedDomain resolveDomain(const std::string& domain) {
    if (isGlobalDomainAlias(domain)) {
        return {ResolvedDomain::Kind::plain, kGlobalDomain, {}};
    }
    if (!domain.empty() && (domain.front() == '/' || domain.front() == '~')) {
        return resolvePathDomain(domain);
    }
    if (auto refusal = plainDomainRefusal(domain)) {
        throw InvalidDomainError(*refusal);
    }
    return {ResolvedDomain::Kind::plain, domain, {}};
}

std::string fileStemOf(const std::string& plainName) {
    return plainName == kGlobalDomain ? kGlobalFileStem : plainName;
}

// --- Files -------------------------------------------------------------------------------------

// The whole file, or nothing when it does not exist (a path domain whose folder is a file does
// not exist either). A FIFO, a device or a file beyond the size limit in a domain's place is an
// error like an unreadable file: it is nobody's preferences, and it stays as it is.
std::optional<std::string> readWholeFile(const fs::path& file) {
    try {
        return pelm::readRegularFileContents(file, kMaximumDomainFileSize);
    } catch (const fs::filesystem_error& failure) {
        if (failure.code() == std::errc::not_a_directory) {
            return std::nullopt;
        }
        throw std::system_error(failure.code(), "Could not read " + file.string());
    }
}

enum class FileState { missing, valid, corrupt };

struct LoadedDomain {
    PlistPtr dictionary;
    FileState state = FileState::missing;
};

PlistPtr newDictionary() {
    return PlistPtr(plist_new_dict());
}

LoadedDomain loadDomain(const fs::path& file) {
    std::optional<std::string> bytes = readWholeFile(file);
    if (!bytes) {
        return {newDictionary(), FileState::missing};
    }
    // An empty file holds no value to lose; treat it as an empty domain rather than corrupt.
    if (bytes->empty()) {
        return {newDictionary(), FileState::valid};
    }
    // Unparseable, not a dictionary, or nested deeper than libplist can follow without
    // overflowing its stack: the file is damaged.
    PlistPtr node = pelm::PelmPlist::parseDictionary(*bytes);
    if (!node) {
        return {newDictionary(), FileState::corrupt};
    }
    return {std::move(node), FileState::valid};
}

std::string utcTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    std::array<char, 32> text{};
    std::size_t length = std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &parts);
    return std::string(text.data(), length);
}

// Keeps a corrupt file as "<file>.corrupt-<UTC time>". With keepName the file stays where it is
// too (a hard link), so that the rename that follows replaces it without a moment in which the
// domain has no file.
void setCorruptFileAside(const fs::path& file, pelm::PelmAtomicFile::AsideMode mode) {
    pelm::PelmAtomicFile::SetAsideResult aside;
    try {
        aside = pelm::PelmAtomicFile::setAside(
            file, file.filename().string() + ".corrupt-" + utcTimestamp(), mode);
    } catch (const fs::filesystem_error& failure) {
        throw std::system_error(failure.code(), "Could not move aside " + file.string());
    }
    std::fprintf(stderr, "warning: %s is not a readable property list; %s %s\n", file.c_str(),
                 aside.nameKept ? "kept it as" : "moved it to", aside.keptAs.c_str());
}

void replaceFileAtomically(const fs::path& file, const std::string& bytes, bool keepOldAsCorrupt) {
    pelm::PelmAtomicFile::Options options{.naming = kTemporaryNaming, .permissions = 0600};
    if (keepOldAsCorrupt) {
        options.beforeReplacing = [&file] {
            setCorruptFileAside(file, pelm::PelmAtomicFile::AsideMode::keepName);
        };
    }
    try {
        pelm::PelmAtomicFile::replace(file, bytes, options);
    } catch (const fs::filesystem_error& failure) {
        throw std::system_error(failure.code(), "Could not write " + file.string());
    }
}

// Serialises the writers of one domain across processes. The lock files live in a ".locks"
// folder beside the domains; one that is no lock file of this user (a link, a folder, another
// user's file) is refused, left as it is, and named.
pelm::PelmFileLock lockDomain(const fs::path& file) {
    const fs::path locks = file.parent_path() / ".locks";
    pelm::createDirectoriesKeepingFennimorPrivate(locks);
    const fs::path lockFile = locks / (file.filename().string() + ".lock");
    try {
        return pelm::PelmFileLock(lockFile, 0600);
    } catch (const fs::filesystem_error& failure) {
        throw std::system_error(failure.code(), "Could not lock domain " + file.string() + " (" +
                                                    lockFile.string() + ")");
    }
}

std::string hexDigits(uint64_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = kDigits[value & 0xf];
        value >>= 4;
    }
    return text;
}

uint64_t fnv1a(const std::string& text, uint64_t seed) {
    uint64_t hash = seed;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// macOS names ByHost files after the hardware UUID. The closest stable id of a Linux machine is
// its systemd/D-Bus machine id, which is a 128-bit value as well, so it is written the same way
// (upper-case 8-4-4-4-12). A machine without one (a bare container) gets a UUID-shaped hash of
// its host name, which is at least stable for the machine.
std::string readHostIdentifier() {
    for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream input(file);
        std::string line;
        if (input && std::getline(input, line)) {
            if (auto identifier = PreferenceStore::hostIdentifierFromMachineId(line)) {
                return *identifier;
            }
        }
    }
    std::array<char, 256> name{};
    ::gethostname(name.data(), name.size() - 1);
    std::string host(name.data());
    std::string digits = hexDigits(fnv1a(host, 0xcbf29ce484222325ULL)) +
                         hexDigits(fnv1a(host, 0x84222325cbf29ce4ULL));
    return *PreferenceStore::hostIdentifierFromMachineId(digits);
}

}  // namespace

PreferenceStore::PreferenceStore(fs::path root)
    : PreferenceStore(std::move(root), currentHostIdentifier()) {}

PreferenceStore::PreferenceStore(fs::path root, std::string hostIdentifier)
    : root_(std::move(root)), hostIdentifier_(std::move(hostIdentifier)) {}

fs::path PreferenceStore::defaultRoot() {
    return pelm::preferencesDirectory();
}

std::optional<std::string> PreferenceStore::hostIdentifierFromMachineId(
    const std::string& machineId) {
    std::string trimmed = machineId;
    while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == ' ')) {
        trimmed.pop_back();
    }
    if (trimmed.size() != 32) {
        return std::nullopt;
    }
    std::string uuid;
    for (std::size_t i = 0; i < trimmed.size(); ++i) {
        char c = trimmed[i];
        if (c >= 'a' && c <= 'f') {
            c = static_cast<char>(c - 'a' + 'A');
        } else if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
            return std::nullopt;
        }
        if (i == 8 || i == 12 || i == 16 || i == 20) {
            uuid += '-';
        }
        uuid += c;
    }
    return uuid;
}

std::string PreferenceStore::currentHostIdentifier() {
    // Read once: stores are cheap to make, and the machine id does not change while we run.
    static const std::string identifier = readHostIdentifier();
    return identifier;
}

std::optional<std::string> PreferenceStore::canonicalDomain(const std::string& domain) {
    ResolvedDomain resolved = resolveDomain(domain);
    if (resolved.kind != ResolvedDomain::Kind::plain) {
        return std::nullopt;
    }
    return resolved.plainName;
}

fs::path PreferenceStore::domainPath(const std::string& domain, bool currentHost) const {
    ResolvedDomain resolved = resolveDomain(domain);
    switch (resolved.kind) {
        case ResolvedDomain::Kind::plain:
            if (currentHost) {
                return root_ / "ByHost" /
                       (fileStemOf(resolved.plainName) + "." + hostIdentifier_ + ".plist");
            }
            return root_ / (fileStemOf(resolved.plainName) + ".plist");
        case ResolvedDomain::Kind::home:
        case ResolvedDomain::Kind::absolute: {
            fs::path file = root_ / (resolved.kind == ResolvedDomain::Kind::home ? "Home" : "Root");
            for (std::size_t i = 0; i + 1 < resolved.components.size(); ++i) {
                file /= resolved.components[i];
            }
            return file / (resolved.components.back() + ".plist");
        }
    }
    throw InvalidDomainError("unknown domain kind");
}

bool PreferenceStore::domainExists(const std::string& domain, bool currentHost) const {
    std::error_code error;
    return fs::is_regular_file(domainPath(domain, currentHost), error);
}

PlistPtr PreferenceStore::readDomain(const std::string& domain, bool currentHost) const {
    return loadDomain(domainPath(domain, currentHost)).dictionary;
}

PlistPtr PreferenceStore::readKey(const std::string& domain, const std::string& key,
                                  bool currentHost) const {
    PlistPtr dictionary = readDomain(domain, currentHost);
    plist_t item = plist_dict_get_item(dictionary.get(), key.c_str());
    if (item == nullptr) {
        return nullptr;
    }
    return PlistPtr(plist_copy(item));
}

void PreferenceStore::modifyDomain(const std::string& domain, bool currentHost,
                                   const std::function<void(plist_t dictionary)>& edit) {
    fs::path file = domainPath(domain, currentHost);
    const pelm::PelmFileLock lock = lockDomain(file);
    LoadedDomain loaded = loadDomain(file);
    std::string before = pelm::PelmPlist::encodeBinary(loaded.dictionary.get());
    edit(loaded.dictionary.get());
    std::string after = pelm::PelmPlist::encodeBinary(loaded.dictionary.get());
    if (after == before) {
        return;
    }
    // Refused here, or the domain would read as damaged from now on.
    if (!pelm::isWithinPlistLimits(after)) {
        throw DomainTooComplexError("the domain would nest arrays and dictionaries more than " +
                                    std::to_string(pelm::kMaximumPlistNesting) +
                                    " levels deep or hold more than " +
                                    std::to_string(pelm::kMaximumPlistNodes) + " values");
    }
    // Every writer of the domain holds its lock, so a temporary file of it that exists now
    // belongs to a writer that was killed before its rename.
    pelm::PelmAtomicFile::removeLeftoverTemporaries(file, kTemporaryNaming);
    replaceFileAtomically(file, after, loaded.state == FileState::corrupt);
}

bool PreferenceStore::removeDomain(const std::string& domain, bool currentHost) {
    fs::path file = domainPath(domain, currentHost);
    if (!fs::exists(file.parent_path())) {
        return false;
    }
    const pelm::PelmFileLock lock = lockDomain(file);
    pelm::PelmAtomicFile::removeLeftoverTemporaries(file, kTemporaryNaming);
    LoadedDomain loaded = loadDomain(file);
    switch (loaded.state) {
        case FileState::missing:
            return false;
        case FileState::corrupt:
            setCorruptFileAside(file, pelm::PelmAtomicFile::AsideMode::move);
            break;
        case FileState::valid:
            if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
                const int error = errno;
                throw std::system_error(error, std::generic_category(),
                                        "Could not remove " + file.string());
            }
            break;
    }
    pelm::PelmAtomicFile::syncFolder(file.parent_path());
    return true;
}

std::optional<std::string> PreferenceStore::readString(const std::string& domain,
                                                       const std::string& key) const {
    PlistPtr node = readKey(domain, key, false);
    if (!node || plist_get_node_type(node.get()) != PLIST_STRING) {
        return std::nullopt;
    }
    return pelm::PelmPlist::stringValue(node.get());
}

void PreferenceStore::writeString(const std::string& domain, const std::string& key,
                                  const std::string& value) {
    modifyDomain(domain, false, [&](plist_t dictionary) {
        plist_dict_set_item(dictionary, key.c_str(), plist_new_string(value.c_str()));
    });
}

void PreferenceStore::removeKey(const std::string& domain, const std::string& key) {
    modifyDomain(domain, false, [&](plist_t dictionary) {
        if (plist_dict_get_item(dictionary, key.c_str()) != nullptr) {
            plist_dict_remove_item(dictionary, key.c_str());
        }
    });
}

}  // namespace platform
