/*
 * Carries out FlatCanvas calls on a QPainter. Every fill and stroke funnels through fillPath or
 * strokePath, which save the painter, set the composition mode and colour from the paint, draw and
 * restore. That bracket means a cut-out's destination-out mode never outlives its own call.
 * Transform, clip and save/restore calls pass straight to the painter, with radians turned into
 * Qt's degrees.
 */
#include "pelmkit/ui/gfx/QPainterFlatCanvas.h"

#include "pelmkit/ui/gfx/PelmQtColor.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QtMath>

#include <cmath>
#include <numbers>
#include <type_traits>

namespace pelm {

namespace {

constexpr double fullTurn = 2 * std::numbers::pi;

// A colour paints over what is below; a cut-out removes it in proportion to its alpha.
QColor applyPaint(QPainter& painter, const PelmFlatPaint& paint) {
    return std::visit(
        [&painter](const auto& value) {
            // Under destination-out only the source alpha matters, so the colour is black with the
            // cut-out's alpha: an alpha of 0.5 halves what lies below, and 1 clears it.
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, PelmCutout>) {
                painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
                return QColor::fromRgbF(0, 0, 0, static_cast<float>(value.alpha));
            } else {
                painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
                return toQColor(value);
            }
        },
        paint);
}

// Design angles turn from +x towards +y, which on a y-down image is clockwise; Qt's arc angles
// are degrees counter-clockwise, hence the negated angles. arcMoveTo comes first: arcTo alone
// would join a line from the path's current point.
QPainterPath arcPath(QPointF center, double radius, double startAngle, double endAngle) {
    // The sweep is folded into 0 up to a full turn, while anything of a full turn or more becomes
    // exactly one circle. Example: start 3π/2 and end π/2 give −π, fmod keeps −π, and adding 2π
    // gives π. A difference of 3π is clamped to 2π rather than folded to π.
    double sweep = endAngle - startAngle;
    if (sweep < fullTurn) {
        sweep = std::fmod(sweep, fullTurn);
        if (sweep < 0) {
            sweep += fullTurn;
        }
    } else {
        sweep = fullTurn;
    }
    // The arc's circle, given as the square Qt needs for arcMoveTo and arcTo.
    const QRectF box(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius);
    QPainterPath path;
    path.arcMoveTo(box, -qRadiansToDegrees(startAngle));
    path.arcTo(box, -qRadiansToDegrees(startAngle), -qRadiansToDegrees(sweep));
    return path;
}

QPainterPath ellipsePath(const QRectF& rect) {
    QPainterPath path;
    path.addEllipse(rect);
    return path;
}

}  // namespace

void QPainterFlatCanvas::fillPath(const QPainterPath& path, const PelmFlatPaint& paint) {
    painter_.save();
    const QColor color = applyPaint(painter_, paint);
    // The fill rule is set on a copy, so the caller's path keeps its own. Winding fill makes
    // overlapping subpaths fill solid instead of leaving even-odd holes.
    QPainterPath winding = path;
    winding.setFillRule(Qt::WindingFill);
    painter_.fillPath(winding, color);
    painter_.restore();
}

void QPainterFlatCanvas::strokePath(const QPainterPath& path, const PelmFlatPaint& paint,
                                    double width) {
    painter_.save();
    const QColor color = applyPaint(painter_, paint);
    // Round caps and joins, in the colour that applyPaint chose.
    painter_.strokePath(path, QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter_.restore();
}

void QPainterFlatCanvas::fill(const QPainterPath& path, const PelmFlatPaint& paint) {
    fillPath(path, paint);
}

void QPainterFlatCanvas::fillEllipse(const QRectF& rect, const PelmFlatPaint& paint) {
    fillPath(ellipsePath(rect), paint);
}

void QPainterFlatCanvas::stroke(const QPainterPath& path, const PelmFlatPaint& paint,
                                double width) {
    strokePath(path, paint, width);
}

void QPainterFlatCanvas::strokeEllipse(const QRectF& rect, const PelmFlatPaint& paint,
                                       double width) {
    strokePath(ellipsePath(rect), paint, width);
}

void QPainterFlatCanvas::strokeArc(QPointF center, double radius, double startAngle,
                                   double endAngle, const PelmFlatPaint& paint, double width) {
    strokePath(arcPath(center, radius, startAngle, endAngle), paint, width);
}

void QPainterFlatCanvas::save() {
    painter_.save();
}

void QPainterFlatCanvas::restore() {
    painter_.restore();
}

void QPainterFlatCanvas::translate(double dx, double dy) {
    painter_.translate(dx, dy);
}

void QPainterFlatCanvas::rotate(double radians) {
    // QPainter::rotate takes degrees; a positive angle turns clockwise on a y-down surface, the
    // same way design angles turn.
    painter_.rotate(qRadiansToDegrees(radians));
}

void QPainterFlatCanvas::clipRect(const QRectF& rect) {
    // IntersectClip only narrows the current clip, and a later restore widens it again.
    painter_.setClipRect(rect, Qt::IntersectClip);
}

}  // namespace pelm
