#pragma once

#include "pelmkit/ui/design/PelmEmblemTone.h"
#include "pelmkit/ui/gfx/FlatCanvas.h"

#include <QPainterPath>
#include <QRectF>

namespace pelm {

// The shapes several emblem drawings share, in design-space coordinates. The drawing operations
// themselves are FlatCanvas's.
struct PelmFlatDraw {
    PelmFlatDraw() = delete;

    // A monitor: a rounded screen, soft inside with a primary rim, on a short stand.
    static void displayFrame(FlatCanvas& canvas, const PelmEmblemTone& tone);
    // A page whose top-right corner is folded: a hole under white glass, accent when flat.
    static void foldedSheet(FlatCanvas& canvas, const PelmEmblemTone& tone);
    // A shield in two halves, primary and mid, with a 2.6-unit gap down the middle.
    static void splitShield(FlatCanvas& canvas, const PelmEmblemTone& tone);

    // A rectangle with circular corners; a radius above half the shorter side is held to it.
    static QPainterPath roundedRect(const QRectF& rect, double radius);
};

}  // namespace pelm
