/*
 * Checks that makeUUIDString gives upper-case version-4 UUID text, and that a thousand calls give
 * a thousand distinct values.
 */
#include "pelmkit/core/text/PelmUUID.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

namespace pelm {
namespace {

TEST(PelmUUID, IsAVersionFourUUIDInUpperCaseAndNeverRepeats) {
    // The third group must begin with the version digit 4, and the fourth group with a variant
    // digit from 8 to B.
    const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::string uuid = makeUUIDString();
        ASSERT_TRUE(std::regex_match(uuid, form)) << uuid;
        EXPECT_TRUE(seen.insert(uuid).second) << uuid;
    }
}

}  // namespace
}  // namespace pelm
