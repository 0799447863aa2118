#pragma once

#include <QImage>
#include <QSizeF>

class QPainter;

namespace pelm {

// The suite mark: the three pieces of PelmBrandMarkGeometry, each filled with two gradients
// that span the whole canvas (light from the top-left corner to the bottom-right one, and a
// translucent white band along the other diagonal). No outline, shadow or background.
struct PelmSuiteMarkPainter {
    PelmSuiteMarkPainter() = delete;

    // Onto `painter` with the canvas's top-left corner at its origin.
    static void paint(QPainter& painter, QSizeF size);
    // A transparent square image of `pixels` a side; null when `pixels` is below 1 or above the
    // emblems' size cap.
    static QImage image(int pixels);
};

}  // namespace pelm
