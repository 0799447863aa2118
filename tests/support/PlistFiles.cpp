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

namespace {

void appendBigEndian(std::string& bytes, std::uint64_t value, std::size_t width) {
    for (std::size_t shift = width; shift-- > 0;) {
        bytes.push_back(static_cast<char>((value >> (8 * shift)) & 0xFF));
    }
}

// A marker byte with the count in its low four bits, or 15 there and the count after it as an
// eight-byte integer object.
void appendMarker(std::string& bytes, unsigned char type, std::uint64_t count) {
    if (count < 15) {
        bytes.push_back(static_cast<char>(type | count));
        return;
    }
    bytes.push_back(static_cast<char>(type | 0x0F));
    bytes.push_back(static_cast<char>(0x13));
    appendBigEndian(bytes, count, 8);
}

}  // namespace

std::string binaryPlistBytes(const std::vector<BinaryPlistObject>& objects) {
    const std::size_t referenceWidth = objects.size() <= 0xFF     ? 1
                                       : objects.size() <= 0xFFFF ? 2
                                                                  : 4;
    constexpr std::size_t kOffsetWidth = 8;
    std::string bytes = "bplist00";
    std::vector<std::uint64_t> offsets;
    for (const BinaryPlistObject& object : objects) {
        offsets.push_back(bytes.size());
        switch (object.kind) {
            case BinaryPlistObject::Kind::string:
                appendMarker(bytes, 0x50, object.text.size());
                bytes += object.text;
                break;
            case BinaryPlistObject::Kind::array:
            case BinaryPlistObject::Kind::dictionary: {
                const bool isArray = object.kind == BinaryPlistObject::Kind::array;
                appendMarker(bytes, isArray ? 0xA0 : 0xD0,
                             isArray ? object.references.size() : object.references.size() / 2);
                for (const std::uint64_t reference : object.references) {
                    appendBigEndian(bytes, reference, referenceWidth);
                }
                break;
            }
        }
    }
    const std::uint64_t table = bytes.size();
    for (const std::uint64_t offset : offsets) {
        appendBigEndian(bytes, offset, kOffsetWidth);
    }
    bytes.append(6, '\0');
    bytes.push_back(static_cast<char>(kOffsetWidth));
    bytes.push_back(static_cast<char>(referenceWidth));
    appendBigEndian(bytes, objects.size(), 8);
    appendBigEndian(bytes, 0, 8);
    appendBigEndian(bytes, table, 8);
    return bytes;
}

std::string nestedArraysBinaryPlist(std::size_t arrays, std::size_t referencesEach) {
    using Kind = BinaryPlistObject::Kind;
    std::vector<BinaryPlistObject> objects = {{Kind::dictionary, "", {1, 2}},
                                              {Kind::string, "k", {}}};
    for (std::size_t level = 0; level < arrays; ++level) {
        const std::uint64_t self = objects.size();
        objects.push_back({Kind::array, "", {}});
        if (level + 1 < arrays) {
            objects.back().references.assign(referencesEach, self + 1);
        }
    }
    return binaryPlistBytes(objects);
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
