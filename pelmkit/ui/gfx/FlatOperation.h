#pragma once

#include "pelmkit/ui/design/PelmFlatPaint.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <optional>
#include <ostream>
#include <string>

namespace pelm {

enum class FlatOperationKind {
    fill,
    fillEllipse,
    stroke,
    strokeEllipse,
    strokeArc,
    save,
    restore,
    translate,
    rotate,
    clipRect,
};

struct FlatArc {
    QPointF center;
    double radius = 0;
    double startAngle = 0;
    double endAngle = 0;
    friend bool operator==(const FlatArc&, const FlatArc&) = default;
};

// One call made on a FlatCanvas, with the geometry and paint it was given; fields an operation
// does not take stay at their defaults, so two recordings compare field by field.
struct FlatOperation {
    FlatOperationKind kind = FlatOperationKind::save;
    QPainterPath path;                   // fill, stroke
    QRectF rect;                         // fillEllipse, strokeEllipse, clipRect
    FlatArc arc;                         // strokeArc
    QPointF offset;                      // translate
    double angle = 0;                    // rotate, in radians
    std::optional<PelmFlatPaint> paint;  // the five shape operations
    double width = 0;                    // the three strokes

    static FlatOperation fill(const QPainterPath& path, const PelmFlatPaint& paint);
    static FlatOperation fillEllipse(const QRectF& rect, const PelmFlatPaint& paint);
    static FlatOperation stroke(const QPainterPath& path, const PelmFlatPaint& paint, double width);
    static FlatOperation strokeEllipse(const QRectF& rect, const PelmFlatPaint& paint,
                                       double width);
    static FlatOperation strokeArc(const FlatArc& arc, const PelmFlatPaint& paint, double width);
    static FlatOperation save() { return {}; }
    static FlatOperation restore();
    static FlatOperation translate(double dx, double dy);
    static FlatOperation rotate(double radians);
    static FlatOperation clipRect(const QRectF& rect);

    // One line, paths as "M x y L x y C x y x y x y Z…", for test failures and contact notes.
    std::string describe() const;

    friend bool operator==(const FlatOperation&, const FlatOperation&) = default;
};

// GoogleTest prints a recorded operation by its description.
void PrintTo(const FlatOperation& operation, std::ostream* out);

}  // namespace pelm
