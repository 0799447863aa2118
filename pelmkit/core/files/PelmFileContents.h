#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace pelm {

// The whole content of `file`; absent when no such file exists. Any other failure throws
// std::filesystem::filesystem_error ("Could not open file", "Could not read file") naming the
// file and the system's error.
std::optional<std::string> readFileContents(const std::filesystem::path& file);
// The same for callers that treat every failure alike: absent, with `error` saying why (it
// stays clear for a missing file).
std::optional<std::string> readFileContents(const std::filesystem::path& file,
                                            std::error_code& error);

// Why readRegularFileContents refused a file, as error codes of a category of their own.
enum class PelmFileRefusal {
    notRegularFile = 1,
    tooLarge,
};
const std::error_category& pelmFileRefusalCategory();
std::error_code make_error_code(PelmFileRefusal refusal);

// The whole content of a file that a program keeps for itself in a folder where anything can be
// put in its place. Absent when no such file exists. The open does not wait (a FIFO would block
// until some writer opened it), only a regular file is read (a device such as /dev/zero never
// ends), and a file of more than `maximumSize` bytes is refused before a byte is read. A symbolic
// link is followed and the file it leads to is checked. A refusal throws
// std::filesystem::filesystem_error with a PelmFileRefusal code; other failures throw as
// readFileContents does.
std::optional<std::string> readRegularFileContents(const std::filesystem::path& file,
                                                   std::size_t maximumSize);

// Everything left to read from an open descriptor; absent when a read fails, with errno saying
// why.
std::optional<std::string> readRemainingBytes(int descriptor);
// The same, but once more than `limit` bytes have arrived the read stops: a result longer than
// `limit` says that the rest was left unread (what arrived past the limit is kept, at most one
// read's worth).
std::optional<std::string> readRemainingBytes(int descriptor, std::size_t limit);

// Writes all of `bytes` to an open descriptor, however many writes that takes; false when a
// write fails, with errno saying why.
bool writeAllBytes(int descriptor, std::string_view bytes);

}  // namespace pelm

template <>
struct std::is_error_code_enum<pelm::PelmFileRefusal> : std::true_type {};
