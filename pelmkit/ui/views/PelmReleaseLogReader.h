#pragma once

#include "pelmkit/core/version/PelmBundle.h"
#include "pelmkit/ui/views/PelmReleaseLogRecord.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelm {

// Reads an application's release notes: JSON lines, oldest first. Never fails: what cannot be
// read gives an empty list, and a line that does not decode hides only that line.
namespace PelmReleaseLogReader {

// The records of `app` (compared without regard to case; all records when absent), newest first.
std::vector<PelmReleaseLogRecord> load(const std::filesystem::path& file,
                                       const std::optional<std::string>& app);
// The same for JSON-lines text already read, such as a resource compiled into the program.
std::vector<PelmReleaseLogRecord> parse(std::string_view text,
                                        const std::optional<std::string>& app);
// The same for the bundle's resource "release-log.jsonl".
std::vector<PelmReleaseLogRecord> loadBundled(const std::optional<std::string>& app,
                                              const PelmBundle& bundle);

}  // namespace PelmReleaseLogReader

}  // namespace pelm
