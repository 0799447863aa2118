#include "pelmkit/core/text/PelmTerminalText.h"

#include "pelmkit/core/text/PelmUnicode.h"

#include <cstddef>

namespace pelm::terminal {
namespace {

constexpr std::string_view kHex = "0123456789abcdef";

void appendByteEscape(std::string& out, unsigned char byte) {
    out += "\\x";
    out += kHex[byte >> 4U];
    out += kHex[byte & 0xFU];
}

// "\u" and four hexadecimal digits: every character this escapes lies in the basic plane.
void appendUnicodeEscape(std::string& out, char32_t c) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += kHex[(c >> static_cast<unsigned>(shift)) & 0xFU];
    }
}

}  // namespace

std::pair<char32_t, std::size_t> codePointAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (at + length > text.size() || !unicode::isValidUTF8(text.substr(at, length))) {
        return {0, 0};
    }
    if (length == 1) {
        return {lead, 1};
    }
    char32_t value = lead & (0xFFU >> (length + 1));
    for (std::size_t index = 1; index < length; ++index) {
        value = (value << 6U) | (static_cast<unsigned char>(text[at + index]) & 0x3FU);
    }
    return {value, length};
}

bool isInvisibleSteering(char32_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0x061C || c == 0x200E ||
           c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::string escapedControls(std::string_view text, LineBreaks lineBreaks) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto [c, length] = codePointAt(text, at);
        if (length == 0) {
            appendByteEscape(shown, static_cast<unsigned char>(text[at]));
            ++at;
            continue;
        }
        const std::string_view sequence = text.substr(at, length);
        at += length;
        if ((c == '\n' || c == '\t') && lineBreaks == LineBreaks::kept) {
            shown += sequence;
        } else if (c == '\n' || c == '\r' || c == '\t') {
            shown += c == '\n' ? "\\n" : c == '\r' ? "\\r" : "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            appendByteEscape(shown, static_cast<unsigned char>(c));
        } else if (isInvisibleSteering(c)) {
            appendUnicodeEscape(shown, c);
        } else {
            shown += sequence;
        }
    }
    return shown;
}

std::string jsonWithSteeringEscaped(std::string_view json) {
    std::string escaped;
    escaped.reserve(json.size());
    for (std::size_t at = 0; at < json.size();) {
        const auto byte = static_cast<unsigned char>(json[at]);
        if (byte < 0x7F) {
            escaped += json[at++];
            continue;
        }
        const auto [c, length] = codePointAt(json, at);
        if (length == 0) {
            escaped += json[at];  // not ours to mend; the JSON library decides about such bytes
            ++at;
            continue;
        }
        if (c == 0x7F || isInvisibleSteering(c)) {
            appendUnicodeEscape(escaped, c);
        } else {
            escaped += json.substr(at, length);
        }
        at += length;
    }
    return escaped;
}

}  // namespace pelm::terminal
