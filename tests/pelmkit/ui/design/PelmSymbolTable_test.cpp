#include "pelmkit/ui/design/PelmSymbolTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace pelm {
namespace {

TEST(PelmSymbolTableTest, LooksUpExactNamesOnly) {
    struct Case {
        std::string name;
        std::optional<char32_t> codePoint;
    };
    const Case cases[] = {
        {"checkmark.circle.fill", 0xe86c},
        {"exclamationmark.triangle.fill", 0xe002},
        {"globe", 0xe894},
        {"checkmark", 0xe5ca},
        {"app.dashed", 0xe3c2},         // first of the table
        {"xmark.circle.fill", 0xe5c9},  // last of the table
        {"Globe", std::nullopt},
        {"checkmark.circle", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(PelmSymbolTable::codePoint(test.name), test.codePoint) << test.name;
    }
}

TEST(PelmSymbolTableTest, EveryEntryIsFoundByItsOwnName) {
    std::set<std::string_view> names;
    for (const auto& entry : PelmSymbolTable::entries()) {
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
        EXPECT_EQ(PelmSymbolTable::codePoint(entry.name), entry.codePoint) << entry.name;
        // The icon font keeps its glyphs in the private-use area.
        EXPECT_GE(entry.codePoint, 0xe000U) << entry.name;
        EXPECT_LE(entry.codePoint, 0xf8ffU) << entry.name;
    }
}

}  // namespace
}  // namespace pelm
