#pragma once

#include "pelmkit/ui/gfx/FlatCanvas.h"

class QPainter;

namespace pelm {

// Draws through a QPainter whose transform already maps the design space. Cut-outs use
// destination-out, so the painter must draw into an emblem's own transparent image
// (PelmEmblemRenderer makes one): on a view's painter they would punch through the window.
class QPainterFlatCanvas final : public FlatCanvas {
  public:
    explicit QPainterFlatCanvas(QPainter& painter) : painter_(painter) {}

    void fill(const QPainterPath& path, const PelmFlatPaint& paint) override;
    void fillEllipse(const QRectF& rect, const PelmFlatPaint& paint) override;
    void stroke(const QPainterPath& path, const PelmFlatPaint& paint, double width) override;
    void strokeEllipse(const QRectF& rect, const PelmFlatPaint& paint, double width) override;
    void strokeArc(QPointF center, double radius, double startAngle, double endAngle,
                   const PelmFlatPaint& paint, double width) override;
    void save() override;
    void restore() override;
    void translate(double dx, double dy) override;
    void rotate(double radians) override;
    void clipRect(const QRectF& rect) override;

  private:
    void fillPath(const QPainterPath& path, const PelmFlatPaint& paint);
    void strokePath(const QPainterPath& path, const PelmFlatPaint& paint, double width);

    QPainter& painter_;
};

}  // namespace pelm
