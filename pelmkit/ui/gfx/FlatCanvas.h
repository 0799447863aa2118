#pragma once

#include "pelmkit/ui/design/PelmFlatPaint.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

namespace pelm {

// What an emblem drawing draws on, in the 100 by 100 design space: origin at the top left, y
// growing downwards, angles in radians from +x towards +y (clockwise as the emblem is seen). The
// five shape operations each keep the paint to themselves, so a cut-out's blend mode never leaks
// into the next shape; save, restore, translate, rotate and clipRect change the state the
// following shapes are drawn in.
class FlatCanvas {
  public:
    virtual ~FlatCanvas() = default;

    // Filled with the non-zero winding rule, whatever fill rule the path carries.
    virtual void fill(const QPainterPath& path, const PelmFlatPaint& paint) = 0;
    virtual void fillEllipse(const QRectF& rect, const PelmFlatPaint& paint) = 0;
    // Round caps and round joins.
    virtual void stroke(const QPainterPath& path, const PelmFlatPaint& paint, double width) = 0;
    virtual void strokeEllipse(const QRectF& rect, const PelmFlatPaint& paint, double width) = 0;
    // A circular arc from `startAngle` through increasing angles to `endAngle`, wrapping past a
    // full turn when `endAngle` is the smaller; a span of a full turn or more is the whole circle.
    virtual void strokeArc(QPointF center, double radius, double startAngle, double endAngle,
                           const PelmFlatPaint& paint, double width) = 0;

    virtual void save() = 0;
    virtual void restore() = 0;
    virtual void translate(double dx, double dy) = 0;
    virtual void rotate(double radians) = 0;
    // Narrows the clip to `rect`, until the matching restore.
    virtual void clipRect(const QRectF& rect) = 0;
};

}  // namespace pelm
