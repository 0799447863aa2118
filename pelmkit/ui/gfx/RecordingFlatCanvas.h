#pragma once

#include "pelmkit/ui/gfx/FlatCanvas.h"
#include "pelmkit/ui/gfx/FlatOperation.h"

#include <vector>

namespace pelm {

// Keeps every call instead of drawing, so a drawing's exact operations can be checked without
// rasterising, and invariants (bounds, paints) can be checked for every emblem.
class RecordingFlatCanvas final : public FlatCanvas {
  public:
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

    const std::vector<FlatOperation>& operations() const { return operations_; }

  private:
    std::vector<FlatOperation> operations_;
};

}  // namespace pelm
