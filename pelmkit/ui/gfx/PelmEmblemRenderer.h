#pragma once

#include "pelmkit/ui/design/PelmAppIdentity.h"
#include "pelmkit/ui/design/PelmEmblemTone.h"
#include "pelmkit/ui/gfx/FlatCanvas.h"

#include <QByteArray>
#include <QImage>
#include <QTransform>

#include <functional>
#include <optional>

namespace pelm {

// Turns emblem drawings into images: the frame that maps the 100 by 100 design space onto a
// square bitmap, and the dispatch from an identity row to its drawing.
struct PelmEmblemRenderer {
    PelmEmblemRenderer() = delete;

    // One emblem drawn in design space with the given tone.
    using Drawing = std::function<void(FlatCanvas&, const PelmEmblemTone&)>;

    // Design (50, 50) lands on the bitmap's centre and 60 design units span 88 % of its side,
    // y still growing downwards: a QImage is y-down already, so nothing is flipped.
    static QTransform designTransform(int pixels);

    // A fresh transparent `pixels`-square premultiplied image with the drawing on it, antialiased.
    // The image is the drawing's own layer: its cut-outs erase only its earlier shapes. A null
    // image when the size is not drawable (below 1 or above PelmEmblemPixels::maximumPixels).
    static QImage render(const Drawing& drawing, int pixels,
                         const PelmEmblemTone& tone = PelmEmblemTone::whiteGlass());

    // Draws the row's emblem; false, leaving the canvas untouched, when the row has no drawing.
    static bool drawFlatEmblem(PelmAppIdentity identity, FlatCanvas& canvas,
                               const PelmEmblemTone& tone);

    // The row's emblem in white glass at exactly `pixels` a side; null when not drawable.
    static QImage makeImage(PelmAppIdentity identity, int pixels);

    // The row's emblem for a view: pixels and cache key as PelmEmblemPixels and emblemCacheKey
    // say, the point size carried as the image's device pixel ratio. Served from a process-wide
    // cache of at most 256 images, so asking again returns the same image (same cacheKey()),
    // with the point size of the request that made it. The template flag only keys a second
    // entry: the view tints a template image itself. Null above the size cap.
    static QImage image(PelmAppIdentity identity, double pointSize, double scale, bool asTemplate);

    // PNG bytes of makeImage, with no minimum size; absent when not drawable or not encodable.
    static std::optional<QByteArray> pngData(PelmAppIdentity identity, int pixelSize);

  private:
    // Row 34 is the renderer's own: a monitor with a play triangle and a dot at its upper left.
    static void drawZolbrin(FlatCanvas& canvas, const PelmEmblemTone& tone);
};

}  // namespace pelm
