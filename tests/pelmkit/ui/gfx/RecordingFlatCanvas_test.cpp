#include "pelmkit/ui/gfx/RecordingFlatCanvas.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numbers>

namespace pelm {
namespace {

using ::testing::ElementsAre;

TEST(RecordingFlatCanvas, KeepsEveryCallInOrderWithItsGeometryAndPaint) {
    const PelmFlatPaint white = whiteColor(0.98);
    const PelmFlatPaint hole = PelmCutout{0.6};
    QPainterPath bar;
    bar.moveTo(10, 20);
    bar.lineTo(30, 20);

    RecordingFlatCanvas canvas;
    canvas.save();
    canvas.translate(50, 50);
    canvas.rotate(-std::numbers::pi / 4);
    canvas.clipRect(QRectF(0, 0, 40, 20));
    canvas.fill(bar, white);
    canvas.fillEllipse(QRectF(1, 2, 3, 4), hole);
    canvas.stroke(bar, white, 2.5);
    canvas.strokeEllipse(QRectF(5, 6, 7, 8), white, 3);
    canvas.strokeArc(QPointF(50, 40), 12, 0.5, 2.5, hole, 4);
    canvas.restore();

    EXPECT_THAT(
        canvas.operations(),
        ElementsAre(FlatOperation::save(), FlatOperation::translate(50, 50),
                    FlatOperation::rotate(-std::numbers::pi / 4),
                    FlatOperation::clipRect(QRectF(0, 0, 40, 20)), FlatOperation::fill(bar, white),
                    FlatOperation::fillEllipse(QRectF(1, 2, 3, 4), hole),
                    FlatOperation::stroke(bar, white, 2.5),
                    FlatOperation::strokeEllipse(QRectF(5, 6, 7, 8), white, 3),
                    FlatOperation::strokeArc(FlatArc{QPointF(50, 40), 12, 0.5, 2.5}, hole, 4),
                    FlatOperation::restore()));
}

TEST(RecordingFlatCanvas, OperationsThatDifferInOneFieldAreNotEqual) {
    QPainterPath bar;
    bar.moveTo(10, 20);
    bar.lineTo(30, 20);
    QPainterPath longer = bar;
    longer.lineTo(40, 20);
    const FlatOperation base = FlatOperation::stroke(bar, whiteColor(0.98), 3);
    const FlatOperation variants[] = {
        FlatOperation::stroke(longer, whiteColor(0.98), 3),
        FlatOperation::stroke(bar, whiteColor(0.46), 3),
        FlatOperation::stroke(bar, PelmCutout{0.98}, 3),
        FlatOperation::stroke(bar, whiteColor(0.98), 2),
        FlatOperation::fill(bar, whiteColor(0.98)),
    };
    for (const FlatOperation& variant : variants) {
        EXPECT_NE(variant, base) << variant.describe();
    }
    EXPECT_EQ(base.describe(), "stroke M 10 20 L 30 20 | rgba(1 1 1 0.98) width 3");
}

}  // namespace
}  // namespace pelm
