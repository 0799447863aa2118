#pragma once

#include "pelmkit/ui/design/PelmProductPalette.h"

#include <QRectF>

class QPainter;

namespace pelm {

// The full-window ground behind a page: the palette's three ground colours, evenly spaced along
// the diagonal from the top-left to the bottom-right corner, under a white sheen (0.09 to clear,
// radius 20 to 520) centred on the top-left corner. Drawn in C++ because a QML Rectangle has
// neither diagonal nor radial gradients.
struct PelmGroundPainter {
    PelmGroundPainter() = delete;

    static constexpr double sheenOpacity = 0.09;
    static constexpr double sheenStartRadius = 20;
    static constexpr double sheenEndRadius = 520;

    static void paint(QPainter& painter, const QRectF& rect, PelmProductPalette palette);
};

}  // namespace pelm
