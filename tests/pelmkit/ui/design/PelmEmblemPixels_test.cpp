/*
 * Checks how an emblem request turns a point size and display scale into a pixel count capped at
 * 4096, which pixel counts are drawable, and the cache key built from a row, a pixel count and the
 * template flag.
 */
#include "pelmkit/ui/design/PelmEmblemPixels.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace pelm {
namespace {

// From the table: point sizes below 10 or not finite end as 10, a NaN scale counts as 1, and 20
// points at scale 7 give 60 pixels, three times the size. Too few pixels rise to 16, and 10.25 × 2
// = 20.5 rounds up to 21. 2048 × 2 = 4096 is the largest count; 2048.25 × 2 rounds to 4097 and
// gives no value.
TEST(PelmEmblemPixels, PointsScaleAndPixelsFollowTheRequestWithinTheCap) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double pointSize;
        double scale;
        std::optional<PelmEmblemPixels> expected;
    };
    const Case cases[] = {
        {10, 1, PelmEmblemPixels{10, 16}},
        {12, 2, PelmEmblemPixels{12, 24}},
        {10.25, 2, PelmEmblemPixels{10.25, 21}},  // halves round away from zero
        {10.2, 2, PelmEmblemPixels{10.2, 20}},
        {5, 0.5, PelmEmblemPixels{10, 16}},
        {-3, -1, PelmEmblemPixels{10, 16}},
        {20, 7, PelmEmblemPixels{20, 60}},
        {64, 2, PelmEmblemPixels{64, 128}},
        {nan, 2, PelmEmblemPixels{10, 20}},
        {24, nan, PelmEmblemPixels{24, 24}},
        {inf, 1, PelmEmblemPixels{10, 16}},
        {1365, 3, PelmEmblemPixels{1365, 4095}},
        {2048, 2, PelmEmblemPixels{2048, 4096}},
        {2048.25, 2, std::nullopt},
        {100000, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PelmEmblemPixels::forRequest(c.pointSize, c.scale), c.expected)
            << c.pointSize << " pt at " << c.scale;
    }
}

// isDrawable allows 1 through 4096 inclusive.
TEST(PelmEmblemPixels, PngSizesAreTakenAsGivenUpToTheCap) {
    struct Case {
        int pixels;
        bool drawable;
    };
    const Case cases[] = {{-1, false}, {0, false},   {1, true},
                          {64, true},  {4096, true}, {4097, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(PelmEmblemPixels::isDrawable(c.pixels), c.drawable) << c.pixels;
    }
}

TEST(PelmEmblemPixels, CacheKeysNameTheRowThePixelsAndTheLook) {
    EXPECT_EQ(emblemCacheKey(PelmAppIdentity::dovrel, 48, false), "dovrel_48_glass");
    EXPECT_EQ(emblemCacheKey(PelmAppIdentity::dovrel, 48, true), "dovrel_48_tpl");
    EXPECT_EQ(emblemCacheKey(PelmAppIdentity::issvar, 16, false), "issvar_16_glass");
    // Two requests with the same pixel count share a key, whatever their point sizes.
    const auto small = PelmEmblemPixels::forRequest(12, 2);
    const auto large = PelmEmblemPixels::forRequest(24, 1);
    ASSERT_TRUE(small && large);
    EXPECT_EQ(emblemCacheKey(PelmAppIdentity::varnel, small->pixels, false),
              emblemCacheKey(PelmAppIdentity::varnel, large->pixels, false));
}

}  // namespace
}  // namespace pelm
