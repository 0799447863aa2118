#include "pelmkit/core/text/PelmUnicode.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

#include <cstdint>
#include <memory>

namespace pelm::unicode {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct Decoded {
    char32_t codePoint;
    std::size_t length;  // bytes consumed; an ill-formed sequence consumes its maximal subpart
    bool valid;
};

unsigned char byteAt(std::string_view text, std::size_t index) {
    return static_cast<unsigned char>(text[index]);
}

// Well-formed UTF-8 after Unicode's table of byte sequences; on an ill-formed sequence the
// maximal subpart is consumed, which is how U+FFFD substitution is counted everywhere else.
Decoded decodeAt(std::string_view text, std::size_t index) {
    const unsigned char lead = byteAt(text, index);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    std::size_t needed = 0;
    char32_t codePoint = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        needed = 1;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        needed = 2;
        codePoint = lead & 0x0Fu;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        needed = 3;
        codePoint = lead & 0x07u;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {kReplacement, 1, false};
    }
    std::size_t consumed = 1;
    for (std::size_t i = 0; i < needed; ++i) {
        const std::size_t at = index + consumed;
        if (at >= text.size()) {
            return {kReplacement, consumed, false};
        }
        const unsigned char next = byteAt(text, at);
        if (next < low || next > high) {
            return {kReplacement, consumed, false};
        }
        low = 0x80;
        high = 0xBF;
        codePoint = (codePoint << 6) | (next & 0x3Fu);
        ++consumed;
    }
    return {codePoint, consumed, true};
}

void appendUTF8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

bool isWhiteSpace(const Decoded& decoded) {
    return decoded.valid && u_isUWhiteSpace(static_cast<UChar32>(decoded.codePoint));
}

// The start of the code point that ends just before `end`, read backwards over continuation
// bytes; an ill-formed tail is reported as not white space, so trimming stops there.
std::size_t previousStart(std::string_view text, std::size_t end) {
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 && (byteAt(text, start) & 0xC0) == 0x80) {
        --start;
    }
    return start;
}

icu::UnicodeString toICU(std::string_view text) {
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

std::string fromICU(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace

std::string trimmed(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const Decoded decoded = decodeAt(text, begin);
        if (!isWhiteSpace(decoded)) {
            break;
        }
        begin += decoded.length;
    }
    std::size_t end = text.size();
    while (end > begin) {
        const std::size_t start = previousStart(text, end);
        const Decoded decoded = decodeAt(text, start);
        if (start + decoded.length != end || !isWhiteSpace(decoded)) {
            break;
        }
        end = start;
    }
    return std::string(text.substr(begin, end - begin));
}

std::string withPlainBlanks(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Decoded decoded = decodeAt(text, at);
        const bool plainAlready = decoded.codePoint == ' ' || decoded.codePoint == '\t' ||
                                  decoded.codePoint == '\n' || decoded.codePoint == '\r';
        if (isWhiteSpace(decoded) && !plainAlready) {
            plain += ' ';
        } else {
            plain += text.substr(at, decoded.length);
        }
        at += decoded.length;
    }
    return plain;
}

std::string lowercased(std::string_view text) {
    bool ascii = true;
    for (const char c : text) {
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    }
    if (ascii) {
        std::string out(text);
        for (char& c : out) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
        return out;
    }
    icu::UnicodeString unicodeText = toICU(text);
    unicodeText.toLower(icu::Locale::getRoot());
    return fromICU(unicodeText);
}

std::string canonical(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status) || nfc == nullptr) {
        return std::string(text);
    }
    const icu::UnicodeString unicodeText = toICU(text);
    if (nfc->isNormalized(unicodeText, status) && U_SUCCESS(status) && isValidUTF8(text)) {
        return std::string(text);
    }
    status = U_ZERO_ERROR;
    const icu::UnicodeString normalized = nfc->normalize(unicodeText, status);
    return U_FAILURE(status) ? std::string(text) : fromICU(normalized);
}

bool isValidUTF8(std::string_view bytes) {
    for (std::size_t index = 0; index < bytes.size();) {
        const Decoded decoded = decodeAt(bytes, index);
        if (!decoded.valid) {
            return false;
        }
        index += decoded.length;
    }
    return true;
}

std::string sanitizedUTF8(std::string_view bytes) {
    if (isValidUTF8(bytes)) {
        return std::string(bytes);
    }
    std::string out;
    out.reserve(bytes.size() + 8);
    for (std::size_t index = 0; index < bytes.size();) {
        const Decoded decoded = decodeAt(bytes, index);
        if (decoded.valid) {
            out.append(bytes.substr(index, decoded.length));
        } else {
            appendUTF8(out, kReplacement);
        }
        index += decoded.length;
    }
    return out;
}

namespace {

// One character break iterator per thread: creating one loads rules, and they are not
// thread-safe to share.
icu::BreakIterator* characterBreaks() {
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_FAILURE(status) ? nullptr : std::move(made);
    }();
    return iterator.get();
}

// Byte offsets of the grapheme boundaries of `text`, walked with `visit` until it returns false.
template <typename Visitor>
void walkGraphemes(std::string_view text, Visitor visit) {
    icu::BreakIterator* iterator = characterBreaks();
    UErrorCode status = U_ZERO_ERROR;
    UText* utext =
        utext_openUTF8(nullptr, text.data(), static_cast<std::int64_t>(text.size()), &status);
    if (iterator == nullptr || U_FAILURE(status)) {
        utext_close(utext);
        // Without ICU's rules, fall back to code points so the caller still gets an answer.
        for (std::size_t index = 0; index < text.size();) {
            index += decodeAt(text, index).length;
            if (!visit(index)) {
                break;
            }
        }
        return;
    }
    iterator->setText(utext, status);
    for (std::int32_t boundary = iterator->next(); boundary != icu::BreakIterator::DONE;
         boundary = iterator->next()) {
        if (!visit(static_cast<std::size_t>(boundary))) {
            break;
        }
    }
    utext_close(utext);
}

}  // namespace

std::string_view firstGrapheme(std::string_view text) {
    std::size_t end = 0;
    walkGraphemes(text, [&end](std::size_t boundary) {
        end = boundary;
        return false;
    });
    return text.substr(0, end);
}

std::string_view graphemePrefix(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    std::size_t taken = 0;
    if (count > 0) {
        walkGraphemes(text, [&](std::size_t boundary) {
            end = boundary;
            return ++taken < count;
        });
    }
    return text.substr(0, end);
}

std::vector<std::size_t> graphemeEnds(std::string_view text) {
    std::vector<std::size_t> ends;
    walkGraphemes(text, [&ends](std::size_t boundary) {
        ends.push_back(boundary);
        return true;
    });
    return ends;
}

std::size_t graphemeCount(std::string_view text) {
    std::size_t count = 0;
    walkGraphemes(text, [&count](std::size_t) {
        ++count;
        return true;
    });
    return count;
}

}  // namespace pelm::unicode
