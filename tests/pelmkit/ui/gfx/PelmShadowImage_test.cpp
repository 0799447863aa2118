#include "pelmkit/ui/gfx/PelmShadowImage.h"

#include <gtest/gtest.h>

namespace pelm {
namespace {

const QColor shadowColour(0, 0, 0, 89);  // black at 0.35

TEST(PelmShadowImageTest, TheShapeIsSoftenedBeyondItsEdgeAndClearFarFromIt) {
    const QImage shadow = PelmShadowImage::roundedRect(QSize(120, 40), 20, 12, shadowColour);
    ASSERT_EQ(shadow.size(), QSize(144, 64));
    // The middle of the shape is as dark as the colour asks.
    EXPECT_NEAR(shadow.pixelColor(72, 32).alpha(), 89, 2);
    // At the shape's edge the blur has taken about half.
    EXPECT_NEAR(shadow.pixelColor(72, 12).alpha(), 89 / 2, 12);
    // The image's own edge is clear: the blur never reaches it.
    EXPECT_EQ(shadow.pixelColor(72, 0).alpha(), 0);
    EXPECT_EQ(shadow.pixelColor(0, 32).alpha(), 0);
    // Symmetric left to right and top to bottom.
    EXPECT_EQ(shadow.pixelColor(20, 20), shadow.pixelColor(123, 20));
    EXPECT_EQ(shadow.pixelColor(20, 20), shadow.pixelColor(20, 43));
}

TEST(PelmShadowImageTest, ARepeatedRequestIsServedFromTheCache) {
    const QImage first = PelmShadowImage::roundedRect(QSize(50, 20), 10, 6, shadowColour);
    const QImage second = PelmShadowImage::roundedRect(QSize(50, 20), 10, 6, shadowColour);
    EXPECT_EQ(first.cacheKey(), second.cacheKey());
    const QImage other = PelmShadowImage::roundedRect(QSize(50, 20), 10, 7, shadowColour);
    EXPECT_NE(first.cacheKey(), other.cacheKey());
}

TEST(PelmShadowImageTest, EmptyOrOversizedShapesGiveNoImage) {
    EXPECT_TRUE(PelmShadowImage::roundedRect(QSize(0, 20), 4, 6, shadowColour).isNull());
    EXPECT_TRUE(PelmShadowImage::roundedRect(QSize(4090, 20), 4, 6, shadowColour).isNull());
    // No blur: the shape itself.
    const QImage sharp = PelmShadowImage::roundedRect(QSize(10, 10), 0, 0, shadowColour);
    ASSERT_EQ(sharp.size(), QSize(10, 10));
    EXPECT_EQ(sharp.pixelColor(0, 0).alpha(), 89);
}

}  // namespace
}  // namespace pelm
