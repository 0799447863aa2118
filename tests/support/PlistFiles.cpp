#include "tests/support/PlistFiles.h"

#include "tests/support/TextFiles.h"

#include <cstdint>
#include <cstdlib>

namespace test_support {

PlistPtr parsePlist(const std::string& bytes) {
    plist_t node = nullptr;
    plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &node);
    return PlistPtr(node);
}

void writePlistFile(const std::filesystem::path& file, plist_t node, PlistFormat format) {
    char* bytes = nullptr;
    std::uint32_t length = 0;
    if (format == PlistFormat::xml) {
        plist_to_xml(node, &bytes, &length);
    } else {
        plist_to_bin(node, &bytes, &length);
    }
    writeFile(file, std::string(bytes, length));
    std::free(bytes);  // NOLINT: libplist hands out malloc'ed bytes
}

std::optional<std::string> plistString(plist_t node) {
    if (node == nullptr || plist_get_node_type(node) != PLIST_STRING) {
        return std::nullopt;
    }
    char* text = nullptr;
    plist_get_string_val(node, &text);
    std::string value = text;
    std::free(text);  // NOLINT: libplist hands out malloc'ed text
    return value;
}

}  // namespace test_support
