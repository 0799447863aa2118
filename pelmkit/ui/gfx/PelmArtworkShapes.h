#pragma once

#include "pelmkit/ui/design/PelmEmblemTone.h"
#include "pelmkit/ui/design/PelmFlatPaint.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <initializer_list>
#include <numbers>

// The small shapes and paint choices the emblem drawings of every artwork block share, in design
// space: the drawings are laid out in degrees and points, the canvas takes radians and paths.
namespace pelm::PelmArtworkShapes {

constexpr double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

// An open line through the points, for strokes: arrows, check marks, chevrons.
inline QPainterPath polyline(std::initializer_list<QPointF> points) {
    QPainterPath path;
    for (const QPointF& point : points) {
        if (path.elementCount() == 0) {
            path.moveTo(point);
        } else {
            path.lineTo(point);
        }
    }
    return path;
}

inline QPainterPath polygon(std::initializer_list<QPointF> corners) {
    QPainterPath path = polyline(corners);
    path.closeSubpath();
    return path;
}

inline QPainterPath line(QPointF from, QPointF to) {
    return polyline({from, to});
}

// The square that holds a circle of `diameter` about `center`, as the ellipse operations take it.
inline QRectF circle(QPointF center, double diameter) {
    return {center.x() - diameter / 2, center.y() - diameter / 2, diameter, diameter};
}

// White glass's accent is a fainter white than its primary: a mark that points would fade, so
// under white glass it takes the primary.
inline PelmFlatPaint accentOrPrimary(const PelmEmblemTone& tone) {
    return tone.isWhiteGlass ? tone.primary() : tone.accent();
}

}  // namespace pelm::PelmArtworkShapes
