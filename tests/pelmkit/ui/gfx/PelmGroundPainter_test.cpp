#include "pelmkit/ui/gfx/PelmGroundPainter.h"

#include "pelmkit/ui/gfx/PelmQtColor.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace pelm {
namespace {

QImage ground(PelmProductPalette palette, int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PelmGroundPainter::paint(painter, QRectF(0, 0, width, height), palette);
    return image;
}

// Within two steps of 255 per channel: gradients are dithered and rounded.
void expectNear(QColor actual, QColor expected) {
    EXPECT_LE(std::abs(actual.red() - expected.red()), 2) << actual.name().toStdString();
    EXPECT_LE(std::abs(actual.green() - expected.green()), 2) << actual.name().toStdString();
    EXPECT_LE(std::abs(actual.blue() - expected.blue()), 2) << actual.name().toStdString();
}

// White at `opacity` over `below`.
QColor withSheen(QColor below, double opacity) {
    const auto over = [opacity](int channel) {
        return static_cast<int>(std::lround(channel * (1 - opacity) + 255 * opacity));
    };
    return QColor(over(below.red()), over(below.green()), over(below.blue()));
}

TEST(PelmGroundPainterTest, DiagonalStopsUnderASheenThatFadesBy520Points) {
    // 1200 points wide: the far corners lie beyond the sheen's end radius.
    const QImage image = ground(PelmProductPalette::deepCobalt, 1200, 900);
    const PelmGroundStops stops = groundStops(PelmProductPalette::deepCobalt);
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 255);
    // Inside the sheen's start radius it is at full strength over the first stop.
    expectNear(image.pixelColor(2, 2), withSheen(toQColor(stops.topLeft), 0.09));
    expectNear(image.pixelColor(1199, 899), toQColor(stops.bottomRight));
    expectNear(image.pixelColor(600, 450), toQColor(stops.middle));
}

TEST(PelmGroundPainterTest, EveryPaletteFillsTheWholeRectangleOpaque) {
    for (const PelmProductPalette palette : allProductPalettes()) {
        const QImage image = ground(palette, 64, 48);
        for (const QPoint point : {QPoint(0, 0), QPoint(63, 0), QPoint(0, 47), QPoint(63, 47)}) {
            EXPECT_EQ(image.pixelColor(point).alpha(), 255) << rawValue(palette);
        }
    }
}

}  // namespace
}  // namespace pelm
