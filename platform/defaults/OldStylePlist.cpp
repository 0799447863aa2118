/*
 * Turns old-style property-list text into a libplist tree by recursive descent. parseOldStylePlist
 * builds a one-shot OldStyleParser that moves a single offset forward, skips whitespace and
 * comments before each token, and picks the kind of value from its first character. Dictionaries
 * and arrays recurse with a depth count, and every scalar becomes a string node. Any syntax error
 * throws OldStylePlistError with the offset where reading stopped, and the PlistPtr owners free
 * the partly built tree as the exception unwinds.
 */
#include "platform/defaults/OldStylePlist.h"

#include "pelmkit/core/plist/PelmPlistLimits.h"

#include <cstdint>
#include <string>

namespace platform {

namespace {

// Deep enough for any real preference, shallow enough that a hostile argument cannot exhaust the
// stack of the recursive parser; the store's own limit, so that what parses can mostly be stored.
constexpr std::size_t kMaxDepth = pelm::kMaximumPlistNesting;

// These are the characters allowed in an unquoted string, so "com.example/x-1:2" is one token
// while a space, comma, '=' or ';' ends it.
bool isUnquotedCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$' || c == '+' || c == '/' || c == ':' || c == '.' || c == '-';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Encodes a code point as one to four UTF-8 bytes. For example, 0xE9 gives 0xC3 0xA9, because 0xC0
// | (0xE9 >> 6) is 0xC3 and 0x80 | (0xE9 & 0x3F) is 0xA9.
void appendUtf8(std::string& out, uint32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// The parser holds a view of the text, not a copy, so the text must outlive it.
class OldStyleParser {
  public:
    explicit OldStyleParser(std::string_view text) : text_(text) {}

    // The document must be exactly one value with only whitespace or comments around it; "a b"
    // fails after reading "a".
    PlistPtr parseDocument() {
        skipWhitespaceAndComments();
        PlistPtr value = parseValue(0);
        skipWhitespaceAndComments();
        if (position_ != text_.size()) {
            fail("unexpected text after the value");
        }
        return value;
    }

  private:
    [[noreturn]] void fail(const std::string& why) const {
        throw OldStylePlistError(why + " at offset " + std::to_string(position_));
    }

    bool atEnd() const { return position_ >= text_.size(); }
    char peek() const { return text_[position_]; }

    void expect(char c) {
        skipWhitespaceAndComments();
        if (atEnd() || peek() != c) {
            fail(std::string("expected '") + c + "'");
        }
        ++position_;
    }

    void skipWhitespaceAndComments() {
        while (!atEnd()) {
            char c = peek();
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
                ++position_;
            } else if (text_.substr(position_, 2) == "//") {
                std::size_t end = text_.find('\n', position_);
                position_ = end == std::string_view::npos ? text_.size() : end + 1;
            } else if (text_.substr(position_, 2) == "/*") {
                std::size_t end = text_.find("*/", position_ + 2);
                if (end == std::string_view::npos) {
                    fail("unterminated comment");
                }
                position_ = end + 2;
            } else {
                return;
            }
        }
    }

    // The top value has depth 0 and each collection parses its members at one more, so nesting
    // beyond kMaxDepth throws before the recursion goes deeper. Anything that does not open with a
    // bracket is read as a string, quoted or not.
    PlistPtr parseValue(std::size_t depth) {
        if (depth > kMaxDepth) {
            fail("nested too deeply");
        }
        skipWhitespaceAndComments();
        if (atEnd()) {
            fail("expected a value");
        }
        switch (peek()) {
            case '{':
                return parseDictionary(depth);
            case '(':
                return parseArray(depth);
            case '<':
                return parseData();
            default:
                return PlistPtr(plist_new_string(parseString().c_str()));
        }
    }

    PlistPtr parseDictionary(std::size_t depth) {
        ++position_;
        PlistPtr dictionary(plist_new_dict());
        for (;;) {
            skipWhitespaceAndComments();
            if (atEnd()) {
                fail("unterminated dictionary");
            }
            if (peek() == '}') {
                ++position_;
                return dictionary;
            }
            std::string key = parseString();
            expect('=');
            PlistPtr value = parseValue(depth + 1);
            expect(';');
            // The entry is inserted only after its ';' is found, so if expect throws, value still
            // owns its node and frees it. A repeated key replaces the earlier value.
            plist_dict_set_item(dictionary.get(), key.c_str(), value.release());
        }
    }

    // An empty "()" is handled before the loop because parseValue would reject ')'. Each element
    // is released into the array as soon as it is parsed, so a later failure frees it along with
    // the array.
    PlistPtr parseArray(std::size_t depth) {
        ++position_;
        PlistPtr array(plist_new_array());
        skipWhitespaceAndComments();
        if (!atEnd() && peek() == ')') {
            ++position_;
            return array;
        }
        for (;;) {
            plist_array_append_item(array.get(), parseValue(depth + 1).release());
            skipWhitespaceAndComments();
            if (atEnd()) {
                fail("unterminated array");
            }
            if (peek() == ')') {
                ++position_;
                return array;
            }
            expect(',');
            // A trailing comma before ")" is allowed.
            skipWhitespaceAndComments();
            if (!atEnd() && peek() == ')') {
                ++position_;
                return array;
            }
        }
    }

    // Hex digits pair into bytes, high nibble first, and whitespace or comments may sit between
    // any two digits. For example, "<0a 1B>" yields 0x0A and 0x1B, and an odd digit count fails.
    PlistPtr parseData() {
        ++position_;
        std::string bytes;
        int high = -1;
        for (;;) {
            skipWhitespaceAndComments();
            if (atEnd()) {
                fail("unterminated data");
            }
            char c = peek();
            ++position_;
            if (c == '>') {
                break;
            }
            int digit = hexValue(c);
            if (digit < 0) {
                fail("invalid character in data");
            }
            if (high < 0) {
                high = digit;
            } else {
                bytes += static_cast<char>(high * 16 + digit);
                high = -1;
            }
        }
        if (high >= 0) {
            fail("odd number of hex digits in data");
        }
        return PlistPtr(plist_new_data(bytes.data(), bytes.size()));
    }

    std::string parseString() {
        skipWhitespaceAndComments();
        if (atEnd()) {
            fail("expected a string");
        }
        if (peek() == '"' || peek() == '\'') {
            return parseQuotedString();
        }
        std::size_t start = position_;
        while (!atEnd() && isUnquotedCharacter(peek())) {
            ++position_;
        }
        // An unquoted run needs at least one allowed character, so a stray ',' or '=' where a
        // string is due fails here.
        if (position_ == start) {
            fail(std::string("unexpected character '") + peek() + "'");
        }
        return std::string(text_.substr(start, position_ - start));
    }

    // A string closes only on the quote that opened it, so an apostrophe needs no escape inside
    // double quotes. \U takes a UTF-16 unit, one to three octal digits take a code point, and
    // other escapes go through unescaped.
    std::string parseQuotedString() {
        char quote = peek();
        ++position_;
        std::string value;
        uint32_t pendingHighSurrogate = 0;
        for (;;) {
            if (atEnd()) {
                fail("unterminated string");
            }
            char c = peek();
            ++position_;
            if (c == quote) {
                return value;
            }
            if (c != '\\') {
                value += c;
                continue;
            }
            if (atEnd()) {
                fail("unterminated string");
            }
            char escaped = peek();
            ++position_;
            if (escaped == 'U') {
                uint32_t unit = parseHexUnit();
                // A high surrogate is held for the next \U. For example, \UD83D\UDE00 combines to
                // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which is written as four UTF-8 bytes.
                if (unit >= 0xD800 && unit < 0xDC00) {
                    pendingHighSurrogate = unit;
                    continue;
                }
                if (unit >= 0xDC00 && unit < 0xE000 && pendingHighSurrogate != 0) {
                    appendUtf8(value,
                               0x10000 + ((pendingHighSurrogate - 0xD800) << 10) + (unit - 0xDC00));
                } else {
                    appendUtf8(value, unit);
                }
                pendingHighSurrogate = 0;
                continue;
            }
            if (escaped >= '0' && escaped <= '7') {
                appendUtf8(value, parseOctal(escaped));
                continue;
            }
            value += unescaped(escaped);
        }
    }

    // At most four hex digits are read, so "\U00e9x" stops before the x and "\U41" is just 0x41.
    uint32_t parseHexUnit() {
        uint32_t unit = 0;
        int digits = 0;
        while (digits < 4 && !atEnd() && hexValue(peek()) >= 0) {
            unit = unit * 16 + static_cast<uint32_t>(hexValue(peek()));
            ++position_;
            ++digits;
        }
        if (digits == 0) {
            fail("expected hex digits after \\U");
        }
        return unit;
    }

    // At most three octal digits are read, so "\101" is 65 ('A') and "\1012" is 'A' followed by
    // '2'.
    uint32_t parseOctal(char first) {
        uint32_t value = static_cast<uint32_t>(first - '0');
        for (int digits = 1; digits < 3 && !atEnd() && peek() >= '0' && peek() <= '7'; ++digits) {
            value = value * 8 + static_cast<uint32_t>(peek() - '0');
            ++position_;
        }
        return value;
    }

    // Any character without a case here, such as a quote or a backslash, stands for itself.
    static char unescaped(char c) {
        switch (c) {
            case 'a':
                return '\a';
            case 'b':
                return '\b';
            case 'f':
                return '\f';
            case 'n':
                return '\n';
            case 'r':
                return '\r';
            case 't':
                return '\t';
            case 'v':
                return '\v';
            default:
                return c;
        }
    }

    std::string_view text_;
    std::size_t position_ = 0;
};

}  // namespace

PlistPtr parseOldStylePlist(std::string_view text) {
    return OldStyleParser(text).parseDocument();
}

// Only the first character decides: a brace, parenthesis or quote means property-list text, so
// words, numbers and text with leading whitespace stay plain strings.
bool looksLikeOldStylePlist(std::string_view text) {
    return !text.empty() && (text.front() == '{' || text.front() == '(' || text.front() == '"' ||
                             text.front() == '\'');
}

}  // namespace platform
