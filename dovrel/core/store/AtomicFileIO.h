#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Whole-file reads and replacements for documents that more than one process rewrites. Failures
// throw std::filesystem::filesystem_error naming the path and the system's error.
namespace dovrel::AtomicFileIO {

// The whole content of `path`; absent when no such file exists.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

// Replaces `path` with `bytes` so that a reader sees the old or the new content, never a mix: the
// bytes go to a freshly created file of a unique name in the same folder, are flushed to the disk
// and then renamed over `path`. The new file gets the default mode (0666 less the umask).
void replaceFile(const std::filesystem::path& path, std::string_view bytes);

// Renames `path` to `preferredName` in the same folder, or to `preferredName` + "-2", "-3", ...
// when that name is taken; never replaces an existing file. Returns the new path.
std::filesystem::path moveAside(const std::filesystem::path& path,
                                const std::string& preferredName);

}  // namespace dovrel::AtomicFileIO
