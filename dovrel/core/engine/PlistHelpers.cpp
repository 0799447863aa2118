#include "dovrel/core/engine/PlistHelpers.h"

#include "platform/prefstore/PlistLimits.h"

#include <cstdlib>

namespace dovrel::PlistHelpers {

PlistPtr parseDictionary(const std::string& bytes) {
    // libplist follows nesting by recursion: a list nested too deep would overflow the stack.
    if (bytes.empty() || bytes.size() > UINT32_MAX || !platform::isWithinPlistLimits(bytes)) {
        return nullptr;
    }
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &root);
    PlistPtr owned(root);
    if (root == nullptr || plist_get_node_type(root) != PLIST_DICT) {
        return nullptr;
    }
    return owned;
}

plist_t dictionaryItem(plist_t dictionary, const std::string& key) {
    if (key.find('\0') != std::string::npos) {
        return nullptr;
    }
    return plist_dict_get_item(dictionary, key.c_str());
}

// libplist 2.2 keeps every integer in an unsigned 64-bit field, negative ones in two's complement.
std::int64_t integerValue(plist_t node) {
    std::uint64_t raw = 0;
    plist_get_uint_val(node, &raw);
    return static_cast<std::int64_t>(raw);
}

double realValue(plist_t node) {
    double value = 0;
    plist_get_real_val(node, &value);
    return value;
}

bool boolValue(plist_t node) {
    std::uint8_t value = 0;
    plist_get_bool_val(node, &value);
    return value != 0;
}

std::string stringValue(plist_t node) {
    char* text = nullptr;
    plist_get_string_val(node, &text);
    std::string result = text != nullptr ? text : "";
    std::free(text);  // NOLINT: libplist hands out malloc'ed text
    return result;
}

}  // namespace dovrel::PlistHelpers
