#include "pelmkit/core/plist/PelmPlist.h"

#include "pelmkit/core/plist/PelmPlistLimits.h"

#include <locale.h>

#include <cstdlib>
#include <stdexcept>

namespace pelm::PelmPlist {

namespace {

// libplist reads an XML <real> with atof, which follows the locale's decimal point; the windowed
// program runs under the user's locale, where a Turkish or German one would read "0.5" as 0.
// This holds the C locale for the calling thread alone while libplist parses, and leaves the
// process locale (and every other thread) as it was.
class CNumericsScope {
  public:
    CNumericsScope() : previous_(::uselocale(cLocale())) {}
    ~CNumericsScope() { ::uselocale(previous_); }
    CNumericsScope(const CNumericsScope&) = delete;
    CNumericsScope& operator=(const CNumericsScope&) = delete;

  private:
    static locale_t cLocale() {
        static const locale_t locale = ::newlocale(LC_ALL_MASK, "C", nullptr);
        return locale;
    }
    locale_t previous_;
};

}  // namespace

PelmPlistPtr decode(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > UINT32_MAX || !isWithinPlistLimits(bytes)) {
        return nullptr;
    }
    plist_t root = nullptr;
    const CNumericsScope cNumerics;
    plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &root);
    return PelmPlistPtr(root);
}

PelmPlistPtr parseDictionary(std::string_view bytes) {
    PelmPlistPtr root = decode(bytes);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT) {
        return nullptr;
    }
    return root;
}

std::string encodeBinary(plist_t node) {
    char* data = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(node, &data, &length);
    if (data == nullptr) {
        throw std::runtime_error("Could not encode a property list");
    }
    std::string bytes(data, length);
    plist_to_bin_free(data);
    return bytes;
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

}  // namespace pelm::PelmPlist
