#include "pelmkit/core/plist/PelmPlistLimits.h"

#include "tests/support/PlistFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelm {
namespace {

using test_support::binaryPlistBytes;
using test_support::BinaryPlistObject;
using test_support::nestedArraysBinaryPlist;
using Kind = BinaryPlistObject::Kind;

std::string repeated(const std::string& text, std::size_t times) {
    std::string result;
    for (std::size_t time = 0; time < times; ++time) {
        result += text;
    }
    return result;
}

std::string nestedArraysXml(std::size_t arrays, const std::string& inside = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>k</key>" +
           repeated("<array>", arrays) + inside + repeated("</array>", arrays) +
           "</dict></plist>\n";
}

// {a = X; b = (((X)))} with X nested `shared` deep and met first where it is shallow; the
// second place puts `above` arrays over it.
std::string sharedListReachedDeeper(std::size_t shared, std::size_t above) {
    std::vector<BinaryPlistObject> objects = {
        {Kind::dictionary, "", {1, 2, 3, 4}}, {Kind::string, "a", {}}, {Kind::string, "b", {}}};
    const std::uint64_t sharedTop = 3;
    const std::uint64_t aboveTop = 3 + shared;
    for (std::size_t level = 0; level < shared; ++level) {
        objects.push_back({Kind::array, "", {}});
        if (level + 1 < shared) {
            objects.back().references = {objects.size()};
        }
    }
    for (std::size_t level = 0; level < above; ++level) {
        objects.push_back({Kind::array, "", {level + 1 < above ? objects.size() + 1 : sharedTop}});
    }
    objects[0].references = {1, 2, sharedTop, aboveTop};
    return binaryPlistBytes(objects);
}

TEST(PelmPlistLimits, ListsNestedTooDeepOrUnfoldingTooFarAreRefused) {
    struct Case {
        const char* label;
        std::string bytes;
        bool withinLimits;
    };
    const std::string valid = nestedArraysBinaryPlist(3);
    const std::string danglingReference = binaryPlistBytes(
        {{Kind::dictionary, "", {1, 2}}, {Kind::string, "k", {}}, {Kind::array, "", {7}}});
    const Case cases[] = {
        // The domain's dictionary is the first level.
        {"binary, 256 levels", nestedArraysBinaryPlist(255), true},
        {"binary, 257 levels", nestedArraysBinaryPlist(256), false},
        {"binary, 100000 levels", nestedArraysBinaryPlist(100000), false},
        {"an array containing itself",
         binaryPlistBytes(
             {{Kind::dictionary, "", {1, 2}}, {Kind::string, "k", {}}, {Kind::array, "", {2}}}),
         false},
        {"shared, 2^11 nodes", nestedArraysBinaryPlist(10, 2), true},
        {"shared, 2^40 nodes", nestedArraysBinaryPlist(40, 2), false},
        {"shared list within the depth where first met", sharedListReachedDeeper(200, 30), true},
        {"shared list beyond the depth where met again", sharedListReachedDeeper(200, 100), false},
        {"reference to no object", danglingReference, false},
        {"cut short", valid.substr(0, valid.size() - 1), false},
        {"XML, 256 levels", nestedArraysXml(255), true},
        {"XML, 257 levels", nestedArraysXml(256), false},
        {"XML, empty arrays side by side", nestedArraysXml(1, repeated("<array/>", 300)), true},
        {"XML, arrays in a comment", nestedArraysXml(1, "<!--" + repeated("<array>", 300) + "-->"),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(isWithinPlistLimits(c.bytes), c.withinLimits);
    }
}

}  // namespace
}  // namespace pelm
