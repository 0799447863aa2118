/*
 * Tests the old-style property list parser and the printer that renders values as `defaults read`
 * shows them. parseOldStylePlist turns text into a libplist node owned by PlistPtr, and
 * describeForRead turns a node back into text. Most cases run text through both functions and
 * compare the printed form, which checks structure and formatting in one comparison. Bad input
 * must raise OldStylePlistError. looksLikeOldStylePlist and formatReal are checked on their own.
 */
#include "platform/defaults/OldStylePlist.h"
#include "platform/defaults/PlistDescription.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace platform {
namespace {

// Renders a parsed value back as `defaults read` would, which makes whole structures easy to
// compare.
std::string parsedAndDescribed(const std::string& text) {
    // PlistPtr owns the parsed node, so it is freed when this function returns, after describing.
    PlistPtr node = parseOldStylePlist(text);
    return describeForRead(node.get());
}

TEST(OldStylePlistTest, ParsesTheValuesDefaultsWriteIsGiven) {
    struct Case {
        std::string text;
        std::string described;
    };
    // Arrays accept a trailing comma, and both kinds of comment are skipped. Bare words stay bare
    // on output, while a lone quoted string prints without quotes at the top level. Octal and \U
    // escapes are decoded. Hex data between angle brackets ignores spaces and letter case and
    // prints as a length and byte dump.
    const Case cases[] = {
        {R"({"tile-type"="spacer-tile";})", "{\n    \"tile-type\" = \"spacer-tile\";\n}"},
        {R"({"tile-data"={"list-type"=1;}; "tile-type"="recents-tile";})",
         "{\n    \"tile-data\" =     {\n        \"list-type\" = 1;\n    };\n"
         "    \"tile-type\" = \"recents-tile\";\n}"},
        {"(a, \"b c\", )", "(\n    a,\n    \"b c\"\n)"},
        {"()", "(\n)"},
        {"{}", "{\n}"},
        {"( /* comment */ a // line comment\n , b)", "(\n    a,\n    b\n)"},
        {"\"quoted \\\"text\\\"\"", "quoted \"text\""},
        {"'single'", "single"},
        {"\"tab\\tline\\nend\"", "tab\tline\nend"},
        {"\"caf\\U00e9 \\Ud83d\\Ude00\"", "caf\xc3\xa9 \xf0\x9f\x98\x80"},
        {"\"\\101\\102\"", "AB"},
        {"<0a0B ff>", "{length = 3, bytes = 0x0a0bff}"},
        {"  plain-value.1  ", "plain-value.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parsedAndDescribed(c.text), c.described);
    }
}

TEST(OldStylePlistTest, ScalarsAreStrings) {
    // Numbers are not typed by the parser: `1` becomes a PLIST_STRING holding "1", not an integer
    // node.
    PlistPtr node = parseOldStylePlist("{\"list-type\"=1;}");
    plist_t value = plist_dict_get_item(node.get(), "list-type");
    ASSERT_NE(value, nullptr);
    ASSERT_EQ(plist_get_node_type(value), PLIST_STRING);
    char* text = nullptr;
    // plist_get_string_val hands back an allocated copy, which is released with free below.
    plist_get_string_val(value, &text);
    EXPECT_STREQ(text, "1");
    std::free(text);
}

TEST(OldStylePlistTest, RefusesTextThatIsNotExactlyOneValue) {
    // Refused inputs include a missing semicolon or closing bracket, a doubled comma, text after
    // the value, an odd count of hex digits or non-hex digits, an unclosed comment, an empty key
    // and a trailing backslash. Ten thousand open parentheses must also throw.
    const std::string cases[] = {
        "",
        "   ",
        "{a=1}",
        "{a=1;",
        "{a;}",
        "(a,,b)",
        "(a b)",
        "(a",
        "\"open",
        "a b",
        "{a=1;}x",
        "<0a0>",
        "<zz>",
        "/* open",
        "{=1;}",
        "\"\\",
        std::string(10000, '('),
    };
    for (const std::string& text : cases) {
        // The trace is cut to 40 characters so the 10000-byte case does not flood the output.
        SCOPED_TRACE(text.substr(0, 40));
        EXPECT_THROW(parseOldStylePlist(text), OldStylePlistError);
    }
}

TEST(OldStylePlistTest, TellsPropertyListTextFromPlainStrings) {
    // Text starting a dictionary, an array or a quoted string is recognised; a leading plain word,
    // a bare number and empty text are not.
    EXPECT_TRUE(looksLikeOldStylePlist("{a=1;}"));
    EXPECT_TRUE(looksLikeOldStylePlist("(a)"));
    EXPECT_TRUE(looksLikeOldStylePlist("\"a\""));
    EXPECT_FALSE(looksLikeOldStylePlist("hello {world}"));
    EXPECT_FALSE(looksLikeOldStylePlist(""));
    EXPECT_FALSE(looksLikeOldStylePlist("1"));
}

TEST(PlistDescriptionTest, PrintsScalarsAsDefaultsReadDoes) {
    PlistPtr yes(plist_new_bool(1));
    PlistPtr no(plist_new_bool(0));
    // -42 is stored as its unsigned bit pattern (2^64 − 42), yet it must print as -42, so the
    // printer reads integer nodes as signed.
    PlistPtr negative(plist_new_uint(static_cast<uint64_t>(int64_t{-42})));
    PlistPtr text(plist_new_string("two words"));
    EXPECT_EQ(describeForRead(yes.get()), "1");
    EXPECT_EQ(describeForRead(no.get()), "0");
    EXPECT_EQ(describeForRead(negative.get()), "-42");
    EXPECT_EQ(describeForRead(text.get()), "two words");
}

TEST(PlistDescriptionTest, FormatsRealsInTheirShortestForm) {
    struct Case {
        double value;
        std::string text;
    };
    // Prints the shortest decimal that round-trips. Exponent form is used below 1e-4 and beyond
    // 1e16, as the 1e-05 and 1e+17 cases show, and 1/3 needs 16 digits.
    const Case cases[] = {
        {2.0, "2"},
        {0.25, "0.25"},
        {0.5, "0.5"},
        {0.1, "0.1"},
        {-1.75, "-1.75"},
        {100.0, "100"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {1e16, "10000000000000000"},
        {1e17, "1e+17"},
        {1.0 / 3.0, "0.3333333333333333"},
        {0.0, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatReal(c.value), c.text);
    }
}

TEST(PlistDescriptionTest, QuotesAndEscapesStringsInsideCollections) {
    PlistPtr array(plist_new_array());
    // Only `plain` stays bare. The empty string, spaces and an underscore bring quotes; quote and
    // backslash get a backslash; non-ASCII becomes a \U escape and a newline becomes \n.
    for (const char* item : {"plain", "", "with space", "under_score", "quote\"back\\slash",
                             "caf\xc3\xa9", "line\nbreak"}) {
        plist_array_append_item(array.get(), plist_new_string(item));
    }
    EXPECT_EQ(describeForRead(array.get()),
              "(\n    plain,\n    \"\",\n    \"with space\",\n    \"under_score\",\n"
              "    \"quote\\\"back\\\\slash\",\n    \"caf\\U00e9\",\n    \"line\\nbreak\"\n)");
}

// Nested collections repeat their own indentation after "key = " and inside arrays, as
// Foundation prints them; dictionaries list their keys sorted.
TEST(PlistDescriptionTest, IndentsNestedCollectionsLikeFoundation) {
    // Keys print alpha before zeta although zeta was written first. A dictionary inside an array
    // gets its indentation twice: once as an array item and once from its own opening.
    PlistPtr node = parseOldStylePlist("{zeta = (a, {k = v;}); alpha = {inner = (1);};}");
    EXPECT_EQ(describeForRead(node.get()),
              "{\n"
              "    alpha =     {\n"
              "        inner =         (\n"
              "            1\n"
              "        );\n"
              "    };\n"
              "    zeta =     (\n"
              "        a,\n"
              "                {\n"
              "            k = v;\n"
              "        }\n"
              "    );\n"
              "}");
}

}  // namespace
}  // namespace platform
