#include "dovrel/core/store/AtomicFileIO.h"

#include "dovrel/core/models/Uuid.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <system_error>

namespace dovrel::AtomicFileIO {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void throwSystemError(const std::string& what, const fs::path& path, int error) {
    throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

// Owns a descriptor so that every early exit closes it.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    // Closes now and reports the result: on some file systems a failed write shows only here.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

  private:
    int fd_;
};

std::string randomSuffix() {
    std::string text = Uuid::random().toString().substr(0, 8);
    for (char& character : text) {
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    }
    return text;
}

// A new, empty file next to `target` whose name no other writer uses. A fixed name would let two
// processes writing at once interleave their bytes in one temporary file and rename the mix into
// place.
std::pair<fs::path, int> createTemporarySibling(const fs::path& target) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = target;
        candidate.replace_filename("." + target.filename().string() + ".tmp-" + randomSuffix());
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            return {candidate, fd};
        }
        if (errno != EEXIST) {
            throwSystemError("Could not create a temporary file", candidate, errno);
        }
    }
    throwSystemError("Could not create a temporary file", target, EEXIST);
}

void writeAll(int fd, std::string_view bytes, const fs::path& path) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throwSystemError("Could not write file", path, errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Makes the rename itself durable; a folder that cannot be synced (some file systems refuse) is
// no reason to fail a write that has already taken place.
void syncFolder(const fs::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

std::optional<std::string> readWholeFile(const fs::path& path) {
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        throwSystemError("Could not open file", path, errno);
    }
    std::string content;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            throwSystemError("Could not read file", path, errno);
        }
        if (count == 0) {
            return content;
        }
        content.append(buffer, static_cast<std::size_t>(count));
    }
}

void replaceFile(const fs::path& path, std::string_view bytes) {
    auto [temporary, fd] = createTemporarySibling(path);
    Descriptor file(fd);
    try {
        writeAll(file.get(), bytes, temporary);
        if (::fsync(file.get()) != 0) {
            throwSystemError("Could not flush file", temporary, errno);
        }
        if (file.close() != 0) {
            throwSystemError("Could not close file", temporary, errno);
        }
        if (::rename(temporary.c_str(), path.c_str()) != 0) {
            throwSystemError("Could not replace file", path, errno);
        }
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    syncFolder(path.parent_path());
}

fs::path moveAside(const fs::path& path, const std::string& preferredName) {
    for (int attempt = 1; attempt < 1000; ++attempt) {
        fs::path candidate = path;
        candidate.replace_filename(attempt == 1 ? preferredName
                                                : preferredName + "-" + std::to_string(attempt));
        // link + unlink never replaces an existing file, unlike rename.
        if (::link(path.c_str(), candidate.c_str()) == 0) {
            ::unlink(path.c_str());
            syncFolder(path.parent_path());
            return candidate;
        }
        if (errno == EEXIST) {
            continue;
        }
        // No hard links here (a folder in the way, or a file system without them): rename, after
        // making sure nothing of that name exists.
        std::error_code ignored;
        if (fs::exists(fs::symlink_status(candidate, ignored))) {
            continue;
        }
        if (::rename(path.c_str(), candidate.c_str()) != 0) {
            throwSystemError("Could not set the file aside", path, errno);
        }
        syncFolder(path.parent_path());
        return candidate;
    }
    throwSystemError("Could not set the file aside", path, EEXIST);
}

}  // namespace dovrel::AtomicFileIO
