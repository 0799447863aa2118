#include "pelmkit/ui/gfx/PelmGroundPainter.h"

#include "pelmkit/ui/gfx/PelmQtColor.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace pelm {

void PelmGroundPainter::paint(QPainter& painter, const QRectF& rect, PelmProductPalette palette) {
    const PelmGroundStops stops = groundStops(palette);
    QLinearGradient ground(rect.topLeft(), rect.bottomRight());
    ground.setColorAt(0, toQColor(stops.topLeft));
    ground.setColorAt(0.5, toQColor(stops.middle));
    ground.setColorAt(1, toQColor(stops.bottomRight));
    painter.fillRect(rect, ground);

    // The focal radius is where the first stop sits: inside 20 points the sheen is at full
    // strength, as a gradient that starts at radius 20 has it.
    QRadialGradient sheen(rect.topLeft(), sheenEndRadius, rect.topLeft(), sheenStartRadius);
    sheen.setColorAt(0, toQColor(whiteColor(sheenOpacity)));
    sheen.setColorAt(1, toQColor(whiteColor(0)));
    painter.fillRect(rect, sheen);
}

}  // namespace pelm
