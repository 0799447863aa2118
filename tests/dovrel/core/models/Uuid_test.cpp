/*
 * Checks Uuid: random() makes version-4 identifiers whose text is 36 upper-case characters,
 * fromString accepts only the hyphenated 8-4-4-4-12 hex form in either case, and the JSON form is
 * that upper-case text, with non-strings and bad text rejected as DecodingError.
 */
#include "dovrel/core/models/Uuid.h"

#include "dovrel/core/models/DecodingError.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>

namespace dovrel {
namespace {

TEST(UuidTest, RandomIdentifiersAreVersionFourUpperCaseAndDistinct) {
    std::set<std::string> seen;
    for (int round = 0; round < 200; ++round) {
        const Uuid uuid = Uuid::random();
        const std::string text = uuid.toString();
        ASSERT_EQ(text.size(), 36U);
        // Position 14 holds the version digit and position 19 the variant digit, which for random
        // identifiers is one of 8, 9, A or B.
        EXPECT_EQ(text[14], '4') << text;
        EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos) << text;
        EXPECT_EQ(text.find_first_of("abcdef"), std::string::npos) << text;
        EXPECT_EQ(Uuid::fromString(text), uuid);
        seen.insert(text);
    }
    // 200 distinct texts show random() gave no repeat within this run.
    EXPECT_EQ(seen.size(), 200U);
}

TEST(UuidTest, ParsingAcceptsEitherCaseAndNothingElse) {
    const std::optional<Uuid> upper = Uuid::fromString("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    ASSERT_TRUE(upper.has_value());
    EXPECT_EQ(Uuid::fromString("e621e1f8-c36c-495a-93fc-0c247a3e6e5f"), upper);
    EXPECT_EQ(upper->toString(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    // bytes() follows text order: the first two hex digits make byte 0, the last two byte 15.
    EXPECT_EQ(upper->bytes()[0], 0xE6);
    EXPECT_EQ(upper->bytes()[15], 0x5F);
    // Rejected: empty, too short, too long, no hyphens, braces, a wrong separator, a non-hex
    // digit, a misplaced hyphen and a leading space.
    for (const char* bad :
         {"", "E621E1F8-C36C-495A-93FC-0C247A3E6E5", "E621E1F8-C36C-495A-93FC-0C247A3E6E5F0",
          "E621E1F8C36C495A93FC0C247A3E6E5F", "{E621E1F8-C36C-495A-93FC-0C247A3E6E5}",
          "E621E1F8-C36C-495A-93FC_0C247A3E6E5F", "G621E1F8-C36C-495A-93FC-0C247A3E6E5F",
          "E621E1F8-C36C-495A-93F-C0C247A3E6E5F", " 621E1F8-C36C-495A-93FC-0C247A3E6E5F"}) {
        EXPECT_FALSE(Uuid::fromString(bad).has_value()) << bad;
    }
}

TEST(UuidTest, JsonFormIsTheUpperCaseText) {
    const Uuid uuid = *Uuid::fromString("00000000-0000-4000-8000-00000000000a");
    const nlohmann::json written = uuid;
    // Lower-case input is written back upper case.
    EXPECT_EQ(written, "00000000-0000-4000-8000-00000000000A");
    EXPECT_EQ(written.get<Uuid>(), uuid);
    EXPECT_THROW(nlohmann::json("not-a-uuid").get<Uuid>(), DecodingError);
    EXPECT_THROW(nlohmann::json(42).get<Uuid>(), DecodingError);
}

}  // namespace
}  // namespace dovrel
