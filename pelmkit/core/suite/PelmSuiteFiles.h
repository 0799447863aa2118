#pragma once

#include "pelmkit/core/suite/PelmSuiteJSON.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pelm {

// File handling shared by the suite's buses. The suite folder holds what other processes act on
// (commands) and what tells about this user (tiles, status records), so folders this code creates
// are private (0700) and files are written private (0600).
namespace PelmSuiteFiles {

// Creates `folder` and every missing folder above it with mode 0700; true when it exists as a
// folder afterwards.
bool createPrivateDirectories(const std::filesystem::path& folder);

// Replaces `file` whole: the bytes go to a uniquely named hidden file in the same folder (0600),
// which is flushed to disk and renamed over the target, so readers see the old or the new file and
// two writers never share a temporary file. False on any failure; the temporary file is removed.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// The whole file; absent when it is missing or cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path& file);

// Takes `file` away from the folder and gives its bytes: it is first renamed to a unique hidden
// name beside it, so that whoever renames first owns the contents and a file written afterwards
// under the old name is left for the next take; then read and removed. Only a regular file (not
// a link) owned by our effective user is taken. Absent when there was nothing of ours to take;
// a claimed file that cannot be read is removed and gives absent too.
std::optional<std::string> takeOwnFile(const std::filesystem::path& file);

// What another process published counts only while fresh: |now - timestamp| <= maxAgeSeconds,
// senderPID > 0, and a signal-0 probe of the sender succeeds or is refused only for permission.
bool isPublisherFresh(PelmSuiteDate timestamp, std::int32_t senderPID, PelmSuiteDate now,
                      double maxAgeSeconds);

}  // namespace PelmSuiteFiles

}  // namespace pelm
