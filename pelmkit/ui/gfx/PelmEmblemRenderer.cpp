/*
 * Turns an identity row into an emblem image. `render` prepares a transparent square bitmap, sets
 * a painter to the design transform, wraps the painter in a QPainterFlatCanvas and runs one
 * drawing on it. `drawFlatEmblem` picks that drawing by trying each artwork block in turn.
 * `makeImage` ties the two together. `image` puts a mutex-guarded, process-wide cache in front of
 * `makeImage`, and `pngData` encodes its result.
 */
#include "pelmkit/ui/gfx/PelmEmblemRenderer.h"

#include "pelmkit/ui/design/PelmEmblemPixels.h"
#include "pelmkit/ui/gfx/PelmEmblemArtworkMedia.h"
#include "pelmkit/ui/gfx/PelmEmblemArtworkProductivity.h"
#include "pelmkit/ui/gfx/PelmEmblemArtworkSystemNet.h"
#include "pelmkit/ui/gfx/PelmFlatDraw.h"
#include "pelmkit/ui/gfx/QPainterFlatCanvas.h"

#include <QBuffer>
#include <QCache>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>
#include <QString>

namespace pelm {

QTransform PelmEmblemRenderer::designTransform(int pixels) {
    const double side = pixels;
    // The scale puts 60 design units on 88 % of the side: at 64 pixels, k = 64 * 0.88 / 60 ≈
    // 0.939.
    const double k = side * 0.88 / 60;
    QTransform transform;
    // Qt applies the last-added step to a point first, so a point is shifted by -50, then scaled,
    // then moved to the centre: at 64 pixels, design x = 80 becomes 30 * 0.939 + 32 ≈ 60.2.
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
    // Allocation can still fail for a size that passes the check, and a null image cannot be
    // painted on.
    if (image.isNull()) {
        return {};
    }
    // A new QImage's pixels are uninitialised, so clearing them first keeps untouched areas
    // transparent.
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
    // Each block draws nothing and returns false for rows outside it, so the first block that
    // draws wins and the order only decides where a row is looked for.
    if (PelmEmblemArtworkProductivity::draw(identity, canvas, tone)) {
        return true;
    }
    if (identity == PelmAppIdentity::zolbrin) {
        drawZolbrin(canvas, tone);
        return true;
    }
    if (PelmEmblemArtworkMedia::draw(identity, canvas, tone)) {
        return true;
    }
    return PelmEmblemArtworkSystemNet::draw(identity, canvas, tone);
}

void PelmEmblemRenderer::drawZolbrin(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    PelmFlatDraw::displayFrame(canvas, tone);
    QPainterPath play;
    // The triangle (x 44 to 60, y 36.5 to 52.5) and the dot centred at (31, 33.5) both sit inside
    // displayFrame's screen, which runs from 21 to 79 across and 25 to 64 down.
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
            // The bool is dropped, so a row with no drawing yields a blank transparent image
            // rather than a null one.
            drawFlatEmblem(identity, canvas, tone);
        },
        pixels);
}

namespace {

// Views ask for their emblem on every evaluation, from any thread that renders; QCache itself is
// not thread-safe.
struct EmblemCache {
    QMutex mutex;
    // Keyed by the row, pixel count and template flag packed into one number: the same
    // identity as emblemCacheKey's text, without building and hashing a string on every hit.
    QCache<quint64, QImage> images{256};
};

// The row fills the high 32 bits, the pixel count bits 1 and up, and the flag bit 0: row 34 at 64
// pixels as a template packs to 34 · 2³² + 129.
quint64 packedCacheKey(PelmAppIdentity identity, int pixels, bool asTemplate) {
    return (static_cast<quint64>(identity.row()) << 32U) |
           (static_cast<quint64>(static_cast<quint32>(pixels)) << 1U) | (asTemplate ? 1U : 0U);
}

EmblemCache& emblemCache() {
    // A function-local static is initialised once, even when the first calls come from several
    // threads.
    static EmblemCache cache;
    return cache;
}

}  // namespace

QImage PelmEmblemRenderer::image(PelmAppIdentity identity, double pointSize, double scale,
                                 bool asTemplate) {
    const std::optional<PelmEmblemPixels> size = PelmEmblemPixels::forRequest(pointSize, scale);
    if (!size) {
        return {};
    }
    const quint64 key = packedCacheKey(identity, size->pixels, asTemplate);
    EmblemCache& cache = emblemCache();
    {
        const QMutexLocker lock(&cache.mutex);
        if (const QImage* cached = cache.images.object(key)) {
            return *cached;
        }
    }
    // Rendered outside the lock: two threads racing for one key both render, and the first
    // stored wins, so every caller still receives one image per key while it stays cached.
    QImage rendered = makeImage(identity, size->pixels);
    // The ratio carries the point size: 64 pixels asked for at 32 points gives 2.
    rendered.setDevicePixelRatio(size->pixels / size->pointSize);
    const QMutexLocker lock(&cache.mutex);
    // Another thread may have stored this key while this one rendered, so its image is returned to
    // keep one image per key.
    if (const QImage* cached = cache.images.object(key)) {
        return *cached;
    }
    // QCache owns the heap copy and deletes it on eviction; each entry costs 1, so at most 256
    // images stay cached.
    cache.images.insert(key, new QImage(rendered));
    return rendered;
}

std::optional<QByteArray> PelmEmblemRenderer::pngData(PelmAppIdentity identity, int pixelSize) {
    const QImage image = makeImage(identity, pixelSize);
    if (image.isNull()) {
        return std::nullopt;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer must be open for writing before `save` can append the encoded bytes to `bytes`.
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace pelm
