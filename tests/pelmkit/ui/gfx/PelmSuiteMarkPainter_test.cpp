#include "pelmkit/ui/gfx/PelmSuiteMarkPainter.h"

#include "pelmkit/ui/design/PelmBrandMarkGeometry.h"

#include <QImage>

#include <gtest/gtest.h>

namespace pelm {
namespace {

// A design-box point on an image of `pixels` a side.
QPoint at(const QImage& image, double x, double y) {
    const double scale = image.width() / PelmBrandMarkGeometry::viewBoxSize;
    return {static_cast<int>(x * scale), static_cast<int>(y * scale)};
}

int lightness(QColor colour) {
    return colour.red() + colour.green() + colour.blue();
}

TEST(PelmSuiteMarkPainterTest, PiecesAreShadedFromTheTopLeftAndTheRestIsClear) {
    const QImage mark = PelmSuiteMarkPainter::image(256);
    ASSERT_FALSE(mark.isNull());
    // Inside each piece: opaque.
    const QPoint insideLeft = at(mark, 8, 42);
    const QPoint insideBottomRight = at(mark, 56, 50);
    const QPoint insideTopRight = at(mark, 40, 20);
    for (const QPoint point : {insideLeft, insideBottomRight, insideTopRight}) {
        EXPECT_EQ(mark.pixelColor(point).alpha(), 255) << point.x() << "," << point.y();
    }
    // Outside all three pieces: fully transparent.
    for (const QPoint point :
         {at(mark, 2, 2), at(mark, 62, 2), at(mark, 32, 62), at(mark, 31, 36), at(mark, 2, 62)}) {
        EXPECT_EQ(mark.pixelColor(point).alpha(), 0) << point.x() << "," << point.y();
    }
    // The light runs from the top-left corner: a pixel high in the left piece is lighter than
    // one low in the bottom-right piece.
    EXPECT_GT(lightness(mark.pixelColor(at(mark, 22, 22))),
              lightness(mark.pixelColor(at(mark, 58, 50))));
}

TEST(PelmSuiteMarkPainterTest, SmallAndLargeMarksAreTheSameDrawingScaled) {
    const QImage small = PelmSuiteMarkPainter::image(24);
    const QImage large = PelmSuiteMarkPainter::image(64);
    const QImage scaledDown = large.scaled(24, 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int differing = 0;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            if (std::abs(small.pixelColor(x, y).alpha() - scaledDown.pixelColor(x, y).alpha()) >
                96) {
                ++differing;
            }
        }
    }
    // Only edge pixels may differ in coverage; nothing is clipped away.
    EXPECT_LT(differing, 12);
}

TEST(PelmSuiteMarkPainterTest, UndrawableSizesGiveNoImage) {
    EXPECT_TRUE(PelmSuiteMarkPainter::image(0).isNull());
    EXPECT_TRUE(PelmSuiteMarkPainter::image(5000).isNull());
    EXPECT_FALSE(PelmSuiteMarkPainter::image(1).isNull());
}

}  // namespace
}  // namespace pelm
