/*
 * Records each FlatCanvas call as one FlatOperation appended to operations_, in call order, with
 * nothing drawn. Save, restore, translate, rotate and clip are recorded as operations too and
 * never applied, so a test sees the exact sequence of transform and clip calls rather than their
 * effect. Paths, rects and paints are handed to the FlatOperation factories unchanged.
 */
#include "pelmkit/ui/gfx/RecordingFlatCanvas.h"

namespace pelm {

void RecordingFlatCanvas::fill(const QPainterPath& path, const PelmFlatPaint& paint) {
    operations_.push_back(FlatOperation::fill(path, paint));
}

void RecordingFlatCanvas::fillEllipse(const QRectF& rect, const PelmFlatPaint& paint) {
    operations_.push_back(FlatOperation::fillEllipse(rect, paint));
}

void RecordingFlatCanvas::stroke(const QPainterPath& path, const PelmFlatPaint& paint,
                                 double width) {
    operations_.push_back(FlatOperation::stroke(path, paint, width));
}

void RecordingFlatCanvas::strokeEllipse(const QRectF& rect, const PelmFlatPaint& paint,
                                        double width) {
    operations_.push_back(FlatOperation::strokeEllipse(rect, paint, width));
}

void RecordingFlatCanvas::strokeArc(QPointF center, double radius, double startAngle,
                                    double endAngle, const PelmFlatPaint& paint, double width) {
    // The arc is recorded with its angles exactly as given; QPainterFlatCanvas folds the sweep
    // only when it draws.
    operations_.push_back(
        FlatOperation::strokeArc(FlatArc{center, radius, startAngle, endAngle}, paint, width));
}

void RecordingFlatCanvas::save() {
    operations_.push_back(FlatOperation::save());
}

void RecordingFlatCanvas::restore() {
    operations_.push_back(FlatOperation::restore());
}

void RecordingFlatCanvas::translate(double dx, double dy) {
    operations_.push_back(FlatOperation::translate(dx, dy));
}

void RecordingFlatCanvas::rotate(double radians) {
    operations_.push_back(FlatOperation::rotate(radians));
}

void RecordingFlatCanvas::clipRect(const QRectF& rect) {
    operations_.push_back(FlatOperation::clipRect(rect));
}

}  // namespace pelm
