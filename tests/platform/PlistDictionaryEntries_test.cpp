/*
 * Checks dictionaryEntries, which lists a dictionary's keys with their value nodes. Each test
 * parses old-style text and takes the entries. It then compares the keys, in order, with the order
 * they were written and checks each value pointer against plist_dict_get_item. That check shows
 * entries point at the dictionary's own nodes.
 */
#include "platform/defaults/PlistDictionaryEntries.h"
#include "platform/defaults/OldStylePlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// Keeps only the keys, in order, so a whole listing compares as one vector.
std::vector<std::string> keysOf(const std::vector<std::pair<std::string, plist_t>>& entries) {
    std::vector<std::string> keys;
    for (const auto& entry : entries) {
        keys.push_back(entry.first);
    }
    return keys;
}

TEST(PlistDictionaryEntriesTest, ListsEveryKeyOnceInTheDictionarysOrderWithItsOwnValue) {
    struct Case {
        std::string text;
        std::vector<std::string> keys;
    };
    // The third case shows the order is the written order, not sorted, since zeta comes before
    // alpha. It also shows that a quoted key with a space and a \U-escaped key come back as plain
    // strings.
    const Case cases[] = {
        {"{}", {}},
        {"{only = 1;}", {"only"}},
        {R"({zeta = 1; alpha = (x, y); "with space" = {inner = v;}; "caf\U00e9" = "";})",
         {"zeta", "alpha", "with space", "caf\xc3\xa9"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        const auto dictionary = parseOldStylePlist(test.text);
        ASSERT_TRUE(dictionary);
        const auto entries = dictionaryEntries(dictionary.get());
        EXPECT_EQ(keysOf(entries), test.keys);
        for (const auto& [key, value] : entries) {
            EXPECT_EQ(value, plist_dict_get_item(dictionary.get(), key.c_str())) << key;
        }
    }
}

TEST(PlistDictionaryEntriesTest, ALargeDictionaryIsListedWhole) {
    std::string text = "{";
    std::vector<std::string> keys;
    // Builds key0 = 0 through key299 = 299 in one text and expects all 300 keys back in that
    // order.
    for (int i = 0; i < 300; ++i) {
        keys.push_back("key" + std::to_string(i));
        text += keys.back() + " = " + std::to_string(i) + ";";
    }
    text += "}";
    const auto dictionary = parseOldStylePlist(text);
    ASSERT_TRUE(dictionary);
    EXPECT_EQ(keysOf(dictionaryEntries(dictionary.get())), keys);
}

}  // namespace
}  // namespace platform
