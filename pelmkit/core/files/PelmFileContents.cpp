#include "pelmkit/core/files/PelmFileContents.h"

#include "pelmkit/core/files/PelmFileDescriptor.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace pelm {

namespace fs = std::filesystem;

std::optional<std::string> readFileContents(const fs::path& file) {
    PelmFileDescriptor descriptor(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!descriptor.isOpen()) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        throw fs::filesystem_error("Could not open file", file,
                                   std::error_code(errno, std::generic_category()));
    }
    std::optional<std::string> bytes = readRemainingBytes(descriptor.get());
    if (!bytes) {
        throw fs::filesystem_error("Could not read file", file,
                                   std::error_code(errno, std::generic_category()));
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

std::optional<std::string> readRemainingBytes(int descriptor) {
    std::string bytes;
    std::array<char, 65536> buffer{};
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer.data(), buffer.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (count == 0) {
            return bytes;
        }
        bytes.append(buffer.data(), static_cast<std::size_t>(count));
    }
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
