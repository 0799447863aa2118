#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Text helpers that behave the same whatever the process locale is. Every text is UTF-8.
namespace pelm::unicode {

// Without the characters of the Unicode White_Space property (blanks, tabs, line breaks, NEL,
// no-break and ideographic spaces) at both ends.
std::string trimmed(std::string_view text);

// Every character of the White_Space property other than the blank, tab, line feed and carriage
// return (no-break and other wide spaces, NEL, line and paragraph separators, vertical tab, form
// feed) as a blank, so that JSON reads the text's spacing as spacing; the rest, ill-formed bytes
// included, unchanged.
std::string withPlainBlanks(std::string_view text);

// The locale-independent (root) Unicode lower-case mapping: "I" stays "i" under Turkish too.
std::string lowercased(std::string_view text);

// Canonical composition (NFC), so canonically equivalent texts become byte-equal.
std::string canonical(std::string_view text);

bool isValidUTF8(std::string_view bytes);
// Every ill-formed sequence replaced by U+FFFD.
std::string sanitizedUTF8(std::string_view bytes);

// The first user-perceived character (extended grapheme cluster); empty for an empty text.
std::string_view firstGrapheme(std::string_view text);
// The first `count` user-perceived characters; the whole text when it has no more.
std::string_view graphemePrefix(std::string_view text, std::size_t count);
std::size_t graphemeCount(std::string_view text);
// The byte offset at which each user-perceived character ends, in order; the last is the
// text's size. Empty for an empty text.
std::vector<std::size_t> graphemeEnds(std::string_view text);

}  // namespace pelm::unicode
