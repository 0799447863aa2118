/*
 * Checks each glass design token's colour and that the token table lists them under the same names
 * in the same order.
 */
#include "pelmkit/ui/design/PelmGlassTokens.h"

#include "pelmkit/ui/design/PelmProductPalette.h"

#include <gtest/gtest.h>

#include <string>

namespace pelm {
namespace {

// Surface, border and text tokens are white with only alpha changing; status colours and the popup
// surface are opaque; the accents are the product palette's accent colours.
TEST(PelmGlassTokens, WhitesAtTheirOpacitiesAndOpaqueStatusColoursByName) {
    struct Case {
        std::string name;
        PelmRgba token;
        PelmRgba expected;
    };
    const Case cases[] = {
        {"surface1", PelmGlassTokens::surface1, {1, 1, 1, 0.06}},
        {"surface2", PelmGlassTokens::surface2, {1, 1, 1, 0.10}},
        {"surface3", PelmGlassTokens::surface3, {1, 1, 1, 0.16}},
        {"borderSubtle", PelmGlassTokens::borderSubtle, {1, 1, 1, 0.14}},
        {"borderStrong", PelmGlassTokens::borderStrong, {1, 1, 1, 0.28}},
        {"textPrimary", PelmGlassTokens::textPrimary, {1, 1, 1, 0.96}},
        {"textSecondary", PelmGlassTokens::textSecondary, {1, 1, 1, 0.72}},
        {"textMuted", PelmGlassTokens::textMuted, {1, 1, 1, 0.50}},
        {"success", PelmGlassTokens::success, {0x3E / 255.0, 0xE6 / 255.0, 0xA8 / 255.0, 1}},
        {"warning", PelmGlassTokens::warning, {1, 0xB8 / 255.0, 0x4D / 255.0, 1}},
        {"danger", PelmGlassTokens::danger, {1, 0x64 / 255.0, 0x7C / 255.0, 1}},
        {"accentViolet", PelmGlassTokens::accentViolet,
         accentColor(PelmProductPalette::deepViolet)},
        {"accentCyan", PelmGlassTokens::accentCyan, accentColor(PelmProductPalette::deepCyan)},
        {"popupSurface",
         PelmGlassTokens::popupSurface,
         {0x1C / 255.0, 0x1E / 255.0, 0x26 / 255.0, 1}},
    };
    // The table must have one entry per case, in case order: a token added without a row here
    // fails this assertion, and a reordered table fails the name checks.
    ASSERT_EQ(PelmGlassTokens::all.size(), std::size(cases));
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case& c = cases[index];
        EXPECT_EQ(c.token, c.expected) << c.name;
        EXPECT_EQ(PelmGlassTokens::all[index].name, c.name);
        EXPECT_EQ(PelmGlassTokens::all[index].colour, c.expected) << c.name;
    }
    // accentViolet must also equal hexColor(0xA98BFF), so that value and the palette's deep-violet
    // accent must agree.
    EXPECT_EQ(PelmGlassTokens::accentViolet, hexColor(0xA98BFF));
}

}  // namespace
}  // namespace pelm
