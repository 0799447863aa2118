#include "platform/prefstore/PreferenceStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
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
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        return std::nullopt;
    }
    std::vector<std::string> homeComponents = splitPathComponents(home);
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

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    // Closes now so that a failing close (a late write error on some file systems) is seen.
    int close() {
        int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

  private:
    int fd_;
};

[[noreturn]] void throwErrno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// The whole file, or nothing when it does not exist.
std::optional<std::string> readWholeFile(const fs::path& file) {
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return std::nullopt;
        }
        throwErrno("Could not read " + file.string());
    }
    std::string bytes;
    std::array<char, 65536> buffer{};
    for (;;) {
        ssize_t count = ::read(fd.get(), buffer.data(), buffer.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            throwErrno("Could not read " + file.string());
        }
        if (count == 0) {
            return bytes;
        }
        bytes.append(buffer.data(), static_cast<std::size_t>(count));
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
    if (bytes->size() > UINT32_MAX) {
        return {newDictionary(), FileState::corrupt};
    }
    plist_t parsed = nullptr;
    plist_from_memory(bytes->data(), static_cast<uint32_t>(bytes->size()), &parsed);
    PlistPtr node(parsed);
    if (!node || plist_get_node_type(node.get()) != PLIST_DICT) {
        return {newDictionary(), FileState::corrupt};
    }
    return {std::move(node), FileState::valid};
}

std::string toBinaryPlist(plist_t node) {
    char* data = nullptr;
    uint32_t length = 0;
    plist_to_bin(node, &data, &length);
    if (data == nullptr) {
        throw std::runtime_error("Could not encode a property list");
    }
    std::string bytes(data, length);
    plist_to_bin_free(data);
    return bytes;
}

void writeAll(int fd, const std::string& bytes, const std::string& what) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            throwErrno(what);
        }
        written += static_cast<std::size_t>(count);
    }
}

// Makes a rename or unlink in the folder durable, so a crash cannot bring back the old file.
void syncFolder(const fs::path& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) {
        ::fsync(fd.get());
    }
}

std::string utcTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    std::array<char, 32> text{};
    std::size_t length = std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &parts);
    return std::string(text.data(), length);
}

// Keeps a corrupt file under a name of its own. With `keepOriginal` the file stays where it is
// too (a hard link), so that the rename that follows replaces it without a moment in which the
// domain has no file.
void setCorruptFileAside(const fs::path& file, bool keepOriginal) {
    std::string base = file.string() + ".corrupt-" + utcTimestamp();
    for (int attempt = 1; attempt < 1000; ++attempt) {
        std::string aside = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        if (keepOriginal) {
            if (::link(file.c_str(), aside.c_str()) == 0) {
                std::fprintf(stderr, "warning: %s is not a readable property list; kept it as %s\n",
                             file.c_str(), aside.c_str());
                return;
            }
            if (errno == EEXIST) {
                continue;
            }
            // A file system without hard links: move the file instead.
            keepOriginal = false;
        }
        if (::access(aside.c_str(), F_OK) == 0) {
            continue;
        }
        if (::rename(file.c_str(), aside.c_str()) != 0) {
            throwErrno("Could not move aside " + file.string());
        }
        std::fprintf(stderr, "warning: %s is not a readable property list; moved it to %s\n",
                     file.c_str(), aside.c_str());
        return;
    }
    throw std::system_error(EEXIST, std::generic_category(),
                            "Could not move aside " + file.string());
}

void replaceFileAtomically(const fs::path& file, const std::string& bytes, bool keepOldAsCorrupt) {
    fs::path folder = file.parent_path();
    std::string temporary = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        throwErrno("Could not write " + file.string());
    }
    try {
        writeAll(fd.get(), bytes, "Could not write " + file.string());
        if (::fsync(fd.get()) != 0 || fd.close() != 0) {
            throwErrno("Could not write " + file.string());
        }
        if (keepOldAsCorrupt) {
            setCorruptFileAside(file, true);
        }
        if (::rename(temporary.c_str(), file.c_str()) != 0) {
            throwErrno("Could not write " + file.string());
        }
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    syncFolder(folder);
}

// Serialises the writers of one domain across processes. The lock files live in a ".locks"
// folder beside the domains and are never removed: removing one would let two writers hold
// "the" lock on two different files.
class DomainLock {
  public:
    explicit DomainLock(const fs::path& file) : fd_(openLockFile(file)) {
        while (::flock(fd_.get(), LOCK_EX) != 0) {
            if (errno != EINTR) {
                throwErrno("Could not lock " + file.string());
            }
        }
    }

  private:
    static int openLockFile(const fs::path& file) {
        fs::path locks = file.parent_path() / ".locks";
        fs::create_directories(locks);
        fs::path lockFile = locks / (file.filename().string() + ".lock");
        int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            throwErrno("Could not lock " + file.string());
        }
        return fd;
    }

    FileDescriptor fd_;
};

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

fs::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return home;
    }
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir) {
        return entry->pw_dir;
    }
    return "/";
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
    if (const char* dir = std::getenv("DOVREL_PREFERENCES_DIR"); dir != nullptr && dir[0] != '\0') {
        return dir;
    }
    fs::path dataHome;
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        dataHome = xdg;
    } else {
        dataHome = homeFolder() / ".local" / "share";
    }
    return dataHome / "Fennimor" / "Preferences";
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
    DomainLock lock(file);
    LoadedDomain loaded = loadDomain(file);
    std::string before = toBinaryPlist(loaded.dictionary.get());
    edit(loaded.dictionary.get());
    std::string after = toBinaryPlist(loaded.dictionary.get());
    if (after == before) {
        return;
    }
    replaceFileAtomically(file, after, loaded.state == FileState::corrupt);
}

bool PreferenceStore::removeDomain(const std::string& domain, bool currentHost) {
    fs::path file = domainPath(domain, currentHost);
    if (!fs::exists(file.parent_path())) {
        return false;
    }
    DomainLock lock(file);
    LoadedDomain loaded = loadDomain(file);
    switch (loaded.state) {
        case FileState::missing:
            return false;
        case FileState::corrupt:
            setCorruptFileAside(file, false);
            break;
        case FileState::valid:
            if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
                throwErrno("Could not remove " + file.string());
            }
            break;
    }
    syncFolder(file.parent_path());
    return true;
}

std::optional<std::string> PreferenceStore::readString(const std::string& domain,
                                                       const std::string& key) const {
    PlistPtr node = readKey(domain, key, false);
    if (!node || plist_get_node_type(node.get()) != PLIST_STRING) {
        return std::nullopt;
    }
    char* text = nullptr;
    plist_get_string_val(node.get(), &text);
    std::string value = text != nullptr ? text : "";
    std::free(text);
    return value;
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
