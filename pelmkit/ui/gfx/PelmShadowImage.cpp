/*
 * Makes soft drop-shadow images of rounded rectangles. `makeShadow` draws the shape in black on a
 * canvas padded by the blur radius on every side and copies its alpha into integers. It then blurs
 * that alpha with three pairs of horizontal and vertical box passes and writes it back out in the
 * requested colour, premultiplied. `roundedRect` clamps and checks its inputs, then serves the
 * results from a cache of 32 entries keyed by text, guarded by one mutex.
 */
#include "pelmkit/ui/gfx/PelmShadowImage.h"

#include <QCache>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <vector>

namespace pelm {

namespace {

// Each insert uses QCache's default cost of 1, so this count is the number of shadows kept.
constexpr int cachedShadows = 32;

// One box pass along each row (`horizontal`) or column over the alpha channel, with a window of
// 2 * radius + 1 and clear outside the image.
void boxBlurAlpha(std::vector<int>& alpha, int width, int height, int radius, bool horizontal) {
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    const int window = 2 * radius + 1;
    // Sums go into a scratch line, so later positions in a pass still read unblurred values.
    std::vector<int> line(static_cast<std::size_t>(length));
    for (int lineIndex = 0; lineIndex < lines; ++lineIndex) {
        const auto at = [&](int position) -> int& {
            const int index =
                horizontal ? lineIndex * width + position : position * width + lineIndex;
            return alpha[static_cast<std::size_t>(index)];
        };
        int sum = 0;
        // The sum is primed with positions 0 to radius-1, so at position 0 the window holds 0 to
        // radius. With radius 2 and length 5, position 0 sums a0 to a2, and position 4 sums a2 to
        // a4 once a0 and a1 have been subtracted.
        for (int position = 0; position < std::min(radius, length); ++position) {
            sum += at(position);
        }
        for (int position = 0; position < length; ++position) {
            if (position + radius < length) {
                sum += at(position + radius);
            }
            if (position - radius - 1 >= 0) {
                sum -= at(position - radius - 1);
            }
            line[static_cast<std::size_t>(position)] = sum;
        }
        for (int position = 0; position < length; ++position) {
            // Adding half the window rounds to the nearest value: 500 over a window of 5 gives
            // 100. Pixels outside the image count as 0, so edges fade towards clear.
            at(position) = (line[static_cast<std::size_t>(position)] + window / 2) / window;
        }
    }
}

QImage makeShadow(QSize shapeSize, double cornerRadius, int blurRadius, QColor colour) {
    // The padding gives the blur room to spread without being cut off at the image border.
    const int width = shapeSize.width() + 2 * blurRadius;
    const int height = shapeSize.height() + 2 * blurRadius;
    QImage shape(width, height, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        // The radius is held to half the shorter side, which keeps the corners circular on a
        // narrow shape.
        const double radius =
            std::min(cornerRadius, std::min(shapeSize.width(), shapeSize.height()) / 2.0);
        painter.drawRoundedRect(
            QRectF(blurRadius, blurRadius, shapeSize.width(), shapeSize.height()), radius, radius);
    }
    std::vector<int> alpha(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(shape.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            alpha[static_cast<std::size_t>(y * width + x)] = qAlpha(row[x]);
        }
    }
    // Three box passes of a third of the radius each come close to a Gaussian of that radius.
    const int passRadius = std::max(1, blurRadius / 3);
    // With no blur the antialiased shape is used as drawn.
    if (blurRadius > 0) {
        for (int pass = 0; pass < 3; ++pass) {
            boxBlurAlpha(alpha, width, height, passRadius, true);
            boxBlurAlpha(alpha, width, height, passRadius, false);
        }
    }
    QImage shadow(width, height, QImage::Format_ARGB32_Premultiplied);
    const double colourAlpha = static_cast<double>(colour.alphaF());
    const double red = static_cast<double>(colour.redF());
    const double green = static_cast<double>(colour.greenF());
    const double blue = static_cast<double>(colour.blueF());
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Blurred coverage is scaled by the colour's own alpha: full coverage with a colour at
            // alpha 0.5 gives a = 0.5.
            const double a = alpha[static_cast<std::size_t>(y * width + x)] / 255.0 * colourAlpha;
            // The channels are multiplied by a to match the premultiplied format, so pure red at a
            // = 0.5 is stored as (128, 0, 0, 128).
            row[x] = qRgba(qRound(red * a * 255), qRound(green * a * 255), qRound(blue * a * 255),
                           qRound(a * 255));
        }
    }
    return shadow;
}

}  // namespace

QImage PelmShadowImage::roundedRect(QSize shapeSize, double cornerRadius, int blurRadius,
                                    QColor colour) {
    blurRadius = std::max(0, blurRadius);
    // The limit applies to the padded side, so a large blur can reject a small shape.
    if (shapeSize.isEmpty() || shapeSize.width() + 2 * blurRadius > maximumSide ||
        shapeSize.height() + 2 * blurRadius > maximumSide) {
        return {};
    }
    // The mutex and cache are shared by every call in the process.
    static QMutex mutex;
    static QCache<QString, QImage> cache(cachedShadows);
    // The colour goes in as 8 hex digits of its ARGB value, so shadows that differ only in alpha
    // get different keys.
    const QString key = QStringLiteral("%1x%2_%3_%4_%5")
                            .arg(shapeSize.width())
                            .arg(shapeSize.height())
                            .arg(cornerRadius)
                            .arg(blurRadius)
                            .arg(colour.rgba(), 8, 16);
    // The lock is held while rendering, so concurrent callers asking for the same key wait for one
    // render instead of making two.
    const QMutexLocker lock(&mutex);
    if (const QImage* cached = cache.object(key)) {
        return *cached;
    }
    QImage shadow = makeShadow(shapeSize, cornerRadius, blurRadius, colour);
    cache.insert(key, new QImage(shadow));
    return shadow;
}

}  // namespace pelm
