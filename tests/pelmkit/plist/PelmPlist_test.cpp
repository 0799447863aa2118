#include "pelmkit/core/plist/PelmPlist.h"

#include "tests/support/CommaLocale.h"
#include "tests/support/PlistFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace pelm {
namespace {

const std::string kXmlHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";

std::string xmlPlist(const std::string& body) {
    return kXmlHeader + body + "</plist>\n";
}

std::string nestedXmlArrays(std::size_t arrays) {
    std::string body;
    for (std::size_t level = 0; level < arrays; ++level) {
        body += "<array>";
    }
    for (std::size_t level = 0; level < arrays; ++level) {
        body += "</array>";
    }
    return xmlPlist(body);
}

// Bytes to a top node, a dictionary or nothing: whatever libplist must not be handed, or cannot
// read, is nothing rather than a crash or a partial node.
TEST(PelmPlist, DecodesListsWithinTheLimitsAndNothingElse) {
    struct Case {
        const char* label;
        std::string bytes;
        std::optional<plist_type> decoded;  // nothing: decode gives no node
        bool isDictionary;
    };
    const Case cases[] = {
        {"empty", "", std::nullopt, false},
        {"not a list", "hello", std::nullopt, false},
        {"XML dictionary", xmlPlist("<dict><key>k</key><string>v</string></dict>"), PLIST_DICT,
         true},
        {"XML array", xmlPlist("<array><true/></array>"), PLIST_ARRAY, false},
        {"XML string", xmlPlist("<string>v</string>"), PLIST_STRING, false},
        {"binary dictionary", test_support::nestedArraysBinaryPlist(3), PLIST_DICT, true},
        {"XML nested beyond the limit", nestedXmlArrays(300), std::nullopt, false},
        {"binary nested beyond the limit", test_support::nestedArraysBinaryPlist(300), std::nullopt,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const PelmPlistPtr node = PelmPlist::decode(c.bytes);
        EXPECT_EQ(node ? std::optional(plist_get_node_type(node.get())) : std::nullopt, c.decoded);
        EXPECT_EQ(PelmPlist::parseDictionary(c.bytes) != nullptr, c.isDictionary);
    }
}

// A list as `defaults export` prints it, written in binary and read back: every value of every
// scalar kind intact, negative integers included.
TEST(PelmPlist, EncodedListsDecodeToTheSameValues) {
    const PelmPlistPtr source = PelmPlist::parseDictionary(xmlPlist(
        "<dict><key>text</key><string>Türkçe</string><key>negative</key><integer>-42</integer>"
        "<key>real</key><real>0.25</real><key>flag</key><true/></dict>"));
    ASSERT_TRUE(source);

    const std::string bytes = PelmPlist::encodeBinary(source.get());
    ASSERT_EQ(bytes.substr(0, 8), "bplist00");
    const PelmPlistPtr decoded = PelmPlist::parseDictionary(bytes);
    ASSERT_TRUE(decoded);
    for (plist_t dictionary : {source.get(), decoded.get()}) {
        EXPECT_EQ(PelmPlist::stringValue(PelmPlist::dictionaryItem(dictionary, "text")), "Türkçe");
        EXPECT_EQ(PelmPlist::integerValue(PelmPlist::dictionaryItem(dictionary, "negative")), -42);
        EXPECT_EQ(PelmPlist::realValue(PelmPlist::dictionaryItem(dictionary, "real")), 0.25);
        EXPECT_TRUE(PelmPlist::boolValue(PelmPlist::dictionaryItem(dictionary, "flag")));
    }
    EXPECT_EQ(PelmPlist::encodeBinary(decoded.get()), bytes);
}

// The windowed program runs under the user's locale, and a Turkish or German one reads "0.5"
// with a decimal comma: an XML real must still read with its point, and the locale stay as it was.
TEST(PelmPlist, XmlRealsReadWithTheirPointUnderACommaLocale) {
    const test_support::CommaLocale locale;
    if (!locale.active()) {
        GTEST_SKIP() << "no decimal-comma locale can be made here";
    }
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {{"0.5", 0.5}, {"-1.25", -1.25}, {"2.5e-1", 0.25}, {"3", 3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const PelmPlistPtr node =
            PelmPlist::decode(xmlPlist("<real>" + std::string(c.text) + "</real>"));
        ASSERT_TRUE(node);
        EXPECT_EQ(PelmPlist::realValue(node.get()), c.value);
    }
    EXPECT_EQ(std::strtod("0,5", nullptr), 0.5) << "the process locale changed";
}

TEST(PelmPlist, AKeyIsFoundByItsWholeTextOnly) {
    const PelmPlistPtr dictionary(plist_new_dict());
    plist_dict_set_item(dictionary.get(), "key", plist_new_string("value"));
    EXPECT_NE(PelmPlist::dictionaryItem(dictionary.get(), "key"), nullptr);
    EXPECT_EQ(PelmPlist::dictionaryItem(dictionary.get(), "ke"), nullptr);
    EXPECT_EQ(PelmPlist::dictionaryItem(dictionary.get(), std::string("key\0tail", 8)), nullptr);
}

}  // namespace
}  // namespace pelm
