/*
 * Exercises the Unicode text helpers: white-space trimming, lower-casing that ignores the locale,
 * canonical composition, UTF-8 validation and repair, and grapheme-cluster counting and slicing.
 * Every case compares UTF-8 std::string output byte for byte, so each expected string shows
 * exactly which code points a helper keeps or drops.
 */
#include "pelmkit/core/text/PelmUnicode.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <string>

namespace pelm::unicode {
namespace {

TEST(PelmUnicode, TrimRemovesUnicodeWhiteSpaceAtBothEndsOnly) {
    struct Case {
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {"  a b \t\n", "a b"},
        {"\u00A0\u3000x\u2028\u0085", "x"},  // no-break, ideographic, line separator, NEL
        {"\r\n", ""},
        {"", ""},
        {"\u200Bx", "\u200Bx"},  // a zero-width space is not white space
        {" \xFF ", "\xFF"},      // bytes that are not UTF-8 stay as they are
        {" é ", "é"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trimmed(c.input), c.expected) << c.input;
    }
}

TEST(PelmUnicode, LowerCasingIgnoresTheTurkishLocale) {
    // The ICU default locale is process-wide, so it is saved first and restored at the end to keep
    // the Turkish setting out of later tests.
    const icu::Locale saved = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("tr_TR"), status);
    EXPECT_EQ(lowercased("ZH-HANT"), "zh-hant");
    EXPECT_EQ(lowercased("İSTANBUL ÇAY"), "i̇stanbul çay");
    EXPECT_EQ(lowercased("INFO"), "info");
    icu::Locale::setDefault(saved, status);
}

TEST(PelmUnicode, CanonicalFormMakesEquivalentTextsEqual) {
    // Decomposed e plus combining acute and precomposed é give equal results, and the composed
    // form is what comes out.
    EXPECT_EQ(canonical("Cafe\u0301"), canonical("Caf\u00E9"));
    EXPECT_EQ(canonical("Caf\u00E9"), "Caf\u00E9");
    EXPECT_NE(canonical("ﬁ"), canonical("fi"));  // compatibility forms stay distinct
}

TEST(PelmUnicode, Utf8ValidationAndReplacement) {
    struct Case {
        std::string input;
        bool valid;
        std::string sanitized;
    };
    const Case cases[] = {
        {"plain", true, "plain"},
        {"\xFF\xFE", false, "\uFFFD\uFFFD"},
        {"a\xF0\x9F\x98", false, "a\uFFFD"},            // one truncated sequence, one replacement
        {"\xED\xA0\x80", false, "\uFFFD\uFFFD\uFFFD"},  // a surrogate: three
        {"\xC0\xAF", false, "\uFFFD\uFFFD"},            // overlong
        {"😀", true, "😀"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isValidUTF8(c.input), c.valid) << c.input;
        EXPECT_EQ(sanitizedUTF8(c.input), c.sanitized) << c.input;
    }
}

TEST(PelmUnicode, GraphemesAreUserPerceivedCharacters) {
    EXPECT_EQ(firstGrapheme("\r\n=x"), "\r\n");
    EXPECT_EQ(firstGrapheme("e\u0301x"), "e\u0301");
    EXPECT_EQ(firstGrapheme("👩‍👩‍👧 family"), "👩‍👩‍👧");
    EXPECT_EQ(firstGrapheme(""), "");
    // The flag is a single cluster made of two regional indicators; with the space, o and k that
    // makes four clusters.
    EXPECT_EQ(graphemeCount("🇹🇷 ok"), 4u);
    EXPECT_EQ(graphemeCount(""), 0u);
    // Counting is by cluster: two clusters cover e with its accent and both flag code points, and
    // x is cut off.
    EXPECT_EQ(graphemePrefix("e\u0301🇹🇷x", 2), "e\u0301🇹🇷");
    EXPECT_EQ(graphemePrefix("ab", 0), "");
    // A count larger than the number of clusters returns the whole string.
    EXPECT_EQ(graphemePrefix("ab", 3), "ab");
    EXPECT_EQ(graphemePrefix("", 1), "");
}

}  // namespace
}  // namespace pelm::unicode
