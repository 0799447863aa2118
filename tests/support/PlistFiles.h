#pragma once

#include <plist/plist.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

// One object of a binary property list written byte by byte: an ASCII string, or an array or
// dictionary of references to other objects by their place in the list (a dictionary's keys
// first, then its values).
struct BinaryPlistObject {
    enum class Kind { string, array, dictionary };
    Kind kind = Kind::string;
    std::string text;
    std::vector<std::uint64_t> references;
};

// The "bplist00" bytes of `objects`, the first being the top object. For lists that libplist
// cannot be asked to write: nested too deep for its recursion, objects shared or containing
// themselves.
std::string binaryPlistBytes(const std::vector<BinaryPlistObject>& objects);

// A domain {k = (((...)));} whose value is `arrays` (at least one) arrays nested one in another,
// the innermost empty, as a binary property list. With `referencesEach` above one, each array
// holds the next that many times: one object shared, unfolding to referencesEach^arrays nodes.
std::string nestedArraysBinaryPlist(std::size_t arrays, std::size_t referencesEach = 1);

// The text of a string node; absent for a missing node or one of another type.
std::optional<std::string> plistString(plist_t node);

}  // namespace test_support
