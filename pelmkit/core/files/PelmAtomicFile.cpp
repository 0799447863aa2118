#include "pelmkit/core/files/PelmAtomicFile.h"

#include "pelmkit/core/files/PelmFileContents.h"
#include "pelmkit/core/files/PelmFileDescriptor.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__linux__)
#include <linux/fs.h>
#endif

#include <cerrno>
#include <random>
#include <utility>
#include <vector>

namespace pelm::PelmAtomicFile {

namespace fs = std::filesystem;

namespace {

constexpr int kNameAttempts = 100;
constexpr int kAsideAttempts = 1000;

[[noreturn]] void throwSystemError(const char* what, const fs::path& path, int error) {
    throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

// The random part of a temporary name: groups of characters from one alphabet, joined by "-".
struct RandomPartShape {
    std::string_view alphabet;
    std::vector<std::size_t> groupLengths;
};

RandomPartShape shapeOf(TemporaryNaming naming) {
    switch (naming) {
        case TemporaryNaming::sixRandomCharacters:
            return {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", {6}};
        case TemporaryNaming::tmpAndEightHexDigits:
            return {"0123456789abcdef", {8}};
        case TemporaryNaming::uuidShaped:
            return {"0123456789ABCDEF", {8, 4, 4, 4, 12}};
    }
    return {};
}

std::string randomPartOfName(TemporaryNaming naming) {
    const RandomPartShape shape = shapeOf(naming);
    std::random_device entropy;
    std::uniform_int_distribution<std::size_t> pick(0, shape.alphabet.size() - 1);
    std::string text;
    for (const std::size_t length : shape.groupLengths) {
        if (!text.empty()) {
            text.push_back('-');
        }
        for (std::size_t index = 0; index < length; ++index) {
            text.push_back(shape.alphabet[pick(entropy)]);
        }
    }
    return text;
}

bool isRandomPartOfName(std::string_view text, TemporaryNaming naming) {
    const RandomPartShape shape = shapeOf(naming);
    for (std::size_t group = 0; group < shape.groupLengths.size(); ++group) {
        if (group > 0) {
            if (text.empty() || text.front() != '-') {
                return false;
            }
            text.remove_prefix(1);
        }
        const std::size_t length = shape.groupLengths[group];
        if (text.size() < length ||
            text.substr(0, length).find_first_not_of(shape.alphabet) != std::string_view::npos) {
            return false;
        }
        text.remove_prefix(length);
    }
    return text.empty();
}

// Whether the file system forbids replacing or rewriting the file, whatever its permissions (the
// flags chattr(1) and chflags(1) set). A file that cannot be opened, or a file system that keeps
// no such flags, says no.
bool isImmutableOrAppendOnly(const fs::path& file) {
#if defined(__linux__)
    const PelmFileDescriptor descriptor(
        ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
    int flags = 0;
    return descriptor.isOpen() && ::ioctl(descriptor.get(), FS_IOC_GETFLAGS, &flags) == 0 &&
           (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
#elif defined(__APPLE__)
    struct stat status {};
    return ::lstat(file.c_str(), &status) == 0 &&
           (status.st_flags & (UF_IMMUTABLE | UF_APPEND | SF_IMMUTABLE | SF_APPEND)) != 0;
#else
    (void)file;
    return false;
#endif
}

fs::path folderOf(const fs::path& file) {
    return file.parent_path().empty() ? fs::path(".") : file.parent_path();
}

fs::path sibling(const fs::path& file, const std::string& name) {
    fs::path path = file;
    path.replace_filename(name);
    return path;
}

// A new, empty file beside `target` whose name no other writer uses.
std::pair<fs::path, int> createTemporarySibling(const fs::path& target, const Options& options) {
    const std::string prefix = temporaryNamePrefix(target, options.naming);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        fs::path candidate = sibling(target, prefix + randomPartOfName(options.naming));
        const int descriptor =
            ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, options.permissions);
        if (descriptor >= 0) {
            return {std::move(candidate), descriptor};
        }
        if (errno != EEXIST) {
            throwSystemError("Could not create a temporary file", candidate, errno);
        }
    }
    throwSystemError("Could not create a temporary file", target, EEXIST);
}

void completeAndReplace(PelmFileDescriptor& file, const fs::path& temporary, const fs::path& target,
                        std::string_view bytes, const Options& options) {
    if (options.exactPermissions && ::fchmod(file.get(), options.permissions) != 0) {
        throwSystemError("Could not set the permissions of file", temporary, errno);
    }
    if (!writeAllBytes(file.get(), bytes)) {
        throwSystemError("Could not write file", temporary, errno);
    }
    if (options.flushToDisk && ::fsync(file.get()) != 0) {
        throwSystemError("Could not flush file", temporary, errno);
    }
    if (file.close() != 0) {
        throwSystemError("Could not close file", temporary, errno);
    }
    if (options.beforeReplacing) {
        options.beforeReplacing();
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        throwSystemError("Could not replace file", target, errno);
    }
}

}  // namespace

std::string temporaryNamePrefix(const fs::path& target, TemporaryNaming naming) {
    std::string prefix(1, '.');
    prefix += target.filename().string();
    prefix += naming == TemporaryNaming::tmpAndEightHexDigits ? ".tmp-" : ".";
    return prefix;
}

std::size_t removeLeftoverTemporaries(const fs::path& target, TemporaryNaming naming) {
    const std::string prefix = temporaryNamePrefix(target, naming);
    std::error_code error;
    fs::directory_iterator entries(folderOf(target), error);
    if (error) {
        return 0;
    }
    std::size_t removed = 0;
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::directory_entry& entry = *entries;
        const std::string name = entry.path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            !isRandomPartOfName(std::string_view(name).substr(prefix.size()), naming)) {
            continue;
        }
        // A writer creates its temporary file as a regular file; anything else of that name was
        // put there by someone else.
        if (entry.is_regular_file(error) && !entry.is_symlink(error) &&
            ::unlink(entry.path().c_str()) == 0) {
            ++removed;
        }
    }
    if (removed > 0) {
        syncFolder(folderOf(target));
    }
    return removed;
}

void replace(const fs::path& target, std::string_view bytes, const Options& options) {
    auto [temporary, descriptor] = createTemporarySibling(target, options);
    PelmFileDescriptor file(descriptor);
    try {
        completeAndReplace(file, temporary, target, bytes, options);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    if (options.flushToDisk) {
        syncFolder(folderOf(target));
    }
}

void replace(const fs::path& target, std::string_view bytes, const Options& options,
             std::error_code& error) {
    error.clear();
    try {
        replace(target, bytes, options);
    } catch (const fs::filesystem_error& failure) {
        error = failure.code();
    }
}

void checkReplaceable(const fs::path& target, TemporaryNaming naming) {
    std::error_code error;
    if (!fs::is_directory(folderOf(target), error)) {
        return;
    }
    try {
        auto [temporary, descriptor] = createTemporarySibling(target, {.naming = naming});
        ::close(descriptor);
        ::unlink(temporary.c_str());
    } catch (const fs::filesystem_error& failure) {
        // The folder is named too: it is what refused, not the file.
        throw fs::filesystem_error("Could not create a file beside it", target, folderOf(target),
                                   failure.code());
    }
    if (isImmutableOrAppendOnly(target)) {
        throwSystemError("Could not replace file", target, EPERM);
    }
}

SetAsideResult setAside(const fs::path& file, const std::string& preferredName, AsideMode mode) {
    for (int attempt = 1; attempt < kAsideAttempts; ++attempt) {
        std::string name = preferredName;
        if (attempt > 1) {
            name += '-';
            name += std::to_string(attempt);
        }
        const fs::path candidate = sibling(file, name);
        // link never replaces an existing file, unlike rename.
        if (::link(file.c_str(), candidate.c_str()) == 0) {
            if (mode == AsideMode::move) {
                ::unlink(file.c_str());
            }
            syncFolder(folderOf(file));
            return {candidate, mode == AsideMode::keepName};
        }
        if (errno == EEXIST) {
            continue;
        }
        // No hard links here (a folder in the way, or a file system without them): rename,
        // after making sure nothing of that name exists.
        std::error_code ignored;
        if (fs::exists(fs::symlink_status(candidate, ignored))) {
            continue;
        }
        if (::rename(file.c_str(), candidate.c_str()) != 0) {
            throwSystemError("Could not set the file aside", file, errno);
        }
        syncFolder(folderOf(file));
        return {candidate, false};
    }
    throwSystemError("Could not set the file aside", file, EEXIST);
}

void syncFolder(const fs::path& folder) {
    const PelmFileDescriptor descriptor(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (descriptor.isOpen()) {
        ::fsync(descriptor.get());
    }
}

}  // namespace pelm::PelmAtomicFile
