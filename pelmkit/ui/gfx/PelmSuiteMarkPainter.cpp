/*
 * Paints the suite mark by filling each piece of the brand-mark geometry, scaled to the canvas,
 * twice: first with an opaque light gradient, then with a translucent white band over it. image()
 * wraps paint() in a fresh transparent square image. Both gradients are set in canvas coordinates,
 * not per piece, so every piece samples its own part of one continuous ramp across the whole mark.
 */
#include "pelmkit/ui/gfx/PelmSuiteMarkPainter.h"

#include "pelmkit/ui/design/PelmBrandMarkGeometry.h"
#include "pelmkit/ui/design/PelmEmblemPixels.h"
#include "pelmkit/ui/gfx/PelmQtColor.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace pelm {

void PelmSuiteMarkPainter::paint(QPainter& painter, QSizeF size) {
    const double w = size.width();
    const double h = size.height();
    QLinearGradient light(0, 0, w, h);
    light.setColorAt(0, toQColor(whiteColor(1)));
    light.setColorAt(0.55, toQColor(hexColor(0xEEF1F6)));
    light.setColorAt(1, toQColor(hexColor(0xC3CAD8)));
    // Outside 0.3 to 0.7 the band is clear: the pad spread repeats the end stops.
    QLinearGradient sheen(0, h, w, 0);
    sheen.setColorAt(0.3, toQColor(whiteColor(0)));
    sheen.setColorAt(0.5, toQColor(whiteColor(0.55)));
    sheen.setColorAt(0.7, toQColor(whiteColor(0)));

    // Saving and restoring keeps the antialiasing hint and the empty pen from leaking into the
    // caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const auto& piece : PelmBrandMarkGeometry::allPieces) {
        const auto points = PelmBrandMarkGeometry::scaled(piece, {w, h});
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        // Each piece's scaled points become one closed polygon, starting at its first point.
        path.moveTo(points.front().x, points.front().y);
        for (std::size_t index = 1; index < points.size(); ++index) {
            path.lineTo(points[index].x, points[index].y);
        }
        path.closeSubpath();
        painter.fillPath(path, light);
        // The sheen goes second so that its translucent white lightens the already opaque light
        // fill beneath it.
        painter.fillPath(path, sheen);
    }
    painter.restore();
}

QImage PelmSuiteMarkPainter::image(int pixels) {
    if (!PelmEmblemPixels::isDrawable(pixels)) {
        return {};
    }
    // A premultiplied image cleared to transparent leaves every pixel outside the pieces fully
    // clear.
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter, QSizeF(pixels, pixels));
    return image;
}

}  // namespace pelm
