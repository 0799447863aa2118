/*
 * Renders a libplist tree as text in Foundation's description style. describeForRead prints a
 * top-level string or date bare and hands every other value to appendDescription.
 * appendDescription recurses through collections at a growing indentation level, sorts dictionary
 * keys and quotes strings through quotedIfNeeded. Helpers decode UTF-8 so that non-ASCII text can
 * be escaped as UTF-16 units, print dates in UTC from the property-list epoch and print data as
 * hex, while formatReal lays out numbers.
 */
#include "platform/defaults/PlistDescription.h"

#include "platform/defaults/PlistDictionaryEntries.h"

#include "pelmkit/core/plist/PelmPlist.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Seconds from 1970-01-01 to 2001-01-01, the epoch of property-list dates.
constexpr int64_t kPlistEpochOffset = 978307200;

std::string indentation(int level) {
    return std::string(static_cast<std::size_t>(level) * 4, ' ');
}

// Decodes one UTF-8 sequence at `i`; an invalid byte stands for itself (as Latin-1).
uint32_t nextCodePoint(const std::string& text, std::size_t& i) {
    auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    unsigned char lead = byte(i);
    // The lead byte gives the length: "é" is C3 A9, and 0xC3 >> 5 is 6, so two bytes. The mask
    // keeps 0xC3 & 0x1F = 3, and the loop then yields (3 << 6) | 0x29 = 0xE9. A stray continuation
    // byte, a truncated sequence or a bad continuation advances one byte only.
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    if (length <= 1 || i + static_cast<std::size_t>(length) > text.size()) {
        ++i;
        return lead;
    }
    uint32_t codePoint = lead & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) {
        unsigned char continuation = byte(i + static_cast<std::size_t>(k));
        if ((continuation & 0xC0) != 0x80) {
            ++i;
            return lead;
        }
        codePoint = (codePoint << 6) | (continuation & 0x3F);
    }
    i += static_cast<std::size_t>(length);
    return codePoint;
}

void appendUnicodeEscape(std::string& out, uint32_t unit) {
    // A UTF-16 unit always fits four hex digits; the buffer is sized for any 32-bit value.
    std::array<char, 16> text{};
    // The escape uses lowercase hex with at least four digits, so 0xE9 gives "\U00e9".
    std::snprintf(text.data(), text.size(), "\\U%04x", static_cast<unsigned>(unit & 0xFFFFu));
    out += text.data();
}

// Any character outside ASCII letters and digits forces quotes, so "a.b" and the empty string
// (printed as "") are quoted while "abc123" is not.
bool needsQuotes(const std::string& text) {
    if (text.empty()) {
        return true;
    }
    return !std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// Foundation quotes a string inside a collection unless it is plain alphanumerics, and escapes
// everything outside printable ASCII as UTF-16 units ("\U00e9").
std::string quotedIfNeeded(const std::string& text) {
    if (!needsQuotes(text)) {
        return text;
    }
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        uint32_t codePoint = nextCodePoint(text, i);
        switch (codePoint) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (codePoint >= 0x20 && codePoint < 0x7F) {
                    out += static_cast<char>(codePoint);
                } else if (codePoint >= 0x10000) {
                    // A code point above 0xFFFF becomes a surrogate pair: 0x1F600 has offset
                    // 0xF600, which gives "\Ud83d\Ude00", and the old-style parser combines that
                    // back into one character.
                    uint32_t offset = codePoint - 0x10000;
                    appendUnicodeEscape(out, 0xD800 + (offset >> 10));
                    appendUnicodeEscape(out, 0xDC00 + (offset & 0x3FF));
                } else {
                    appendUnicodeEscape(out, codePoint);
                }
        }
    }
    out += '"';
    return out;
}

// Date seconds count from 2001, so 0 prints as "2001-01-01 00:00:00 +0000"; only whole seconds are
// shown, always in UTC.
std::string describeDate(plist_t node) {
    int32_t seconds = 0;
    int32_t microseconds = 0;
    plist_get_date_val(node, &seconds, &microseconds);
    std::time_t unixTime = static_cast<std::time_t>(seconds + kPlistEpochOffset);
    std::tm parts{};
    gmtime_r(&unixTime, &parts);
    std::array<char, 40> text{};
    std::size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M:%S +0000", &parts);
    return std::string(text.data(), length);
}

// plist_get_data_val hands back a copy of the bytes that must be freed here. Two bytes 0x0A 0x1B
// print as "{length = 2, bytes = 0x0a1b}".
std::string describeData(plist_t node) {
    char* bytes = nullptr;
    uint64_t length = 0;
    plist_get_data_val(node, &bytes, &length);
    std::string out = "{length = " + std::to_string(length) + ", bytes = 0x";
    static constexpr char kDigits[] = "0123456789abcdef";
    for (uint64_t i = 0; i < length; ++i) {
        auto byte = static_cast<unsigned char>(bytes[i]);
        out += kDigits[byte >> 4];
        out += kDigits[byte & 0xF];
    }
    std::free(bytes);
    return out + "}";
}

std::vector<std::pair<std::string, plist_t>> sortedEntries(plist_t dictionary) {
    std::vector<std::pair<std::string, plist_t>> entries = dictionaryEntries(dictionary);
    // std::string comparison orders by byte value, so "Zeta" sorts before "alpha".
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return entries;
}

// A nested collection starts with the indentation of its own level even after "key = " or the
// array's own indentation; that doubling is how Foundation prints it, and users compare output.
void appendDescription(std::string& out, plist_t node, int level) {
    switch (plist_get_node_type(node)) {
        case PLIST_DICT: {
            out += indentation(level) + "{\n";
            for (const auto& [key, value] : sortedEntries(node)) {
                out += indentation(level + 1) + quotedIfNeeded(key) + " = ";
                appendDescription(out, value, level + 1);
                out += ";\n";
            }
            out += indentation(level) + "}";
            break;
        }
        // For an array of a and "b c" at level 0, this yields "(\n    a,\n    \"b c\"\n)", because
        // every element but the last takes a comma.
        case PLIST_ARRAY: {
            out += indentation(level) + "(\n";
            uint32_t size = plist_array_get_size(node);
            for (uint32_t i = 0; i < size; ++i) {
                out += indentation(level + 1);
                appendDescription(out, plist_array_get_item(node, i), level + 1);
                out += i + 1 < size ? ",\n" : "\n";
            }
            out += indentation(level) + ")";
            break;
        }
        case PLIST_BOOLEAN:
            out += pelm::PelmPlist::boolValue(node) ? "1" : "0";
            break;
        case PLIST_UINT:
            out += std::to_string(pelm::PelmPlist::integerValue(node));
            break;
        case PLIST_REAL:
            out += formatReal(pelm::PelmPlist::realValue(node));
            break;
        case PLIST_STRING:
            out += quotedIfNeeded(pelm::PelmPlist::stringValue(node));
            break;
        case PLIST_DATE:
            out += quotedIfNeeded(describeDate(node));
            break;
        case PLIST_DATA:
            out += describeData(node);
            break;
        case PLIST_UID: {
            uint64_t value = 0;
            plist_get_uid_val(node, &value);
            out += "{value = " + std::to_string(value) + "}";
            break;
        }
        // Node types without a case print as an empty quoted string.
        default:
            out += "\"\"";
            break;
    }
}

}  // namespace

// Shortest round-trip digits, laid out as "%.17g" lays them out: fixed notation unless the
// exponent is below -4 or above 16 ("100", "0.0001", "1e+20", "1e-05").
std::string formatReal(double value) {
    std::array<char, 400> text{};
    auto scientific =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific);
    // With no precision given, to_chars writes the shortest digits that read back as the same
    // double, so 0.25 gives "2.5e-01" and 100 gives "1e+02".
    std::string_view written(text.data(), static_cast<std::size_t>(scientific.ptr - text.data()));
    std::size_t exponentAt = written.find('e');
    if (exponentAt == std::string_view::npos) {
        return std::string(written);  // inf or nan
    }
    // atoi accepts the exponent's sign and leading zero, so "-01" is -1 and "+02" is 2. Both are
    // in range, so 0.25 and 100 are rewritten in fixed form as "0.25" and "100".
    int exponent = std::atoi(std::string(written.substr(exponentAt + 1)).c_str());
    if (exponent < -4 || exponent > 16) {
        return std::string(written);
    }
    auto fixed =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    return std::string(text.data(), fixed.ptr);
}

// Numbers, booleans and collections all go through appendDescription at level 0, so only a
// top-level string or date skips the quoting.
std::string describeForRead(plist_t node) {
    switch (plist_get_node_type(node)) {
        case PLIST_STRING:
            return pelm::PelmPlist::stringValue(node);
        case PLIST_DATE:
            return describeDate(node);
        default: {
            std::string out;
            appendDescription(out, node, 0);
            return out;
        }
    }
}

}  // namespace platform
