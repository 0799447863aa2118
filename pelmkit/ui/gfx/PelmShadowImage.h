#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

namespace pelm {

// A soft shadow made once in C++ and kept as an image: Qt Quick's software back end, which the
// tests and plain desktops use, draws no shader effects, so a blur cannot happen at draw time.
struct PelmShadowImage {
    PelmShadowImage() = delete;

    // Blurring costs grow with the side; shadows larger than this are not made.
    static constexpr int maximumSide = 4096;

    // The blurred shadow of a rounded rectangle of `shapeSize` pixels, in `colour`. The image is
    // larger than the shape by `blurRadius` on every side, the shape's own place being at
    // (blurRadius, blurRadius). The blur is three box passes, close to a Gaussian whose radius
    // is `blurRadius`. Made once per distinct request and then served from a small cache; null
    // when the shape is empty or the image would pass maximumSide.
    static QImage roundedRect(QSize shapeSize, double cornerRadius, int blurRadius, QColor colour);
};

}  // namespace pelm
