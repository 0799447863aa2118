#include "pelmkit/core/files/PelmFileContents.h"

#include "pelmkit/core/files/PelmFileDescriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <limits>

namespace pelm {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void throwReadError(const char* what, const fs::path& file, std::error_code code) {
    throw fs::filesystem_error(what, file, code);
}

[[noreturn]] void throwSystemReadError(const char* what, const fs::path& file) {
    throwReadError(what, file, std::error_code(errno, std::generic_category()));
}

// Reads until the end of the file or until more than `limit` bytes have arrived, whichever comes
// first, so that a file growing behind the caller's back cannot take all memory.
std::optional<std::string> readAtMost(int descriptor, std::size_t limit) {
    std::string bytes;
    std::array<char, 65536> buffer{};
    while (bytes.size() <= limit) {
        const ssize_t count = ::read(descriptor, buffer.data(), buffer.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        bytes.append(buffer.data(), static_cast<std::size_t>(count));
    }
    return bytes;
}

class PelmFileRefusalCategory : public std::error_category {
  public:
    const char* name() const noexcept override { return "pelm file refusal"; }
    std::string message(int value) const override {
        switch (static_cast<PelmFileRefusal>(value)) {
            case PelmFileRefusal::notRegularFile:
                return "Not a regular file";
            case PelmFileRefusal::tooLarge:
                return "File larger than the size limit";
        }
        return "Unknown refusal";
    }
};

}  // namespace

std::optional<std::string> readFileContents(const fs::path& file) {
    PelmFileDescriptor descriptor(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!descriptor.isOpen()) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        throwSystemReadError("Could not open file", file);
    }
    std::optional<std::string> bytes = readRemainingBytes(descriptor.get());
    if (!bytes) {
        throwSystemReadError("Could not read file", file);
    }
    return bytes;
}

std::optional<std::string> readFileContents(const fs::path& file, std::error_code& error) {
    error.clear();
    try {
        return readFileContents(file);
    } catch (const fs::filesystem_error& failure) {
        error = failure.code();
        return std::nullopt;
    }
}

const std::error_category& pelmFileRefusalCategory() {
    static const PelmFileRefusalCategory category;
    return category;
}

std::error_code make_error_code(PelmFileRefusal refusal) {
    return {static_cast<int>(refusal), pelmFileRefusalCategory()};
}

std::optional<std::string> readRegularFileContents(const fs::path& file, std::size_t maximumSize) {
    // O_NOCTTY: a terminal put in the file's place must not become this process's terminal.
    PelmFileDescriptor descriptor(
        ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!descriptor.isOpen()) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        throwSystemReadError("Could not open file", file);
    }
    // Asked of the open descriptor, not of the name: a check before the open could be answered
    // by a regular file that something else has replaced by the time it is opened.
    struct stat status {};
    if (::fstat(descriptor.get(), &status) != 0) {
        throwSystemReadError("Could not read file", file);
    }
    if (!S_ISREG(status.st_mode)) {
        throwReadError("Could not read file", file, PelmFileRefusal::notRegularFile);
    }
    const auto size = static_cast<std::uint64_t>(std::max<off_t>(status.st_size, 0));
    const std::string tooLarge =
        "Could not read file larger than " + std::to_string(maximumSize) + " bytes";
    if (size > maximumSize) {
        throwReadError(tooLarge.c_str(), file, PelmFileRefusal::tooLarge);
    }
    // Reads of a regular file do not wait anyway, except on one under a mandatory lock, where
    // O_NONBLOCK would turn the wait into a failure.
    const int flags = ::fcntl(descriptor.get(), F_GETFL);
    if (flags < 0 || ::fcntl(descriptor.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        throwSystemReadError("Could not read file", file);
    }
    std::optional<std::string> bytes = readAtMost(descriptor.get(), maximumSize);
    if (!bytes) {
        throwSystemReadError("Could not read file", file);
    }
    if (bytes->size() > maximumSize) {
        throwReadError(tooLarge.c_str(), file, PelmFileRefusal::tooLarge);
    }
    return bytes;
}

std::optional<std::string> readRemainingBytes(int descriptor) {
    return readAtMost(descriptor, std::numeric_limits<std::size_t>::max());
}

std::optional<std::string> readRemainingBytes(int descriptor, std::size_t limit) {
    return readAtMost(descriptor, limit);
}

bool writeAllBytes(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace pelm
