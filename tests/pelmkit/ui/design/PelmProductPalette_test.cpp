#include "pelmkit/ui/design/PelmProductPalette.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace pelm {
namespace {

TEST(PelmProductPalette, EveryPaletteHasItsAccentGroundAndStops) {
    struct Case {
        PelmProductPalette palette;
        std::string raw;
        std::uint32_t accent;
        std::uint32_t topLeft;
        std::uint32_t middle;
        std::uint32_t bottomRight;
        PelmRgbStop lastStop;
    };
    // In declaration order, so the table's order is checked too.
    const Case cases[] = {
        {PelmProductPalette::deepViolet,
         "deepViolet",
         0xA98BFF,
         0x462A7D,
         0x311F59,
         0x1D133B,
         {0.114, 0.075, 0.231}},
        {PelmProductPalette::deepCrimson,
         "deepCrimson",
         0xFF6B9D,
         0x7A2248,
         0x4A1634,
         0x240D1D,
         {0.141, 0.051, 0.114}},
        {PelmProductPalette::deepAmber,
         "deepAmber",
         0xFFA95C,
         0x783C1E,
         0x4A2515,
         0x24130C,
         {0.141, 0.075, 0.047}},
        {PelmProductPalette::deepEmerald,
         "deepEmerald",
         0x47E6C1,
         0x156256,
         0x103F3D,
         0x0B2124,
         {0.043, 0.129, 0.141}},
        {PelmProductPalette::deepCobalt,
         "deepCobalt",
         0x5CC4FF,
         0x1D4E89,
         0x16335E,
         0x0D1C38,
         {0.051, 0.11, 0.22}},
        {PelmProductPalette::deepIndigo,
         "deepIndigo",
         0x7CA4FF,
         0x24347A,
         0x182356,
         0x0D1433,
         {0.051, 0.078, 0.2}},
        {PelmProductPalette::deepAbyss,
         "deepAbyss",
         0x66D9EF,
         0x1F4A5C,
         0x153445,
         0x0C1F2B,
         {0.047, 0.122, 0.169}},
        {PelmProductPalette::deepCoral,
         "deepCoral",
         0xF472D0,
         0x6E1F63,
         0x471645,
         0x240B26,
         {0.141, 0.043, 0.149}},
        {PelmProductPalette::deepCyan,
         "deepCyan",
         0x38E8FF,
         0x0D5668,
         0x0B3A4A,
         0x07202B,
         {0.027, 0.125, 0.169}},
    };
    ASSERT_EQ(allProductPalettes().size(), std::size(cases));
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case& c = cases[index];
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(allProductPalettes()[index], c.palette);
        EXPECT_EQ(rawValue(c.palette), c.raw);
        EXPECT_EQ(productPaletteFromRawValue(c.raw), c.palette);
        EXPECT_EQ(accentColor(c.palette), hexColor(c.accent));
        EXPECT_EQ(groundStops(c.palette), (PelmGroundStops{hexColor(c.topLeft), hexColor(c.middle),
                                                           hexColor(c.bottomRight)}));
        EXPECT_EQ(rgbStops(c.palette)[2], c.lastStop);
        // The triples are the design's rounded numbers, close to the hex ground but not it.
        for (std::size_t stop = 0; stop < 3; ++stop) {
            const std::uint32_t hex = paletteRow(c.palette).ground[stop];
            EXPECT_NEAR(rgbStops(c.palette)[stop].r, hexColor(hex).red, 0.0005);
            EXPECT_NEAR(rgbStops(c.palette)[stop].b, hexColor(hex).blue, 0.0005);
        }
    }
    EXPECT_EQ(rgbStops(PelmProductPalette::deepViolet)[0], (PelmRgbStop{0.275, 0.165, 0.49}));
    EXPECT_NE(rgbStops(PelmProductPalette::deepViolet)[0].r,
              groundStops(PelmProductPalette::deepViolet).topLeft.red);
}

TEST(PelmProductPalette, RawValuesMatchExactlyAndDecodeStrictly) {
    for (const char* raw : {"deepviolet", "DeepViolet", "deepViolet ", "", "violet"}) {
        EXPECT_EQ(productPaletteFromRawValue(raw), std::nullopt) << raw;
        EXPECT_THROW(nlohmann::json(raw).get<PelmProductPalette>(), nlohmann::json::exception)
            << raw;
    }
    EXPECT_THROW(nlohmann::json(3).get<PelmProductPalette>(), nlohmann::json::exception);
    EXPECT_EQ(nlohmann::json(PelmProductPalette::deepCyan).dump(), "\"deepCyan\"");
    EXPECT_EQ(nlohmann::json("deepAmber").get<PelmProductPalette>(), PelmProductPalette::deepAmber);
}

}  // namespace
}  // namespace pelm
