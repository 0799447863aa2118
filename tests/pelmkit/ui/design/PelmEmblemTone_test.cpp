/*
 * Checks the paints an emblem tone hands out. The white-glass tone gives white at fixed opacities
 * and cut-outs for marks on the primary. A flat tone built from a primary and an accent colour
 * gives those colours, the primary at reduced alphas, and cut-outs as a fixed light ground colour
 * at the requested alpha.
 */
#include "pelmkit/ui/design/PelmEmblemTone.h"

#include <gtest/gtest.h>

#include <string>

namespace pelm {
namespace {

const PelmRgba red = hexColor(0xD02030);
const PelmRgba blue = hexColor(0x2040A0);

TEST(PelmEmblemTone, DerivedPaintsReplaceTheAlphaAndCutOutsDependOnTheTone) {
    const PelmEmblemTone glass = PelmEmblemTone::whiteGlass();
    const PelmEmblemTone flat = PelmEmblemTone::flatLight(red, blue);
    const PelmRgba ground{238 / 255.0, 241 / 255.0, 247 / 255.0, 1};
    struct Case {
        std::string what;
        PelmFlatPaint actual;
        PelmFlatPaint expected;
    };
    // Glass cut-outs scale the given strength by 1.15 and clamp to 0.55 through 1. For example,
    // 0.3 gives 0.345, raised to 0.55; 0.6 gives 0.69; 0.9 gives 1.035, cut to 1. The flat cut-out
    // is the ground (238, 241, 247) at the given alpha.
    const Case cases[] = {
        {"glass primary", glass.primary(), PelmRgba{1, 1, 1, 0.98}},
        {"glass accent", glass.accent(), PelmRgba{1, 1, 1, 0.72}},
        {"glass mid", glass.mid(), PelmRgba{1, 1, 1, 0.46}},
        {"glass soft", glass.soft(), PelmRgba{1, 1, 1, 0.16}},
        {"glass stroke", glass.stroke(), PelmRgba{1, 1, 1, 0.42}},
        {"glass on-primary accent", glass.onPrimaryAccent(), PelmCutout{0.86}},
        {"glass cutout 0.3", glass.cutout(0.3), PelmCutout{0.55}},
        {"glass cutout 0.6", glass.cutout(0.6), PelmCutout{0.6 * 1.15}},
        {"glass cutout 0.9", glass.cutout(0.9), PelmCutout{1}},
        {"glass primary alpha", glass.primaryAlpha(0.82), PelmRgba{1, 1, 1, 0.82}},
        {"flat primary", flat.primary(), red},
        {"flat accent", flat.accent(), blue},
        {"flat mid", flat.mid(), red.withAlpha(0.46)},
        {"flat soft", flat.soft(), red.withAlpha(0.11)},
        {"flat stroke", flat.stroke(), red.withAlpha(0.28)},
        {"flat on-primary accent", flat.onPrimaryAccent(), blue},
        {"flat cutout", flat.cutout(0.3), ground.withAlpha(0.3)},
        {"flat accent alpha", flat.accentAlpha(0.5), blue.withAlpha(0.5)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.actual, c.expected) << c.what;
    }
}

}  // namespace
}  // namespace pelm
