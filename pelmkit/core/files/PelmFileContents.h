#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace pelm {

// The whole content of `file`; absent when no such file exists. Any other failure throws
// std::filesystem::filesystem_error ("Could not open file", "Could not read file") naming the
// file and the system's error.
std::optional<std::string> readFileContents(const std::filesystem::path& file);
// The same for callers that treat every failure alike: absent, with `error` saying why (it
// stays clear for a missing file).
std::optional<std::string> readFileContents(const std::filesystem::path& file,
                                            std::error_code& error);

// Everything left to read from an open descriptor; absent when a read fails, with errno saying
// why.
std::optional<std::string> readRemainingBytes(int descriptor);

// Writes all of `bytes` to an open descriptor, however many writes that takes; false when a
// write fails, with errno saying why.
bool writeAllBytes(int descriptor, std::string_view bytes);

}  // namespace pelm
