/*
 * Checks how custom profile ids are built: "custom-", then the name lowercased with accents folded
 * to ASCII, spaces turned to hyphens and the ends trimmed, then the given suffix; it also checks
 * the form of drawn suffixes.
 */
#include "dovrel/app/viewmodels/CustomProfileIdentity.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace dovrel {
namespace {

TEST(CustomProfileIdentity, IdsAreMadeFromTheFoldedName) {
    struct Case {
        std::string name;
        std::string id;
    };
    // In the cut case the 20 kept characters end in the hyphen from the space, so adding the
    // suffix gives a double hyphen; a name with nothing usable keeps only the prefix and suffix.
    const Case cases[] = {
        {"Office 4K Desk", "custom-office-4k-desk-1a2b"},
        {"Gece Çalışma", "custom-gece-calisma-1a2b"},
        {"ISIK Ayarı", "custom-isik-ayari-1a2b"},
        {"***", "custom-1a2b"},
        // Cut after 20 characters; the hyphen at the cut stays.
        {"abcdefghijklmnopqrs tuvwxyz", "custom-abcdefghijklmnopqrs--1a2b"},
        {"  Travel  ", "custom-travel-1a2b"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(CustomProfileIdentity::id(testCase.name, "1a2b"), testCase.id) << testCase.name;
    }
}

TEST(CustomProfileIdentity, TheSuffixIsFourLowerCaseHexDigits) {
    // regex_match must cover the whole suffix, so upper case or any length but four fails.
    const std::regex form("[0-9a-f]{4}");
    for (int draw = 0; draw < 20; ++draw) {
        EXPECT_TRUE(std::regex_match(CustomProfileIdentity::randomSuffix(), form));
    }
}

}  // namespace
}  // namespace dovrel
