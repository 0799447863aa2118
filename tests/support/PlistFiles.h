#pragma once

#include <plist/plist.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace test_support {

struct PlistDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
// Owns a property-list node (and everything below it).
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

enum class PlistFormat { xml, binary };

// A property list in any form libplist reads (binary, XML, JSON); null when it does not parse.
PlistPtr parsePlist(const std::string& bytes);

// Writes `node` as a property-list file in `format`, creating the file's folder.
void writePlistFile(const std::filesystem::path& file, plist_t node, PlistFormat format);

// The text of a string node; absent for a missing node or one of another type.
std::optional<std::string> plistString(plist_t node);

}  // namespace test_support
