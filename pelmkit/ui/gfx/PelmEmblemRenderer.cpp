#include "pelmkit/ui/gfx/PelmEmblemRenderer.h"

#include "pelmkit/ui/design/PelmEmblemPixels.h"
#include "pelmkit/ui/gfx/PelmFlatDraw.h"
#include "pelmkit/ui/gfx/QPainterFlatCanvas.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>

namespace pelm {

QTransform PelmEmblemRenderer::designTransform(int pixels) {
    const double side = pixels;
    const double k = side * 0.88 / 60;
    QTransform transform;
    transform.translate(side / 2, side / 2);
    transform.scale(k, k);
    transform.translate(-50, -50);
    return transform;
}

QImage PelmEmblemRenderer::render(const Drawing& drawing, int pixels, const PelmEmblemTone& tone) {
    if (!PelmEmblemPixels::isDrawable(pixels)) {
        return {};
    }
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return {};
    }
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setTransform(designTransform(pixels));
    QPainterFlatCanvas canvas(painter);
    drawing(canvas, tone);
    painter.end();
    return image;
}

bool PelmEmblemRenderer::drawFlatEmblem(PelmAppIdentity identity, FlatCanvas& canvas,
                                        const PelmEmblemTone& tone) {
    // The rows' drawings join here, one block of rows after another, as they are made.
    if (identity == PelmAppIdentity::zolbrin) {
        drawZolbrin(canvas, tone);
        return true;
    }
    return false;
}

void PelmEmblemRenderer::drawZolbrin(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    PelmFlatDraw::displayFrame(canvas, tone);
    QPainterPath play;
    play.moveTo(44, 36.5);
    play.lineTo(60, 44.5);
    play.lineTo(44, 52.5);
    play.closeSubpath();
    canvas.fill(play, tone.primary());
    canvas.fillEllipse(QRectF(27.8, 30.3, 6.4, 6.4), tone.accent());
}

QImage PelmEmblemRenderer::makeImage(PelmAppIdentity identity, int pixels) {
    return render(
        [identity](FlatCanvas& canvas, const PelmEmblemTone& tone) {
            drawFlatEmblem(identity, canvas, tone);
        },
        pixels);
}

std::optional<QByteArray> PelmEmblemRenderer::pngData(PelmAppIdentity identity, int pixelSize) {
    const QImage image = makeImage(identity, pixelSize);
    if (image.isNull()) {
        return std::nullopt;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace pelm
