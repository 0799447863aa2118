/*
 * Draws the emblem of each media application identity onto a FlatCanvas in the 100 by 100 design
 * space. draw picks one drawing function by identity and returns false, leaving the canvas
 * untouched, for any identity it has no drawing for; every drawing takes its colours from the
 * given PelmEmblemTone. Shapes are drawn in order, so later ones cover earlier ones. A cutout
 * paint removes what is already beneath it, so each cutout comes after the shape it cuts and
 * before anything meant to sit inside the hole. Drawings that change the canvas state wrap the
 * change in save and restore, so the following drawing starts from the state it was given.
 */
#include "pelmkit/ui/gfx/PelmEmblemArtworkMedia.h"

#include "pelmkit/ui/design/PelmMediaEmblemShades.h"
#include "pelmkit/ui/gfx/PelmArtworkShapes.h"
#include "pelmkit/ui/gfx/PelmFlatDraw.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <utility>

namespace pelm::PelmEmblemArtworkMedia {
namespace {

using namespace PelmArtworkShapes;

// With y growing downwards, -90 degrees is straight up and 90 straight down: onCircle(centre, 29,
// -90) is (50, 21).
QPointF onCircle(QPointF center, double radius, double degrees) {
    return center + radius * QPointF(std::cos(radians(degrees)), std::sin(radians(degrees)));
}

// A corner radius of half the shorter side rounds the short ends fully: QRectF(35, 47, 22, 3.4)
// gets radius 1.7, a bar with semicircular ends.
QPainterPath pill(const QRectF& rect) {
    return PelmFlatDraw::roundedRect(rect, std::min(rect.width(), rect.height()) / 2);
}

// The middle of the design space, which the radial drawings and the cube are built around.
const QPointF centre(50, 50);

void drawGavrel(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    // Two triangles are punched out of the rounded frame at different alphas, and then the dot is
    // drawn over the frame, centred at (65, 37).
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(22, 26, 56, 48), 8), tone.primary());
    canvas.fill(polygon({{28, 67}, {45, 40}, {62, 67}}), tone.cutout(0.88));
    canvas.fill(polygon({{50, 67}, {61, 50}, {72, 67}}), tone.cutout(0.54));
    canvas.fillEllipse(QRectF(60, 32, 10, 10), tone.onPrimaryAccent());
}

void drawRilmoth(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    // Each bracket's corner, and the directions its two arms run from it.
    struct Bracket {
        QPointF corner;
        double dx;
        double dy;
    };
    // Each arm is 12 long. The first bracket runs from (24, 36) to its corner (24, 24) and on to
    // (36, 24), and the signs turn the other three to face the middle.
    const Bracket brackets[] = {
        {{24, 24}, 1, 1}, {{76, 24}, -1, 1}, {{76, 76}, -1, -1}, {{24, 76}, 1, -1}};
    for (const Bracket& bracket : brackets) {
        QPainterPath arms;
        arms.moveTo(bracket.corner + QPointF(0, 12 * bracket.dy));
        arms.lineTo(bracket.corner);
        arms.lineTo(bracket.corner + QPointF(12 * bracket.dx, 0));
        canvas.stroke(arms, tone.primary(), 4.6);
    }
    canvas.fillEllipse(QRectF(36, 36, 28, 28), tone.mid());
    // Both circles are centred on (50, 50): 36 + 28 / 2 and 42.5 + 15 / 2.
    canvas.fillEllipse(QRectF(42.5, 42.5, 15, 15), accentOrPrimary(tone));
}

void drawHurvane(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    canvas.fillEllipse(QRectF(24, 24, 52, 52), tone.primary());
    // Six blades 60 degrees apart, each running from radius 10.5 to radius 25.5 while turning 48
    // degrees further, which gives the swirl; blade 0 goes from (60.5, 50) to about (67.1, 69.0).
    for (int blade = 0; blade < 6; ++blade) {
        canvas.stroke(
            line(onCircle(centre, 10.5, 60 * blade), onCircle(centre, 25.5, 60 * blade + 48)),
            tone.cutout(1), 2.6);
    }
    // The hub hole must come before the accent disc, or the cutout would erase the disc.
    canvas.fillEllipse(QRectF(39.5, 39.5, 21, 21), tone.cutout(1));
    canvas.fillEllipse(QRectF(43.5, 43.5, 13, 13), tone.accent());
}

void drawFessrin(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    // Four blocks of full and faded primary, then a faint full-width pill below them.
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(22, 30, 26, 12), 3.5), tone.primary());
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(51, 30, 27, 12), 3.5), tone.primaryAlpha(0.38));
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(22, 46, 18, 12), 3.5), tone.primaryAlpha(0.32));
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(43, 46, 35, 12), 3.5), tone.primary());
    canvas.fill(pill(QRectF(22, 64, 56, 6)), tone.primaryAlpha(0.24));
    // The line's centre (60.8 + 2.4 / 2) and the triangle's tip (midway between 55.5 and 68.5)
    // both sit at x = 62, so the triangle heads the line.
    canvas.fill(pill(QRectF(60.8, 26, 2.4, 50)), accentOrPrimary(tone));
    canvas.fill(polygon({{55.5, 21}, {68.5, 21}, {62, 29}}), accentOrPrimary(tone));
}

void drawLamvik(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(20, 26, 60, 48), 9), tone.primary());
    // The triangle is a hole in the panel. A 42-wide track is then cut at 0.45, and its left 22
    // units are filled over it in onPrimaryAccent, so the fill must come after the track.
    canvas.fill(polygon({{44, 35}, {60, 45}, {44, 55}}), tone.cutout(1));
    canvas.fill(pill(QRectF(29, 63, 42, 4)), tone.cutout(0.45));
    canvas.fill(pill(QRectF(29, 63, 22, 4)), tone.onPrimaryAccent());
}

// A triangle at the end of a circular arc about `centre`, pointing on along the arc.
QPainterPath arrowHead(double radius, double degrees) {
    const QPointF end = onCircle(centre, radius, degrees);
    // along is the tangent in the direction of increasing angle, the derivative of (cos, sin). The
    // tip lies 7 ahead of the arc's end and the base corners 1 back and 6 to either side; radius
    // 24 at -20 degrees ends near (72.55, 41.79).
    const QPointF along(-std::sin(radians(degrees)), std::cos(radians(degrees)));
    const QPointF outward(std::cos(radians(degrees)), std::sin(radians(degrees)));
    return polygon({end + 7 * along, end - along + 6 * outward, end - along - 6 * outward});
}

void drawCorvenn(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    // Arcs run through increasing angles, so each ends at its second angle, where its arrow head
    // is placed: -145 to -20 passes over the top, and 35 to 160 passes under the bottom.
    canvas.strokeArc(centre, 24, radians(-145), radians(-20), tone.primary(), 5);
    canvas.fill(arrowHead(24, -20), tone.primary());
    canvas.strokeArc(centre, 24, radians(35), radians(160), tone.mid(), 5);
    canvas.fill(arrowHead(24, 160), tone.mid());
    canvas.fill(polygon({{50, 42}, {58, 50}, {50, 58}, {42, 50}}), tone.accent());
}

void drawBrevmoth(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    // The sheet comes from PelmFlatDraw; three pills 3.4 high, starting at x = 35, are then cut
    // into it at y 47, 55 and 63.
    PelmFlatDraw::foldedSheet(canvas, tone);
    for (const auto& [y, length] : {std::pair{47.0, 22.0}, {55.0, 30.0}, {63.0, 17.0}}) {
        canvas.fill(pill(QRectF(35, y, length, 3.4)), tone.cutout(0.55));
    }
}

void drawQuilvan(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    // Two slanted four-sided panels meet near x = 50. Three short pills are cut into the left
    // panel, and a five-cornered shape with a notch up to (66.5, 49) lies on the right.
    canvas.fill(polygon({{22, 30}, {48, 34}, {48, 74}, {22, 70}}), tone.primary());
    canvas.fill(polygon({{52, 34}, {78, 30}, {78, 70}, {52, 74}}), tone.mid());
    canvas.fill(pill(QRectF(27, 42, 16, 3.2)), tone.cutout(0.7));
    canvas.fill(pill(QRectF(27, 49, 16, 3.2)), tone.cutout(0.55));
    canvas.fill(pill(QRectF(27, 56, 11, 3.2)), tone.cutout(0.55));
    canvas.fill(polygon({{63, 29}, {70, 29}, {70, 53}, {66.5, 49}, {63, 53}}),
                accentOrPrimary(tone));
}

void drawDelbrac(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    struct Fader {
        double x;
        double knobY;
        PelmFlatPaint level;
    };
    // Three passes instead of one per fader put every track under every level and every knob over
    // every level. Tracks span y 23 to 77 and each level runs from its knob down to 77; the first
    // fader's level is QRectF(29, 42, 6, 35) and its knob QRectF(24, 38.5, 16, 7), centred on y =
    // 42.
    const Fader faders[] = {
        {32, 42, tone.accent()}, {50, 60, tone.primaryAlpha(0.8)}, {68, 33, tone.accent()}};
    for (const Fader& fader : faders) {
        canvas.fill(pill(QRectF(fader.x - 3, 23, 6, 54)), tone.primaryAlpha(0.24));
    }
    for (const Fader& fader : faders) {
        canvas.fill(pill(QRectF(fader.x - 3, fader.knobY, 6, 77 - fader.knobY)), fader.level);
    }
    for (const Fader& fader : faders) {
        canvas.fill(pill(QRectF(fader.x - 8, fader.knobY - 3.5, 16, 7)), tone.primary());
    }
}

void drawMarlivo(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    // Radius 0 gives square-cornered stems. The slanted bar joins the stems' tops, and each round
    // head's right edge lines up with its stem's right edge at 44.8 and 72.8.
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(40.6, 32, 4.2, 36), 0), tone.primary());
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(68.6, 26, 4.2, 36), 0), tone.primary());
    canvas.fill(polygon({{40.6, 30}, {72.8, 23}, {72.8, 31.5}, {40.6, 38.5}}), tone.accent());
    canvas.fillEllipse(QRectF(27.2, 59.2, 17.6, 17.6), tone.primary());
    canvas.fillEllipse(QRectF(55.2, 53.2, 17.6, 17.6), tone.primary());
}

void drawSennack(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    canvas.fill(pill(QRectF(40, 21, 20, 34)), tone.primary());
    // The arc from 10 to 170 degrees passes through 90, straight down, so it cups the capsule's
    // lower half at radius 16 about (50, 43); its lowest point, y = 59, is where the upright
    // stroke starts.
    canvas.strokeArc(QPointF(50, 43), 16, radians(10), radians(170), tone.mid(), 4.2);
    canvas.stroke(line({50, 59}, {50, 74}), tone.primary(), 4.2);
    canvas.stroke(line({40, 75}, {60, 75}), tone.primary(), 4.4);
    canvas.fill(pill(QRectF(23, 35, 4.4, 16)), tone.accent());
    canvas.fill(pill(QRectF(72.6, 35, 4.4, 16)), tone.accent());
}

void drawTarvish(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    // Bars are centred on y = 50 and on their x, with a radius of half the 5.2 width, so their
    // ends are fully round; bar 4 is QRectF(55.4, 25, 5.2, 50).
    const double xs[] = {24, 32.5, 41, 49.5, 58, 66.5, 75};
    const double heights[] = {18, 32, 46, 38, 50, 28, 16};
    for (int bar = 0; bar < 7; ++bar) {
        // Bars 1, 2 and 4 are primary; the rest are mid.
        const bool strong = bar == 1 || bar == 2 || bar == 4;
        canvas.fill(PelmFlatDraw::roundedRect(
                        QRectF(xs[bar] - 2.6, 50 - heights[bar] / 2, 5.2, heights[bar]), 2.6),
                    strong ? tone.primary() : tone.mid());
    }
    // A thin pill centred at x = 53.75, between bars 3 and 4, across nearly the whole height.
    canvas.fill(pill(QRectF(52.85, 22, 1.8, 56)), accentOrPrimary(tone));
}

void drawYelmor(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    // A cubic from start to end whose control points are handleOut and then handleIn. The line
    // joining the two handles is drawn first, so the curve crosses over it, and the 8-wide handle
    // dots and anchor squares, each centred on its point, go on top.
    const QPointF start(25, 66);
    const QPointF end(75, 34);
    const QPointF handleOut(62, 70);
    const QPointF handleIn(38, 30);
    canvas.stroke(line(handleIn, handleOut), tone.mid(), 2.6);
    QPainterPath curve;
    curve.moveTo(start);
    curve.cubicTo(handleOut, handleIn, end);
    canvas.stroke(curve, tone.primary(), 4.8);
    for (const QPointF& handle : {handleIn, handleOut}) {
        canvas.fillEllipse(QRectF(handle - QPointF(4, 4), QSizeF(8, 8)), tone.accent());
    }
    for (const QPointF& anchor : {start, end}) {
        canvas.fill(PelmFlatDraw::roundedRect(QRectF(anchor - QPointF(4, 4), QSizeF(8, 8)), 1.5),
                    tone.primary());
    }
}

void drawPristel(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(22, 22, 24, 24), 5), tone.mid());
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(54, 22, 24, 24), 5), tone.accent());
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(54, 54, 24, 24), 5), tone.mid());
    // Three tiles of a two by two grid are drawn, with the lower left left empty. The ruler is
    // then drawn about the origin after moving it to (50, 50) and turning by -45 degrees, so it
    // runs from lower left up to upper right; restore undoes both transforms.
    canvas.save();
    canvas.translate(50, 50);
    canvas.rotate(radians(-45));
    // The cutout is 2 larger on every side than the ruler drawn next, which leaves a gap between
    // the ruler and the tiles.
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(-30, -9.5, 60, 19), 5), tone.cutout(1));
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(-28, -7.5, 56, 15), 3), tone.primary());
    // Five ticks 9.5 apart, centred at -19, -9.5, 0, 9.5 and 19, hang from the ruler's top edge at
    // -7.5; even ticks are 7 long and odd ones 4.5.
    for (int tick = 0; tick < 5; ++tick) {
        const double length = tick % 2 == 0 ? 7 : 4.5;
        canvas.fill(PelmFlatDraw::roundedRect(QRectF(-19 + 9.5 * tick - 1, -7.5, 2, length), 1),
                    tone.cutout(0.88));
    }
    canvas.restore();
}

void drawKelvard(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    // The small block is drawn before the body, so the body covers its lower part. The 30-wide
    // hole and the 21-wide and 8-wide discs inside it are all centred on (50, 54).
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(33, 27, 22, 12), 3.5), tone.mid());
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(20, 33, 60, 41), 8), tone.primary());
    canvas.fillEllipse(QRectF(35, 39, 30, 30), tone.cutout(1));
    canvas.fillEllipse(QRectF(39.5, 43.5, 21, 21), tone.primary());
    canvas.fillEllipse(QRectF(46, 50, 8, 8), tone.onPrimaryAccent());
    canvas.fillEllipse(QRectF(68, 38, 6, 6), tone.onPrimaryAccent());
}

void drawNorvash(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    // The dereference relies on forRow giving shades for this identity.
    const PelmMediaEmblemShades shades =
        *PelmMediaEmblemShades::forRow(PelmAppIdentity::norvash, tone);
    // Five corners of a hexagon of radius 29 about the centre, which serves as the cube's near
    // corner; upperRight is about (75.1, 35.5).
    const QPointF top = onCircle(centre, 29, -90);
    const QPointF upperRight = onCircle(centre, 29, -30);
    const QPointF upperLeft = onCircle(centre, 29, 210);
    const QPointF lowerLeft = onCircle(centre, 29, 150);
    const QPointF bottom = onCircle(centre, 29, 90);
    // A facet of the face spanned from `origin` by `u` and `v`, between the given fractions.
    const auto facet = [](QPointF origin, QPointF u, QPointF v, double u0, double u1, double v0,
                          double v1) {
        // at(a, b) maps fractions of u and v onto the face, so 0 to 1 on both covers the whole
        // parallelogram and 0 to 0.5 on both its quarter at origin.
        const auto at = [&](double a, double b) { return origin + a * u + b * v; };
        return polygon({at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)});
    };
    // The top face in four: the corner at the top lit in accent, the rest light.
    const QPointF topU = upperRight - top;
    const QPointF topV = upperLeft - top;
    // top + topU + topV lands on the centre (50, 50), so the top face is the rhombus of top,
    // upperRight, centre and upperLeft.
    canvas.fill(facet(top, topU, topV, 0, 0.5, 0, 0.5), tone.accent());
    canvas.fill(facet(top, topU, topV, 0.5, 1, 0, 0.5), shades.second);
    canvas.fill(facet(top, topU, topV, 0, 0.5, 0.5, 1), shades.second);
    canvas.fill(facet(top, topU, topV, 0.5, 1, 0.5, 1), shades.second);
    // The left face as a two by two check of primary and the dark shade.
    const QPointF leftU = centre - upperLeft;
    const QPointF leftV = lowerLeft - upperLeft;
    // upperLeft + leftU + leftV lands on bottom (50, 79), so the left face is upperLeft, centre,
    // bottom and lowerLeft; its two primary quarters sit at opposite corners.
    canvas.fill(facet(upperLeft, leftU, leftV, 0, 0.5, 0, 0.5), tone.primary());
    canvas.fill(facet(upperLeft, leftU, leftV, 0.5, 1, 0, 0.5), shades.first);
    canvas.fill(facet(upperLeft, leftU, leftV, 0, 0.5, 0.5, 1), shades.first);
    canvas.fill(facet(upperLeft, leftU, leftV, 0.5, 1, 0.5, 1), tone.primary());
    // The right face in three upright strips of the dark shade.
    const QPointF rightU = upperRight - centre;
    const QPointF rightV = bottom - centre;
    // rightV points straight down, so splitting only u into thirds gives upright strips; strip 1
    // covers u from 1/3 to 2/3.
    for (int strip = 0; strip < 3; ++strip) {
        canvas.fill(facet(centre, rightU, rightV, strip / 3.0, (strip + 1) / 3.0, 0, 1),
                    shades.first);
    }
}

void drawEbbrin(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    // The dereference relies on forRow giving shades for this identity.
    const PelmMediaEmblemShades shades =
        *PelmMediaEmblemShades::forRow(PelmAppIdentity::ebbrin, tone);
    // Strokes have round caps; the clip cuts the rods' lower ends straight along the body's top.
    canvas.save();
    canvas.clipRect(QRectF(0, 0, 100, 31.5));
    canvas.stroke(line({41, 21.8}, {48.2, 31.8}), shades.first, 3.2);
    canvas.stroke(line({59, 21.8}, {51.8, 31.8}), shades.first, 3.2);
    // Restoring drops the clip before the body is drawn, so nothing after this is cut.
    canvas.restore();
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(19.5, 31.5, 61, 40.5), 7), tone.primary());
    // A hole is cut in the body, and the triangle is drawn inside it; a small square and three
    // short bars sit at x 69.2 to its right, and a bar in the second shade lies below the body.
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(24.8, 36.8, 40.5, 29.9), 4.2), tone.cutout(1));
    canvas.fill(polygon({{40.2, 44.2}, {53.2, 51.75}, {40.2, 59.3}}), tone.primary());
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(69.2, 38.2, 6.2, 6.2), 3.1),
                tone.onPrimaryAccent());
    for (const double y : {50.0, 55.5, 61.0}) {
        canvas.fill(PelmFlatDraw::roundedRect(QRectF(69.2, y, 6.2, 2.5), 1.25), tone.cutout(0.55));
    }
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(35.5, 76.2, 29, 3.8), 1.9), shades.second);
}

}  // namespace

// Returns true after drawing for each identity listed; any other identity draws nothing and
// returns false.
bool draw(PelmAppIdentity identity, FlatCanvas& canvas, const PelmEmblemTone& tone) {
    switch (identity) {
        case PelmAppIdentity::gavrel:
            drawGavrel(canvas, tone);
            return true;
        case PelmAppIdentity::rilmoth:
            drawRilmoth(canvas, tone);
            return true;
        case PelmAppIdentity::hurvane:
            drawHurvane(canvas, tone);
            return true;
        case PelmAppIdentity::fessrin:
            drawFessrin(canvas, tone);
            return true;
        case PelmAppIdentity::lamvik:
            drawLamvik(canvas, tone);
            return true;
        case PelmAppIdentity::corvenn:
            drawCorvenn(canvas, tone);
            return true;
        case PelmAppIdentity::brevmoth:
            drawBrevmoth(canvas, tone);
            return true;
        case PelmAppIdentity::quilvan:
            drawQuilvan(canvas, tone);
            return true;
        case PelmAppIdentity::delbrac:
            drawDelbrac(canvas, tone);
            return true;
        case PelmAppIdentity::marlivo:
            drawMarlivo(canvas, tone);
            return true;
        case PelmAppIdentity::sennack:
            drawSennack(canvas, tone);
            return true;
        case PelmAppIdentity::tarvish:
            drawTarvish(canvas, tone);
            return true;
        case PelmAppIdentity::yelmor:
            drawYelmor(canvas, tone);
            return true;
        case PelmAppIdentity::pristel:
            drawPristel(canvas, tone);
            return true;
        case PelmAppIdentity::kelvard:
            drawKelvard(canvas, tone);
            return true;
        case PelmAppIdentity::norvash:
            drawNorvash(canvas, tone);
            return true;
        case PelmAppIdentity::ebbrin:
            drawEbbrin(canvas, tone);
            return true;
        default:
            return false;
    }
}

}  // namespace pelm::PelmEmblemArtworkMedia
