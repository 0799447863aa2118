/*
 * Draws another block of application emblems onto a FlatCanvas in design-space coordinates. draw
 * scans a constant table that pairs identities with private drawing functions, and calls the first
 * match. Each function paints back to front from the tone's paints. Helpers supply the shared
 * shield outline and, under white glass, either erase a band between a back shape and a front
 * shape or replace the accent with an erasure at an exact alpha. No state is kept between calls.
 */
#include "pelmkit/ui/gfx/PelmEmblemArtworkSystemNet.h"

#include "pelmkit/ui/gfx/PelmArtworkShapes.h"

#include "pelmkit/ui/gfx/PelmFlatDraw.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <cmath>

namespace pelm::PelmEmblemArtworkSystemNet {

namespace {

using namespace PelmArtworkShapes;

// The peaked shield of rows 63, 74, 80 and 81, symmetric about x 50.
QPainterPath shieldOutline() {
    // The outline is mirrored about x 50: the corners at 73 and 27 are 50 ± 23, and the curve
    // controls at 65.8 and 34.2 are 50 ± 15.8, meeting in a point at y 76.5. A new path is built
    // on every call.
    QPainterPath shield;
    shield.moveTo(50, 22.5);
    shield.lineTo(73, 31.2);
    shield.cubicTo(73, 49.6, 65.8, 65.8, 50, 76.5);
    shield.cubicTo(34.2, 65.8, 27, 49.6, 27, 31.2);
    shield.closeSubpath();
    return shield;
}

// Under white glass a front shape laid over a translucent back shape would blend into it; a
// transparent band, the front grown by 2 units and erased first, keeps the two apart.
void eraseGap(FlatCanvas& canvas, const PelmEmblemTone& tone, const QPainterPath& grownFront) {
    // This must be called after the back shape and before the front one. Each caller passes its
    // front rectangle grown by 2 units per side; for example, (20, 32, 50, 36) surrounds (22, 34,
    // 46, 32).
    if (tone.isWhiteGlass) {
        canvas.fill(grownFront, tone.cutout(1));
    }
}

// The accent, or under white glass a plain erasure at exactly `alpha`: the tone's cutout() would
// strengthen it.
PelmFlatPaint accentOrErasure(const PelmEmblemTone& tone, double alpha) {
    return tone.isWhiteGlass ? PelmFlatPaint{PelmCutout{alpha}} : tone.accent();
}

void drawGlaskor(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    // The primary arc runs from 45 to 280 degrees and the accent arc from −50 to 20. That leaves
    // two open gaps on the ring: 20 to 45, and 280 to 310 (−50 + 360).
    canvas.strokeArc({50, 50}, 24, radians(45), radians(280), tone.primary(), 5.5);
    canvas.strokeArc({50, 50}, 24, radians(-50), radians(20), tone.accent(), 5.5);
    canvas.fill(polygon({{50, 37}, {63, 50}, {50, 63}, {37, 50}}), tone.primary());
    // The smaller erased diamond (half-diagonal 6 against 13) turns the solid diamond into a
    // frame.
    canvas.fill(polygon({{50, 44}, {56, 50}, {50, 56}, {44, 50}}), tone.cutout(1));
}

void drawVimbrel(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    QPainterPath pins;
    // Three pins sit on each side at 38, 50 and 62, each 8 units long. All of them go into one
    // path and take a single stroke.
    for (const double at : {38.0, 50.0, 62.0}) {
        pins.addPath(line({at, 22}, {at, 30}));
        pins.addPath(line({at, 70}, {at, 78}));
        pins.addPath(line({22, at}, {30, at}));
        pins.addPath(line({70, at}, {78, at}));
    }
    canvas.stroke(pins, tone.mid(), 3.8);
    // The body runs from 29 to 71, so it covers the innermost unit of every pin, which stop at 30
    // and start at 70.
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(29, 29, 42, 42), 7.5), tone.primary());
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(40, 40, 20, 20), 3.5), tone.onPrimaryAccent());
}

void drawArdesk(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    const QRectF disc = circle({50, 50}, 51);
    canvas.fillEllipse(disc, tone.soft());
    canvas.strokeEllipse(disc, tone.primary(), 4.2);
    canvas.stroke(polyline({{31, 52}, {39, 52}, {44, 39}, {51, 63}, {57, 45}, {61, 52}, {69, 52}}),
                  tone.primary(), 4);
    // The dot sits on the pulse line's first peak, the vertex at (44, 39).
    canvas.fillEllipse(circle({44, 39}, 7.5), tone.accent());
}

void drawZarnik(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    QPainterPath octagon;
    for (int corner = 0; corner < 8; ++corner) {
        // Vertices at 22.5 + 45k degrees place flat edges facing the axes. The first vertex is at
        // about (76.8, 61.1), on the vertical edge at x ≈ 76.8.
        const double angle = radians(22.5 + 45 * corner);
        const QPointF point(50 + 29 * std::cos(angle), 50 + 29 * std::sin(angle));
        if (corner == 0) {
            octagon.moveTo(point);
        } else {
            octagon.lineTo(point);
        }
    }
    octagon.closeSubpath();
    canvas.fill(octagon, tone.primary());
    // The two erased strokes cross at (50, 50), each reaching 9.5 units out along both axes.
    QPainterPath cross = line({40.5, 40.5}, {59.5, 59.5});
    cross.addPath(line({59.5, 40.5}, {40.5, 59.5}));
    canvas.stroke(cross, tone.cutout(1), 5.8);
}

void drawHollisk(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    const QPainterPath body = PelmFlatDraw::roundedRect(QRectF(22, 35, 51, 30), 7);
    canvas.fill(body, tone.soft());
    canvas.stroke(body, tone.primary(), 3.8);
    // The terminal begins at x 75.5, 2.5 past the body's right edge at 73, and is filled rather
    // than stroked.
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(75.5, 43.5, 5, 13), 2), tone.primary());
    canvas.fill(polygon({{51, 39}, {39, 52}, {47, 52}, {44, 61}, {57, 47.5}, {49, 47.5}, {53, 39}}),
                accentOrPrimary(tone));
}

void drawRenvor(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(38, 22, 42, 32), 7), tone.mid());
    // The band is erased between the translucent back card and the front card, as eraseGap
    // requires.
    eraseGap(canvas, tone, PelmFlatDraw::roundedRect(QRectF(20, 32, 50, 36), 8));
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(22, 34, 46, 32), 7), tone.primary());
    // Erasing a 14-wide disc and then placing a 6-wide accent dot inside it leaves a lens ring
    // around a coloured centre.
    canvas.fillEllipse(circle({45, 50}, 14), tone.cutout(1));
    canvas.fillEllipse(circle({45, 50}, 6), tone.accent());
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(33, 71, 24, 5), 2.5), tone.primaryAlpha(0.8));
}

void drawUlvast(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    // A radius of 14, half the width of 28, rounds the capsule fully at both ends.
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(28, 25, 28, 50), 14), tone.primary());
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(39.5, 31, 5, 11), 2.5), tone.onPrimaryAccent());
    canvas.stroke(line({30, 47}, {54, 47}), tone.cutout(0.5), 2.2);
    // Both waves share the centre (64, 49) and the angle range −42 to 42, so they nest at
    // distances 9 and 15.
    canvas.strokeArc({64, 49}, 9, radians(-42), radians(42), tone.accent(), 3.4);
    canvas.strokeArc({64, 49}, 15, radians(-42), radians(42), tone.mid(), 3.4);
}

void drawKindrel(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    // The tiles are 25 units square, so tiles at 23 and 52 leave a 4-unit gap (48 to 52).
    const auto tile = [](double x, double y) {
        return PelmFlatDraw::roundedRect(QRectF(x, y, 25, 25), 6.5);
    };
    canvas.fill(tile(23, 23), tone.primary());
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(29.5, 33.5, 12, 5), 2.5), tone.cutout(0.55));
    canvas.fill(tile(52, 23), tone.primaryAlpha(0.36));
    canvas.fill(tile(23, 52), tone.primaryAlpha(0.36));
    canvas.fill(tile(52, 52), tone.accentAlpha(0.95));
    // The dot is centred in the last tile: 52 + 12.5 = 64.5.
    canvas.fillEllipse(circle({64.5, 64.5}, 10), tone.cutout(0.65));
}

void drawFaldrin(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    PelmFlatDraw::displayFrame(canvas, tone);
    // The two arrows are drawn over the frame, pointing opposite ways on y 38 and y 51, each in
    // its own paint.
    QPainterPath right = line({33, 38}, {65, 38});
    right.addPath(polyline({{59, 32}, {65, 38}, {59, 44}}));
    canvas.stroke(right, tone.primary(), 3.4);
    QPainterPath left = line({67, 51}, {35, 51});
    left.addPath(polyline({{41, 45}, {35, 51}, {41, 57}}));
    canvas.stroke(left, tone.accent(), 3.4);
}

void drawWystrel(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(23, 24, 25, 52), 6.5), tone.primary());
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(30.5, 29, 10, 3), 1.5), tone.cutout(0.75));
    canvas.strokeArc({52, 50}, 7.5, radians(-45), radians(45), tone.accent(), 3.6);
    canvas.strokeArc({52, 50}, 13.5, radians(-45), radians(45), tone.accent(), 3.6);
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(69, 33, 10, 34), 4), tone.mid());
}

void drawCorbisk(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    const QPointF source(28, 72);
    // The three arcs share the source point and angle range, at distances 44, 30 and 16.5. The
    // source disc is drawn last, over their inner ends.
    canvas.strokeArc(source, 44, radians(-86), radians(-4), tone.mid(), 5);
    canvas.strokeArc(source, 30, radians(-86), radians(-4), tone.primary(), 5.2);
    canvas.strokeArc(source, 16.5, radians(-86), radians(-4), tone.accent(), 5.2);
    canvas.fillEllipse(circle(source, 13), tone.primary());
}

void drawJennick(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    const QPointF hub(50, 40);
    for (const double radius : {13.0, 22.0}) {
        // The test picks the accent for the inner distance 13 and the mid paint for 22. The second
        // range, 138 to 222, mirrors the first about 180 degrees.
        const PelmFlatPaint paint = radius < 20 ? tone.accent() : tone.mid();
        canvas.strokeArc(hub, radius, radians(-42), radians(42), paint, 3.8);
        canvas.strokeArc(hub, radius, radians(138), radians(222), paint, 3.8);
    }
    canvas.fillEllipse(circle(hub, 9), accentOrPrimary(tone));
    // The mast starts at y 49, the hub's lower edge for a 9-wide disc at y 40.
    QPainterPath mast = line({50, 49}, {50, 76});
    mast.addPath(line({38, 76}, {62, 76}));
    canvas.stroke(mast, tone.primary(), 5);
}

void drawTalvork(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    PelmFlatDraw::splitShield(canvas, tone);
    canvas.stroke(line({37, 48}, {63, 48}), tone.cutout(1), 3.4);
    canvas.fillEllipse(circle({37, 48}, 8), tone.cutout(1));
    canvas.fillEllipse(circle({63, 48}, 8), tone.cutout(1));
    // The larger erased disc covers the middle of the line, and the accent dot then fills its
    // centre.
    canvas.fillEllipse(circle({50, 48}, 13), tone.cutout(1));
    canvas.fillEllipse(circle({50, 48}, 6), tone.accent());
}

void drawBrisvel(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    const QRectF globe = circle({46, 46}, 45);
    canvas.fillEllipse(globe, tone.soft());
    canvas.strokeEllipse(globe, tone.primary(), 3.8);
    canvas.stroke(line({25, 46}, {67, 46}), tone.primary(), 2.8);
    // The meridian ellipse is centred on the globe: 36 + 10 = 46 and 23.5 + 22.5 = 46.
    canvas.strokeEllipse(QRectF(36, 23.5, 20, 45), tone.primary(), 2.8);
    // The erased diamond is 2 units wider on each side than the badge diamond (51.5 against 53.5,
    // 79.5 against 77.5), which keeps the badge off the globe's rim.
    eraseGap(canvas, tone, polygon({{66, 51.5}, {79.5, 65}, {66, 78.5}, {52.5, 65}}));
    canvas.fill(polygon({{66, 53.5}, {77.5, 65}, {66, 76.5}, {54.5, 65}}), tone.accent());
    canvas.fillEllipse(circle({66, 65}, 7), tone.cutout(1));
}

void drawEmmerik(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    canvas.fill(shieldOutline(), tone.primary());
    // The rings and the centre dot share the point (50, 47.5), and the inner ring is less faded.
    canvas.strokeEllipse(circle({50, 47.5}, 29), tone.cutout(0.7), 3);
    canvas.strokeEllipse(circle({50, 47.5}, 17), tone.cutout(0.9), 3);
    canvas.fillEllipse(circle({50, 47.5}, 7), tone.onPrimaryAccent());
}

void drawGorvane(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    canvas.stroke(polyline({{43, 23}, {50, 29}, {57, 23}}), tone.accent(), 4.4);
    QPainterPath arrow = line({50, 35}, {50, 62});
    arrow.addPath(polyline({{39, 51}, {50, 62}, {61, 51}}));
    // The arrow is drawn over the chevron and above the base bar at y 69.
    canvas.stroke(arrow, tone.primary(), 5.5);
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(26, 69, 48, 7), 3.5), tone.mid());
}

void drawLissvar(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    const QRectF disc = circle({50, 50}, 52);
    canvas.fillEllipse(disc, tone.soft());
    canvas.strokeEllipse(disc, tone.primary(), 4);
    QPainterPath down = line({41, 36}, {41, 63});
    down.addPath(polyline({{34, 56}, {41, 63}, {48, 56}}));
    canvas.stroke(down, tone.primary(), 4.4);
    QPainterPath up = line({59, 64}, {59, 37});
    up.addPath(polyline({{52, 44}, {59, 37}, {66, 44}}));
    canvas.stroke(up, tone.accent(), 4.4);
}

void drawPondrel(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    const QPointF nose(79, 23);
    const QPointF fold(45, 54);
    // The two triangles share the nose and the fold. The erased line runs along that shared edge
    // so the two halves read as separate.
    canvas.fill(polygon({nose, {21, 45}, fold}), tone.primary());
    canvas.fill(polygon({nose, fold, {55, 76}}), tone.mid());
    canvas.stroke(line(nose, fold), tone.cutout(1), 2.2);
    // The two trail bars are offset by 6 across and 9 down.
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(21, 60, 16, 4.5), 2.25), tone.accent());
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(27, 69, 12, 4.5), 2.25), tone.accent());
}

void drawRavlisk(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    const QPainterPath window = PelmFlatDraw::roundedRect(QRectF(21, 25, 58, 50), 11);
    canvas.fill(window, tone.soft());
    canvas.stroke(window, tone.stroke(), 1.6);
    canvas.fill(polygon({{32, 40.5}, {36, 36.5}, {48.5, 49}, {36, 61.5}, {32, 57.5}, {40.5, 49}}),
                tone.primary());
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(51, 56, 17, 5.5), 2.75), tone.accent());
}

void drawStornel(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    const auto slab = [](double y) {
        // Each slab is 15 tall with radius 7.5, so its ends are fully round. Slabs at y 23, 42.5
        // and 62 sit 19.5 apart with 4.5-unit gaps, and each dot is at a slab's centre line (23 +
        // 7.5 = 30.5).
        return PelmFlatDraw::roundedRect(QRectF(23, y, 54, 15), 7.5);
    };
    canvas.fill(slab(23), tone.primary());
    canvas.fillEllipse(circle({31, 30.5}, 6), tone.cutout(1));
    canvas.fill(slab(42.5), tone.mid());
    canvas.fillEllipse(circle({31, 50}, 6), tone.cutout(1));
    canvas.fill(slab(62), tone.primary());
    // Only the bottom slab carries the accent bar, and it has no dot.
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(53, 67.5, 16, 4), 2), tone.onPrimaryAccent());
}

void drawMivrak(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    // Laid out from y 14.4 (the outer arc's stroke) to 77, the glyph would lose the top of that
    // arc above the visible square (from y 15.91); the whole glyph sits 3 units lower instead,
    // which also centres it better (17.4 to 80).
    constexpr double down = 3;
    canvas.strokeArc({50, 35 + down}, 12, radians(-135), radians(-45), tone.accent(), 3.6);
    canvas.strokeArc({50, 35 + down}, 19, radians(-135), radians(-45), tone.mid(), 3.2);
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(24, 42 + down, 52, 16), 5), tone.primary());
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(24, 61 + down, 52, 16), 5), tone.mid());
    canvas.fillEllipse(circle({32, 50 + down}, 6), tone.onPrimaryAccent());
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(44, 48.5 + down, 25, 3), 1.5), tone.cutout(0.75));
    canvas.fillEllipse(circle({32, 69 + down}, 6), tone.cutout(1));
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(44, 67.5 + down, 25, 3), 1.5), tone.cutout(0.65));
}

void drawDunvale(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    PelmFlatDraw::splitShield(canvas, tone);
    canvas.fillEllipse(circle({50, 43}, 15), tone.cutout(1));
    // The erased disc and trapezoid form one keyhole. The accent dot is drawn last, in the disc's
    // centre.
    canvas.fill(polygon({{46.5, 46}, {53.5, 46}, {56.5, 63}, {43.5, 63}}), tone.cutout(1));
    canvas.fillEllipse(circle({50, 43}, 6), tone.accent());
}

void drawHelvask(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    canvas.fill(polygon({{50, 22}, {75, 35}, {50, 48}, {25, 35}}), tone.primary());
    canvas.fill(polygon({{25, 35}, {50, 48}, {50, 78}, {25, 65}}),
                tone.primaryAlpha(tone.isWhiteGlass ? 0.65 : 0.72));
    canvas.fill(polygon({{50, 48}, {75, 35}, {75, 65}, {50, 78}}),
                tone.isWhiteGlass ? tone.primaryAlpha(0.38) : tone.accentAlpha(0.92));
    // Both slats are parallel to the right face's top edge, whose slope is (35 − 48) / (75 − 50).
    QPainterPath slats = line({56, 57}, {69.5, 50});
    slats.addPath(line({56, 65}, {69.5, 58}));
    canvas.stroke(slats, tone.cutout(0.65), 2.5);
}

void drawNimsker(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(22, 26, 56, 48), 9), tone.primary());
    canvas.fill(polygon({{50, 32}, {61.5, 44.5}, {38.5, 44.5}}), tone.cutout(0.9));
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(38.5, 48, 23, 4.5), 2.25), tone.cutout(0.75));
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(29, 61, 26, 5), 2.5), tone.onPrimaryAccent());
    canvas.fillEllipse(circle({67, 63.5}, 6.5), tone.cutout(1));
}

void drawTavrell(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    // The branch ends at (64, 37), inside the node drawn at (64, 35), so the node hides the
    // curve's end.
    canvas.stroke(line({36, 28}, {36, 72}), tone.primary(), 5);
    QPainterPath branch;
    branch.moveTo(36, 62);
    branch.cubicTo(36, 48, 64, 52, 64, 37);
    canvas.stroke(branch, tone.accent(), 5);
    // Each node is a filled disc with a 6-wide erased hole, so it reads as a ring in its own
    // paint.
    const auto commit = [&canvas, &tone](QPointF at, const PelmFlatPaint& paint) {
        canvas.fillEllipse(circle(at, 15), paint);
        canvas.fillEllipse(circle(at, 6), tone.cutout(1));
    };
    commit({36, 28}, tone.primary());
    commit({36, 72}, tone.primary());
    commit({64, 35}, tone.accent());
}

void drawKessmor(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    canvas.fill(shieldOutline(), tone.primary());
    QPainterPath joints = line({29.5, 40}, {70.5, 40});
    joints.addPath(line({33.5, 55}, {66.5, 55}));
    joints.addPath(line({50, 27}, {50, 40}));
    joints.addPath(line({39, 40}, {39, 55}));
    joints.addPath(line({61, 40}, {61, 55}));
    // The joint lines are erased across the shield: full courses at y 40 and 55, plus short
    // uprights between them.
    canvas.stroke(joints, tone.cutout(1), 2.6);
    // The window is centred between the joint lines (42.8 + 4.7 = 47.5) and on x 50 (41.8 + 8.2).
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(41.8, 42.8, 16.4, 9.4), 1.5),
                accentOrErasure(tone, 0.5));
}

void drawBralvin(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(30, 57, 40, 18), 5), tone.mid());
    // Erased between the back tray and the front panel, 2 units wider per side than the panel.
    eraseGap(canvas, tone, PelmFlatDraw::roundedRect(QRectF(20, 23, 60, 40), 9));
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(22, 25, 56, 36), 8), tone.primary());
    // A 22-wide erased square with an 11-wide accent square in its middle (44.5 + 5.5 = 50) forms
    // a framed chip.
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(39, 32, 22, 22), 3), tone.cutout(1));
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(44.5, 37.5, 11, 11), 2), tone.accent());
}

void drawQuennor(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(47, 20, 30, 50), 7), tone.mid());
    // Erased between the back card and the front card, 2 units wider per side than the front.
    eraseGap(canvas, tone, PelmFlatDraw::roundedRect(QRectF(23, 22, 36, 56), 8.5));
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(25, 24, 32, 52), 7.5), tone.primary());
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(35, 29, 12, 3), 1.5), tone.cutout(0.75));
    canvas.fillEllipse(circle({41, 53}, 14), tone.cutout(1));
    canvas.fillEllipse(circle({41, 53}, 6), tone.accent());
}

void drawVelkast(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    canvas.strokeEllipse(circle({50, 50}, 43), tone.primary(), 10.5);
    // Four notches centred at the quarter angles each span middle ± 12 degrees. Their stroke of 11
    // is half a unit wider than the ring's 10.5.
    for (const double middle : {270.0, 90.0, 0.0, 180.0}) {
        canvas.strokeArc({50, 50}, 21.5, radians(middle - 12), radians(middle + 12),
                         accentOrErasure(tone, 0.62), 11);
    }
}

void drawDrummel(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(22, 24, 56, 52), 9), tone.primary());
    // The faint ring and the full-strength pulse line share the height y 44.
    canvas.strokeEllipse(circle({50, 44}, 30), tone.cutout(0.42), 3);
    canvas.stroke(polyline({{31, 44}, {40, 44}, {45, 35}, {52, 53}, {57, 44}, {69, 44}}),
                  tone.cutout(1), 3.5);
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(29, 65, 24, 4.5), 2.25), tone.onPrimaryAccent());
    canvas.fillEllipse(circle({67, 67}, 6), tone.cutout(1));
}

void drawFarnisk(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    PelmFlatDraw::splitShield(canvas, tone);
    canvas.fill(polygon({{50, 35}, {61, 47.5}, {50, 60}, {39, 47.5}}), tone.onPrimaryAccent());
}

void drawLorvane(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    canvas.fill(shieldOutline(), tone.primary());
    const QPointF middle(50, 49);
    // The arc runs from −50 to 225 degrees, so it leaves a 85-degree gap around the top.
    canvas.strokeArc(middle, 12.5, radians(-50), radians(225), tone.cutout(0.92), 3.4);
    // The head sits on the arc's open end at -50 degrees and points back along it, away from
    // the closed side, so the arrow reads as turning anticlockwise.
    canvas.fill(polygon({{53.2, 35.4}, {62.9, 36.4}, {56.0, 43.5}}), tone.cutout(0.92));
    // The hands meet at the arc's centre, where the accent dot is drawn last.
    canvas.stroke(polyline({{50, 41.5}, {50, 49}, {55.5, 52}}), tone.cutout(1), 3.4);
    canvas.fillEllipse(circle(middle, 5), tone.accent());
}

void drawIssvar(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    const QPointF middle(50, 48.5);
    canvas.fill(shieldOutline(), tone.primary());
    canvas.strokeArc(middle, 13.5, radians(0), radians(270), tone.cutout(0.95), 2.8);
    // The accent arc, −82 to −8, lies in the quarter from 270 to 360 that the 0-to-270 arc leaves
    // open, 8 degrees short of each end.
    canvas.strokeArc(middle, 13.5, radians(-82), radians(-8), tone.onPrimaryAccent(), 3.6);
    QPainterPath ticks = line({50, 32}, {50, 38});
    ticks.addPath(line({50, 59}, {50, 65}));
    ticks.addPath(line({33.5, 48.5}, {39.5, 48.5}));
    ticks.addPath(line({60.5, 48.5}, {66.5, 48.5}));
    canvas.stroke(ticks, tone.cutout(1), 2.5);
    // The needle runs from the dial centre towards the upper right. The hub discs drawn after it
    // hide its base.
    canvas.stroke(line(middle, {58.2, 40.3}), tone.cutout(1), 3.2);
    // Both hub discs are centred on the dial centre: 44.8 + 5.2 = 50 and 43.3 + 5.2 = 48.5.
    canvas.fillEllipse(QRectF(44.8, 43.3, 10.4, 10.4), tone.cutout(1));
    canvas.fillEllipse(QRectF(47.3, 45.8, 5.4, 5.4), accentOrPrimary(tone));
}

// Pairs one identity value with the function that draws its emblem.
struct RowDrawing {
    PelmAppIdentity::Value identity;
    void (*drawing)(FlatCanvas&, const PelmEmblemTone&);
};

// draw searches the table in this order, so a repeated identity would only ever reach its first
// entry.
constexpr RowDrawing rowDrawings[] = {
    {PelmAppIdentity::glaskor, drawGlaskor}, {PelmAppIdentity::vimbrel, drawVimbrel},
    {PelmAppIdentity::ardesk, drawArdesk},   {PelmAppIdentity::zarnik, drawZarnik},
    {PelmAppIdentity::hollisk, drawHollisk}, {PelmAppIdentity::renvor, drawRenvor},
    {PelmAppIdentity::ulvast, drawUlvast},   {PelmAppIdentity::kindrel, drawKindrel},
    {PelmAppIdentity::faldrin, drawFaldrin}, {PelmAppIdentity::wystrel, drawWystrel},
    {PelmAppIdentity::corbisk, drawCorbisk}, {PelmAppIdentity::jennick, drawJennick},
    {PelmAppIdentity::talvork, drawTalvork}, {PelmAppIdentity::brisvel, drawBrisvel},
    {PelmAppIdentity::emmerik, drawEmmerik}, {PelmAppIdentity::gorvane, drawGorvane},
    {PelmAppIdentity::lissvar, drawLissvar}, {PelmAppIdentity::pondrel, drawPondrel},
    {PelmAppIdentity::ravlisk, drawRavlisk}, {PelmAppIdentity::stornel, drawStornel},
    {PelmAppIdentity::mivrak, drawMivrak},   {PelmAppIdentity::dunvale, drawDunvale},
    {PelmAppIdentity::helvask, drawHelvask}, {PelmAppIdentity::nimsker, drawNimsker},
    {PelmAppIdentity::tavrell, drawTavrell}, {PelmAppIdentity::kessmor, drawKessmor},
    {PelmAppIdentity::bralvin, drawBralvin}, {PelmAppIdentity::quennor, drawQuennor},
    {PelmAppIdentity::velkast, drawVelkast}, {PelmAppIdentity::drummel, drawDrummel},
    {PelmAppIdentity::farnisk, drawFarnisk}, {PelmAppIdentity::lorvane, drawLorvane},
    {PelmAppIdentity::issvar, drawIssvar},
};

}  // namespace

// A linear scan that calls the first matching drawing and returns true. If no entry matches, it
// returns false and draws nothing.
bool draw(PelmAppIdentity identity, FlatCanvas& canvas, const PelmEmblemTone& tone) {
    for (const RowDrawing& row : rowDrawings) {
        if (row.identity == identity) {
            row.drawing(canvas, tone);
            return true;
        }
    }
    return false;
}

}  // namespace pelm::PelmEmblemArtworkSystemNet
