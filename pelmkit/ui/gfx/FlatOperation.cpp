/*
 * Turns each FlatCanvas call into a FlatOperation value and renders it as one line of text. The
 * factories fill only the fields their call takes and leave the rest at the header's defaults, so
 * the defaulted operator== compares recordings without noise from unused members. save needs no
 * factory here, because a default-built operation already has kind save. describe prints the kind
 * name, then the geometry that kind uses, then paint and width when present, and PrintTo hands
 * that line to GoogleTest.
 */
#include "pelmkit/ui/gfx/FlatOperation.h"

#include <sstream>
#include <type_traits>

namespace pelm {

namespace {

// Names match the enumerators; the fallback is reached only for a value outside the enumeration,
// since every enumerator returns inside the switch.
const char* kindName(FlatOperationKind kind) {
    switch (kind) {
        case FlatOperationKind::fill:
            return "fill";
        case FlatOperationKind::fillEllipse:
            return "fillEllipse";
        case FlatOperationKind::stroke:
            return "stroke";
        case FlatOperationKind::strokeEllipse:
            return "strokeEllipse";
        case FlatOperationKind::strokeArc:
            return "strokeArc";
        case FlatOperationKind::save:
            return "save";
        case FlatOperationKind::restore:
            return "restore";
        case FlatOperationKind::translate:
            return "translate";
        case FlatOperationKind::rotate:
            return "rotate";
        case FlatOperationKind::clipRect:
            return "clipRect";
    }
    return "?";
}

// Each element prints its coordinates. A cubic is stored as one CurveToElement followed by two
// CurveToDataElement entries that print no letter, so it reads "C x1 y1 x2 y2 x y"; a line from
// (0,0) to (10,5) prints " M 0 0 L 10 5".
void describePath(const QPainterPath& path, std::ostream& out) {
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        switch (element.type) {
            case QPainterPath::MoveToElement:
                out << " M";
                break;
            case QPainterPath::LineToElement:
                out << " L";
                break;
            case QPainterPath::CurveToElement:
                out << " C";
                break;
            case QPainterPath::CurveToDataElement:
                break;
        }
        out << ' ' << element.x << ' ' << element.y;
    }
}

void describeRect(const QRectF& rect, std::ostream& out) {
    out << ' ' << rect.x() << ' ' << rect.y() << ' ' << rect.width() << ' ' << rect.height();
}

// Visits the paint variant: a cutout shows only its alpha, and every other alternative shows its
// four channels; the leading " | " separates paint from geometry.
void describePaint(const PelmFlatPaint& paint, std::ostream& out) {
    std::visit(
        [&out](const auto& value) {
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, PelmCutout>) {
                out << " | cutout(" << value.alpha << ')';
            } else {
                out << " | rgba(" << value.red << ' ' << value.green << ' ' << value.blue << ' '
                    << value.alpha << ')';
            }
        },
        paint);
}

}  // namespace

// Designated initializers name only the fields this operation takes; every other field keeps its
// default, which equality depends on.
FlatOperation FlatOperation::fill(const QPainterPath& path, const PelmFlatPaint& paint) {
    return {.kind = FlatOperationKind::fill, .path = path, .paint = paint};
}

FlatOperation FlatOperation::fillEllipse(const QRectF& rect, const PelmFlatPaint& paint) {
    return {.kind = FlatOperationKind::fillEllipse, .rect = rect, .paint = paint};
}

FlatOperation FlatOperation::stroke(const QPainterPath& path, const PelmFlatPaint& paint,
                                    double width) {
    return {.kind = FlatOperationKind::stroke, .path = path, .paint = paint, .width = width};
}

FlatOperation FlatOperation::strokeEllipse(const QRectF& rect, const PelmFlatPaint& paint,
                                           double width) {
    return {.kind = FlatOperationKind::strokeEllipse, .rect = rect, .paint = paint, .width = width};
}

FlatOperation FlatOperation::strokeArc(const FlatArc& arc, const PelmFlatPaint& paint,
                                       double width) {
    return {.kind = FlatOperationKind::strokeArc, .arc = arc, .paint = paint, .width = width};
}

FlatOperation FlatOperation::restore() {
    return {.kind = FlatOperationKind::restore};
}

// The two distances are kept together as one point in offset.
FlatOperation FlatOperation::translate(double dx, double dy) {
    return {.kind = FlatOperationKind::translate, .offset = QPointF(dx, dy)};
}

FlatOperation FlatOperation::rotate(double radians) {
    return {.kind = FlatOperationKind::rotate, .angle = radians};
}

FlatOperation FlatOperation::clipRect(const QRectF& rect) {
    return {.kind = FlatOperationKind::clipRect, .rect = rect};
}

// Numbers use the stream's default formatting of six significant digits, so two operations whose
// values differ beyond that describe alike yet compare unequal. A width-2 stroke from (0,0) to
// (10,0) describes as "stroke M 0 0 L 10 0 | rgba(r g b a) width 2".
std::string FlatOperation::describe() const {
    std::ostringstream out;
    out << kindName(kind);
    switch (kind) {
        case FlatOperationKind::fill:
        case FlatOperationKind::stroke:
            describePath(path, out);
            break;
        case FlatOperationKind::fillEllipse:
        case FlatOperationKind::strokeEllipse:
        case FlatOperationKind::clipRect:
            describeRect(rect, out);
            break;
        case FlatOperationKind::strokeArc:
            out << ' ' << arc.center.x() << ' ' << arc.center.y() << " r " << arc.radius << " from "
                << arc.startAngle << " to " << arc.endAngle;
            break;
        case FlatOperationKind::translate:
            out << ' ' << offset.x() << ' ' << offset.y();
            break;
        case FlatOperationKind::rotate:
            out << ' ' << angle;
            break;
        case FlatOperationKind::save:
        case FlatOperationKind::restore:
            break;
    }
    // Paint is set only by the five shape factories, so save, restore, translate, rotate and
    // clipRect end after their geometry.
    if (paint) {
        describePaint(*paint, out);
    }
    // Width is set only by the three strokes, and a stroke given width 0 also prints none.
    if (width != 0) {
        out << " width " << width;
    }
    return out.str();
}

// Declared in the operation's namespace so GoogleTest finds it by argument-dependent lookup.
void PrintTo(const FlatOperation& operation, std::ostream* out) {
    *out << operation.describe();
}

}  // namespace pelm
