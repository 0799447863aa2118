#include "pelmkit/core/text/PelmRawValueTable.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace pelm {
namespace {

enum class Shade { light, dark, system };

struct ShadeRow {
    Shade shade;
    std::string_view raw;
    std::string_view title;
};

constexpr std::array<ShadeRow, 3> kShades{{
    {Shade::light, "light", "Light"},
    {Shade::dark, "dark", "Dark"},
    {Shade::system, "System", "Follow the System"},
}};

constexpr std::array<std::string_view, 3> kShadeTexts{"light", "dark", "System"};

// Chosen values, listed in another order than their numbers.
enum class Key : std::int64_t { none = 0, command = 1048576, shift = 131072 };

struct KeyRow {
    Key key;
    std::string_view badge;
};

constexpr std::array<KeyRow, 3> kKeys{{
    {Key::none, ""},
    {Key::command, "⌘"},
    {Key::shift, "⇧"},
}};

TEST(PelmRawValueTableTest, RawTextsMatchExactlyWithOrWithoutAMemberOfTheRow) {
    struct Case {
        std::string_view raw;
        std::optional<Shade> expected;
    };
    const Case cases[] = {
        {"light", Shade::light},
        {"dark", Shade::dark},
        {"System", Shade::system},
        {"system", std::nullopt},  // letter case counts
        {"Light", std::nullopt},
        {" dark", std::nullopt},  // nothing is trimmed
        {"dark ", std::nullopt},
        {"", std::nullopt},
        {"Follow the System", std::nullopt},  // only the raw member is compared
    };
    for (const Case& c : cases) {
        EXPECT_EQ(caseForRaw<Shade>(kShades, c.raw, &ShadeRow::raw), c.expected) << c.raw;
        EXPECT_EQ(caseForRaw<Shade>(kShadeTexts, c.raw), c.expected) << c.raw;
    }
}

TEST(PelmRawValueTableTest, CasesAndRowsFollowDeclarationOrder) {
    EXPECT_EQ((allCasesOf<Shade, 3>()), (std::array{Shade::light, Shade::dark, Shade::system}));
    EXPECT_EQ(rowOf(kShades, Shade::dark).title, "Dark");
    EXPECT_EQ(rowOf(kShadeTexts, Shade::system), "System");
    EXPECT_TRUE(rowsFollowDeclarationOrder(kShades, &ShadeRow::shade));

    constexpr std::array<ShadeRow, 2> kSwapped{
        {{Shade::dark, "dark", ""}, {Shade::light, "light", ""}}};
    EXPECT_FALSE(rowsFollowDeclarationOrder(kSwapped, &ShadeRow::shade));
    constexpr std::array<ShadeRow, 2> kSkipping{
        {{Shade::light, "light", ""}, {Shade::system, "System", ""}}};
    EXPECT_FALSE(rowsFollowDeclarationOrder(kSkipping, &ShadeRow::shade));
}

TEST(PelmRawValueTableTest, AValueOutsideTheEnumerationHasNoRow) {
    EXPECT_THROW(rowOf(kShades, static_cast<Shade>(3)), std::out_of_range);
    EXPECT_THROW(rowOf(kShadeTexts, static_cast<Shade>(-1)), std::out_of_range);
    EXPECT_THROW(rowNaming(kKeys, static_cast<Key>(2), &KeyRow::key), std::out_of_range);
}

TEST(PelmRawValueTableTest, ChosenValuesGoByTheCaseEachRowNames) {
    EXPECT_EQ(casesNamedBy(kKeys, &KeyRow::key), (std::array{Key::none, Key::command, Key::shift}));
    EXPECT_EQ(rowNaming(kKeys, Key::shift, &KeyRow::key).badge, "⇧");
    EXPECT_EQ(rowNaming(kKeys, Key::none, &KeyRow::key).badge, "");

    const auto keys = casesNamedBy(kKeys, &KeyRow::key);
    struct Case {
        std::int64_t code;
        std::optional<Key> expected;
    };
    const Case cases[] = {
        {0, Key::none},     {1048576, Key::command},          {131072, Key::shift},
        {1, std::nullopt},  // a position in the table is no value
        {2, std::nullopt},  {1048576 | 131072, std::nullopt},  // a combination is none of the cases
        {-1, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(caseWithValue(keys, c.code), c.expected) << c.code;
    }
}

}  // namespace
}  // namespace pelm
