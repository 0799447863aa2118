#include "pelmkit/ui/design/PelmMediaEmblemShades.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pelm {
namespace {

const PelmRgba red = hexColor(0xD02030);
const PelmRgba blue = hexColor(0x2040A0);

TEST(PelmMediaEmblemShades, WhiteGlassUsesTonePaintsAndFlatTonesBlendOrFix) {
    const PelmEmblemTone glass = PelmEmblemTone::whiteGlass();
    const auto blend = [](const PelmRgba& colour, double weight) {
        const PelmRgba& g = PelmEmblemTone::flatGround;
        return PelmRgba{weight * colour.red + (1 - weight) * g.red,
                        weight * colour.green + (1 - weight) * g.green,
                        weight * colour.blue + (1 - weight) * g.blue, 1};
    };
    // Luma exactly 0.72 is not light: it blends.
    const PelmRgba atThreshold{0.72, 0.72, 0.72, 1};
    const PelmRgba light{0.9, 0.9, 0.9, 0.5};
    struct Case {
        std::string what;
        PelmAppIdentity row;
        PelmEmblemTone tone;
        std::optional<PelmMediaEmblemShades> expected;
    };
    const Case cases[] = {
        {"47 glass", PelmAppIdentity::norvash, glass,
         PelmMediaEmblemShades{glass.mid(), glass.primaryAlpha(0.28)}},
        {"48 glass", PelmAppIdentity::ebbrin, glass,
         PelmMediaEmblemShades{glass.mid(), glass.mid()}},
        {"47 dark", PelmAppIdentity::norvash, PelmEmblemTone::flatLight(blue, red),
         PelmMediaEmblemShades{blend(blue, 0.60), blend(blue, 0.42)}},
        {"48 threshold", PelmAppIdentity::ebbrin, PelmEmblemTone::flatLight(atThreshold, red),
         PelmMediaEmblemShades{blend(atThreshold, 0.44), blend(atThreshold, 0.56)}},
        {"47 light", PelmAppIdentity::norvash, PelmEmblemTone::flatLight(light, red),
         PelmMediaEmblemShades{hexColor(0x5F86C2), hexColor(0x426296)}},
        {"48 light", PelmAppIdentity::ebbrin, PelmEmblemTone::flatLight(light, red),
         PelmMediaEmblemShades{hexColor(0x7090C4), hexColor(0x7E9CCE)}},
        {"other row", PelmAppIdentity::dovrel, glass, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PelmMediaEmblemShades::forRow(c.row, c.tone), c.expected) << c.what;
    }
    EXPECT_DOUBLE_EQ(luma({1, 0, 0, 1}), 0.299);
}

}  // namespace
}  // namespace pelm
