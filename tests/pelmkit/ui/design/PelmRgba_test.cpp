#include "pelmkit/ui/design/PelmRgba.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace pelm {
namespace {

TEST(PelmRgba, HexColorTakesTheLowThreeBytesAndKeepsTheOpacity) {
    struct Case {
        std::uint32_t hex;
        double opacity;
        PelmRgba expected;
    };
    const Case cases[] = {
        {0xFF000000, 1, {0, 0, 0, 1}},
        {0x00FFFFFF, 0.5, {1, 1, 1, 0.5}},
        {0x462A7D, 1, {70 / 255.0, 42 / 255.0, 125 / 255.0, 1}},
        {0x12345678, 0.25, {0x34 / 255.0, 0x56 / 255.0, 0x78 / 255.0, 0.25}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hexColor(c.hex, c.opacity), c.expected) << std::hex << c.hex;
    }
}

TEST(PelmRgba, WithAlphaReplacesTheAlpha) {
    EXPECT_EQ((PelmRgba{1, 0.5, 0, 0.98}.withAlpha(0.46)), (PelmRgba{1, 0.5, 0, 0.46}));
}

}  // namespace
}  // namespace pelm
