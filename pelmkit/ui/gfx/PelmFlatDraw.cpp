#include "pelmkit/ui/gfx/PelmFlatDraw.h"

#include <algorithm>

namespace pelm {

namespace {

// One half of the split shield, mirrored about x = 50: side -1 is the left half, +1 the right.
// Each keeps 1.3 units off the middle line.
QPainterPath shieldHalf(double side) {
    const auto x = [side](double fromMiddle) { return 50 + side * fromMiddle; };
    QPainterPath half;
    half.moveTo(x(1.3), 23);
    half.lineTo(x(23), 31.4);
    half.cubicTo(x(23), 49.4, x(16.2), 65.4, x(1.3), 76);
    half.closeSubpath();
    return half;
}

}  // namespace

void PelmFlatDraw::displayFrame(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    const QPainterPath screen = roundedRect(QRectF(21, 25, 58, 39), 8.5);
    canvas.fill(screen, tone.soft());
    canvas.stroke(screen, tone.primary(), 3);
    canvas.fill(roundedRect(QRectF(38, 70, 24, 4.6), 2.3), tone.primaryAlpha(0.82));
}

void PelmFlatDraw::foldedSheet(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    QPainterPath page;
    page.moveTo(33, 22);
    page.lineTo(56, 22);
    page.lineTo(73, 39);
    page.lineTo(73, 72);
    page.cubicTo(73, 75.3, 70.3, 78, 67, 78);
    page.lineTo(33, 78);
    page.cubicTo(29.7, 78, 27, 75.3, 27, 72);
    page.lineTo(27, 28);
    page.cubicTo(27, 24.7, 29.7, 22, 33, 22);
    page.closeSubpath();
    canvas.fill(page, tone.primary());

    QPainterPath corner;
    corner.moveTo(56, 22);
    corner.lineTo(56, 34);
    corner.cubicTo(56, 36.8, 58.2, 39, 61, 39);
    corner.lineTo(73, 39);
    corner.closeSubpath();
    // The corner is a plain cut-out paint, not the tone's strengthened cutout(): under white
    // glass it erases at exactly 0.55.
    canvas.fill(corner, tone.isWhiteGlass ? PelmFlatPaint{PelmCutout{0.55}} : tone.accent());
}

void PelmFlatDraw::splitShield(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    canvas.fill(shieldHalf(-1), tone.primary());
    canvas.fill(shieldHalf(1), tone.mid());
}

QPainterPath PelmFlatDraw::roundedRect(const QRectF& rect, double radius) {
    // Qt would hold each axis's radius to its own half side, making the corners of a long thin
    // rectangle elliptic; the corners stay circular.
    const double held = std::min(radius, std::min(rect.width(), rect.height()) / 2);
    QPainterPath path;
    path.addRoundedRect(rect, held, held, Qt::AbsoluteSize);
    return path;
}

}  // namespace pelm
