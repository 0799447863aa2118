/*
 * Checks the brand mark's three point lists: their drawing order, a few fixed coordinates, that
 * every point lies strictly inside the square view box, and that scaled maps them onto a canvas
 * one axis at a time.
 */
#include "pelmkit/ui/design/PelmBrandMarkGeometry.h"

#include <gtest/gtest.h>

namespace pelm {
namespace {

TEST(PelmBrandMarkGeometryTest, PiecesInDrawingOrderAndInsideTheBox) {
    ASSERT_EQ(PelmBrandMarkGeometry::allPieces.size(), 3U);
    EXPECT_EQ(PelmBrandMarkGeometry::allPieces[0], PelmBrandMarkGeometry::topRightPiece);
    EXPECT_EQ(PelmBrandMarkGeometry::allPieces[1], PelmBrandMarkGeometry::leftPiece);
    EXPECT_EQ(PelmBrandMarkGeometry::allPieces[2], PelmBrandMarkGeometry::bottomRightPiece);
    EXPECT_EQ(PelmBrandMarkGeometry::topRightPiece[0], (PelmPoint{31.95, 3.93}));
    EXPECT_EQ(PelmBrandMarkGeometry::leftPiece[4], (PelmPoint{13.71, 59.01}));
    EXPECT_EQ(PelmBrandMarkGeometry::bottomRightPiece[7], (PelmPoint{16.33, 47.27}));
    for (const auto& piece : PelmBrandMarkGeometry::allPieces) {
        for (const PelmPoint point : piece) {
            EXPECT_GT(point.x, 0);
            EXPECT_LT(point.x, PelmBrandMarkGeometry::viewBoxSize);
            EXPECT_GT(point.y, 0);
            EXPECT_LT(point.y, PelmBrandMarkGeometry::viewBoxSize);
        }
    }
}

// scaled multiplies x by the width over the view-box side and y by the height over it; the 64 by
// 64 case leaving points unchanged fixes that side at 64. For 128 by 64, x becomes 31.95 × 2 =
// 63.9 while y stays 3.93, so the mark stretches rather than keeping its aspect.
TEST(PelmBrandMarkGeometryTest, ScalingTakesEachAxisOnItsOwn) {
    struct Case {
        PelmSize size;
        PelmPoint firstOfTopRight;
    };
    const Case cases[] = {
        {{64, 64}, {31.95, 3.93}},
        {{32, 32}, {15.975, 1.965}},
        {{128, 64}, {63.9, 3.93}},  // a wide canvas stretches the mark
    };
    for (const Case& test : cases) {
        const auto scaled =
            PelmBrandMarkGeometry::scaled(PelmBrandMarkGeometry::topRightPiece, test.size);
        EXPECT_DOUBLE_EQ(scaled[0].x, test.firstOfTopRight.x);
        EXPECT_DOUBLE_EQ(scaled[0].y, test.firstOfTopRight.y);
    }
}

}  // namespace
}  // namespace pelm
