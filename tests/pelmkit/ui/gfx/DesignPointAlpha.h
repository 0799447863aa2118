#pragma once

// Reads an emblem image at a point of the design space, through the renderer's own frame, so a
// sample names the design point it means rather than a pixel.

#include "pelmkit/ui/gfx/PelmEmblemRenderer.h"

#include <QImage>
#include <QPointF>

#include <cmath>

namespace test_support {

// The alpha (0...255) of the pixel that holds design point `design`; -1 for a point outside the
// image (the design space beyond 50 +- 34.09 units is not on it), which no expectation matches.
inline int alphaAtDesignPoint(const QImage& image, QPointF design) {
    const QPointF device = pelm::PelmEmblemRenderer::designTransform(image.width()).map(design);
    const QPoint pixel(static_cast<int>(std::floor(device.x())),
                       static_cast<int>(std::floor(device.y())));
    return image.valid(pixel) ? qAlpha(image.pixel(pixel)) : -1;
}

}  // namespace test_support
