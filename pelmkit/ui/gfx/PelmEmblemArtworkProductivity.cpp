/*
 * Draws one block of application emblems onto a FlatCanvas in design-space coordinates. draw maps
 * each identity to one private drawing function through a switch, and returns false without
 * drawing for any identity that has no case. Each drawing paints back to front, so later shapes
 * cover earlier ones, and takes every colour from the tone. Small helpers build rounded rectangles
 * and pills, and under white glass they erase a rim around shapes that lie over others. Nothing is
 * kept between calls, and the canvas transform changes only inside one save/restore pair.
 */
#include "pelmkit/ui/gfx/PelmEmblemArtworkProductivity.h"

#include "pelmkit/ui/gfx/PelmArtworkShapes.h"
#include "pelmkit/ui/gfx/PelmFlatDraw.h"

#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPointF>
#include <QRectF>

#include <cmath>

namespace pelm::PelmEmblemArtworkProductivity {

namespace {

using namespace PelmArtworkShapes;

// Half the width of the erased rim. The stroker below is set to twice this value, so the rim
// reaches 2.6 units past the outline on each side.
constexpr double haloWidth = 2.6;

// Takes the rectangle as four plain numbers, so the drawings below read as lists of coordinates.
QPainterPath rounded(double x, double y, double width, double height, double radius) {
    return PelmFlatDraw::roundedRect(QRectF(x, y, width, height), radius);
}

// A bar with fully round ends, as the text lines and slots are drawn.
QPainterPath pill(double x, double y, double width, double height) {
    // The radius is half the height, so a bar wider than it is tall gets semicircular ends. For
    // example, pill(24, 34.25, 22, 4) has radius 2.
    return rounded(x, y, width, height, height / 2);
}

// Under white glass every shape is white and only its alpha tells it apart, so a badge or front
// card laid over another shape would melt into it: a transparent rim, the outline grown by the
// halo width, keeps the two apart. A flat tone has colours that do that already.
void halo(FlatCanvas& canvas, const PelmEmblemTone& tone, const QPainterPath& outline) {
    if (!tone.isWhiteGlass) {
        return;
    }
    QPainterPathStroker stroker;
    stroker.setWidth(2 * haloWidth);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setCapStyle(Qt::RoundCap);
    // A 5.2-wide stroke covers 2.6 units on both sides of the outline. Uniting it with the outline
    // fills the inside as well, so the erased area is the whole shape grown by 2.6, with the
    // corners rounded by the join and cap styles.
    canvas.fill(stroker.createStroke(outline).united(outline), tone.cutout(1));
}

// A badge or front card on top of other shapes: its halo, then the shape itself.
void haloedFill(FlatCanvas& canvas, const PelmEmblemTone& tone, const QPainterPath& outline,
                const PelmFlatPaint& paint) {
    // The halo must come first. Drawn after the shape, it would erase the shape itself.
    halo(canvas, tone, outline);
    canvas.fill(outline, paint);
}

// This is the round form of halo. The diameter grows by 2 × 2.6 = 5.2, so a 22-wide badge is
// cleared out to 27.2. A flat tone draws nothing here.
void haloCircle(FlatCanvas& canvas, const PelmEmblemTone& tone, QPointF center, double diameter) {
    if (tone.isWhiteGlass) {
        canvas.fillEllipse(circle(center, diameter + 2 * haloWidth), tone.cutout(1));
    }
}

// The paint of the one element a few drawings show in the main body's paint under white glass
// and in the accent colour when flat.
PelmFlatPaint glassOrAccent(const PelmEmblemTone& tone, const PelmFlatPaint& glass) {
    return tone.isWhiteGlass ? glass : tone.accent();
}

// A round accent badge at the lower right, behind its halo; what it carries is the caller's.
void roundBadge(FlatCanvas& canvas, const PelmEmblemTone& tone, QPointF center, double diameter) {
    // The halo goes before the disc for the same reason as in haloedFill. The caller draws the
    // badge's mark afterwards, on top of the disc.
    haloCircle(canvas, tone, center, diameter);
    canvas.fillEllipse(circle(center, diameter), tone.accent());
}

void drawVarnel(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    // There are four tiles in two rows, with 3-unit gutters at x 56 to 59, x 41 to 44 and y 48.5
    // to 51.5. Each 4-tall text pill is centred in its 24.5-tall tile: 24 + 12.25 = 36.25 = 34.25
    // + 2.
    canvas.fill(rounded(18, 24, 38, 24.5, 6), tone.primary());
    canvas.fill(pill(24, 34.25, 22, 4), tone.cutout(0.65));
    canvas.fill(rounded(59, 24, 23, 24.5, 6), tone.accent());
    canvas.fill(rounded(18, 51.5, 23, 24.5, 6), tone.mid());
    canvas.fill(rounded(44, 51.5, 38, 24.5, 6), tone.mid());
    canvas.fill(pill(54, 61.75, 22, 4), tone.cutout(0.65));
}

void drawQuibrel(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    canvas.fill(rounded(20, 22, 42, 32, 7), tone.mid());
    // The front card overlaps the back card from y 36 to 54. Because it is drawn later, it covers
    // the back card there without a halo.
    canvas.fill(rounded(20, 36, 50, 42, 7), tone.primary());
    canvas.fill(pill(28, 50, 30, 5), tone.cutout(0.75));
    canvas.fill(pill(28, 61, 21, 5), tone.cutout(0.6));
    // The badge centre (70, 30) is the midpoint of the arrow shaft from x 64 to 76, and the head
    // closes on 76, so the arrow sits centred on the badge.
    const QPointF badge(70, 30);
    roundBadge(canvas, tone, badge, 22);
    QPainterPath arrow = polyline({{64, 30}, {76, 30}});
    arrow.addPath(polyline({{71, 25}, {76, 30}, {71, 35}}));
    canvas.stroke(arrow, tone.cutout(1), 2.6);
}

void drawTessomar(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    const QPointF center(50, 50);
    canvas.fillEllipse(circle(center, 48), tone.soft());
    canvas.strokeEllipse(circle(center, 48), tone.primary(), 4.5);
    canvas.fillEllipse(circle(center, 28), tone.mid());
    canvas.fillEllipse(circle(center, 11), tone.primary());
    const QPainterPath slash = polyline({{27, 73}, {73, 27}});
    // Cutting a wider stroke first leaves a gap of (8.6 − 4.4) / 2 = 2.1 on each side of the
    // coloured slash, which keeps it apart from the rings under it.
    canvas.stroke(slash, tone.cutout(1), 8.6);
    canvas.stroke(slash, accentOrPrimary(tone), 4.4);
}

void drawBrondel(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    // Every layer is centred on x 50 (33 + 17, 26 + 24, 19 + 31, and the pill at 40 + 10), and the
    // layers widen from top to bottom.
    canvas.fill(rounded(33, 21, 34, 12, 5), tone.primaryAlpha(0.28));
    canvas.fill(rounded(26, 36, 48, 14, 6), tone.mid());
    canvas.fill(rounded(19, 53, 62, 26, 8), tone.primary());
    canvas.fill(pill(40, 61, 20, 5.5), tone.onPrimaryAccent());
}

void drawKavrith(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    // Fill and border share one path, so the border follows the filled edge exactly.
    const QPainterPath field = rounded(20, 21, 60, 26, 8);
    canvas.fill(field, tone.soft());
    canvas.stroke(field, tone.primary(), 3);
    canvas.fill(pill(28, 31.5, 24, 5), tone.primary());
    canvas.fill(pill(56, 27.5, 3.6, 13), tone.accent());
    canvas.fill(pill(20, 55, 60, 8), tone.primary());
    canvas.fill(pill(20, 69, 42, 8), tone.mid());
    canvas.fill(pill(65, 69, 11, 8), tone.accent());
}

void drawZenmor(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    canvas.fill(rounded(31, 18, 38, 24, 6), tone.mid());
    // The path stays open at both tops (y 50), so the stroke draws only the sides and the bottom.
    // The quadratic corners turn within 7 units.
    QPainterPath tray;
    tray.moveTo(22, 50);
    tray.lineTo(22, 70);
    tray.quadTo(22, 77, 29, 77);
    tray.lineTo(71, 77);
    tray.quadTo(78, 77, 78, 70);
    tray.lineTo(78, 50);
    canvas.stroke(tray, tone.primary(), 5.5);
    // The arrow tip at y 64 stops above the tray bottom at y 77.
    QPainterPath arrow = polyline({{50, 29}, {50, 64}});
    arrow.addPath(polyline({{41, 55}, {50, 64}, {59, 55}}));
    canvas.stroke(arrow, accentOrPrimary(tone), 4.2);
}

void drawLurvex(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    // Each corner square is 16 wide at 21 or 63, so the squares span 21 to 37 and 63 to 79. That
    // leaves the middle square (41 to 59) 4 units clear on every side.
    for (const QPointF corner :
         {QPointF(21, 21), QPointF(63, 21), QPointF(21, 63), QPointF(63, 63)}) {
        canvas.stroke(rounded(corner.x(), corner.y(), 16, 16, 5), tone.primary(), 4.6);
    }
    const QPainterPath middle = rounded(41, 41, 18, 18, 5);
    // The middle square is filled first and then stroked along the same outline, so the outline
    // stays on top.
    canvas.fill(middle, glassOrAccent(tone, tone.mid()));
    canvas.stroke(middle, tone.primary(), 4.6);
}

void drawDapsel(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    canvas.fill(rounded(23, 24, 54, 57, 8), tone.primary());
    // The tab (y 17 to 30) overlaps the board, which starts at y 24, so the tab is haloed to stay
    // distinct under white glass.
    haloedFill(canvas, tone, rounded(37, 17, 26, 13, 5), tone.accent());
    canvas.fill(pill(44, 21.5, 12, 4), tone.cutout(0.85));
    // The three lines shorten from 38 to 29 to 20 units wide and fade from 0.7 to 0.55.
    canvas.fill(pill(31, 41, 38, 5), tone.cutout(0.7));
    canvas.fill(pill(31, 53, 29, 5), tone.cutout(0.55));
    canvas.fill(pill(31, 65, 20, 5), tone.cutout(0.55));
}

void drawFrinna(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    canvas.fill(rounded(23, 18, 54, 64, 8), tone.primary());
    canvas.fill(pill(31, 28, 38, 5), tone.cutout(0.75));
    canvas.fill(pill(31, 38, 27, 5), tone.cutout(0.55));
    canvas.fill(pill(31, 57, 15, 5), tone.cutout(0.9));
    canvas.fill(pill(31, 66, 10, 5), tone.cutout(0.9));
    canvas.fill(rounded(53, 55, 16, 16, 4), tone.onPrimaryAccent());
}

void drawGrevlin(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    // Only the accent square at the bottom right breaks from the primary and cutout paints.
    canvas.fill(rounded(21, 18, 46, 58, 8), tone.primary());
    canvas.fill(pill(29, 28, 30, 5), tone.cutout(0.72));
    canvas.fill(pill(29, 38, 23, 5), tone.cutout(0.56));
    canvas.fill(pill(29, 48, 16, 5), tone.cutout(0.56));
    // The badge spans 54 to 80 and so covers the page's corner (the page ends at 67 and 76). The
    // plus strokes cross at its centre, 54 + 13 = 67.
    haloedFill(canvas, tone, rounded(54, 54, 26, 26, 7), tone.accent());
    QPainterPath plus = polyline({{67, 60.5}, {67, 73.5}});
    plus.addPath(polyline({{60.5, 67}, {73.5, 67}}));
    canvas.stroke(plus, tone.cutout(1), 3.4);
}

void drawHeskar(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    // The handle is drawn first so the lens fill hides its inner end. The lens edge on the
    // diagonal lies at 45 + 20/√2 ≈ 59.1, past the handle's start at 58.
    canvas.stroke(polyline({{58, 58}, {76, 76}}), tone.primary(), 7.5);
    const QPointF center(45, 45);
    canvas.fillEllipse(circle(center, 40), tone.soft());
    canvas.strokeEllipse(circle(center, 40), tone.primary(), 5.5);
    canvas.strokeArc(center, 12.5, radians(210), radians(270), tone.accent(), 3.6);
}

// Both curves start at (28, 50), inside the left block (18 to 38, 40 to 60). They end at (72, 29)
// and (72, 71), the centres of the right squares (63 + 9, 20 + 9 and 62 + 9). The blocks are
// filled afterwards to hide the curve ends.
void drawMirvane(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    QPainterPath upper;
    upper.moveTo(28, 50);
    upper.cubicTo(50, 50, 48, 29, 72, 29);
    QPainterPath lower;
    lower.moveTo(28, 50);
    lower.cubicTo(50, 50, 48, 71, 72, 71);
    canvas.stroke(upper, tone.mid(), 4);
    canvas.stroke(lower, tone.mid(), 4);
    canvas.fill(rounded(18, 40, 20, 20, 6), tone.primary());
    canvas.fill(rounded(63, 20, 18, 18, 5), tone.accent());
    canvas.fill(rounded(63, 62, 18, 18, 5), tone.primary());
}

void drawTolvric(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    // The tall tile and the two square tiles are separated by 4-unit gaps: 48 to 52 across, and 48
    // to 52 down.
    canvas.fill(rounded(20, 20, 28, 60, 7), tone.primary());
    canvas.fill(rounded(52, 20, 28, 28, 7), tone.accent());
    canvas.fill(rounded(52, 52, 28, 28, 7), tone.mid());
}

void drawYarrel(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    // Three cards step by (−10, +11) towards the front, so each one overlaps the card behind it.
    // Only the front card is haloed.
    canvas.fill(rounded(39, 18, 42, 32, 7), tone.primaryAlpha(0.26));
    canvas.fill(rounded(29, 29, 42, 32, 7), tone.mid());
    haloedFill(canvas, tone, rounded(19, 40, 42, 32, 7), tone.primary());
    canvas.fill(pill(26, 48, 20, 6), tone.onPrimaryAccent());
    canvas.fill(pill(26, 59, 28, 5), tone.cutout(0.7));
}

void drawWendril(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    // A radius of 15, half the height of 30, makes both ends of the bubble fully round.
    canvas.fill(rounded(18, 19, 64, 30, 15), tone.primary());
    // The three dots sit 14 apart at x 36, 50 and 64. Only the middle one takes the accent.
    canvas.fillEllipse(circle({36, 34}, 8), tone.cutout(1));
    canvas.fillEllipse(circle({50, 34}, 8), tone.onPrimaryAccent());
    canvas.fillEllipse(circle({64, 34}, 8), tone.cutout(1));
    // The tail's top edge at y 45 lies inside the bubble (y 19 to 49), so the two primary shapes
    // merge into one.
    canvas.fill(polygon({{29, 45}, {43, 45}, {30, 58}}), tone.primary());
    canvas.fill(pill(18, 63, 64, 7.5), tone.mid());
    canvas.fill(pill(18, 74, 40, 7.5), tone.accent());
}

void drawCazmor(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    const QPainterPath screen = rounded(18, 25, 64, 44, 8);
    canvas.fill(screen, tone.soft());
    canvas.stroke(screen, tone.primary(), 3.2);
    // The tab (y 19 to 31) is drawn after the screen and covers its border where they overlap at y
    // 25.
    canvas.fill(rounded(37, 19, 26, 12, 5), tone.primary());
    canvas.fillEllipse(circle({43.5, 25}, 5), tone.onPrimaryAccent());
    canvas.fill(pill(49, 23.5, 10, 3), tone.cutout(0.85));
    canvas.fill(pill(33, 74, 34, 6), tone.mid());
}

void drawPlenric(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    const QPointF center(50, 54);
    // The crown is centred on the face: 43 + 7 = 50.
    canvas.fill(rounded(43, 17, 14, 7, 3), tone.primary());
    canvas.fillEllipse(circle(center, 34), tone.soft());
    canvas.strokeEllipse(circle(center, 34), tone.mid(), 4.8);
    canvas.strokeArc(center, 23, radians(-90), radians(35), accentOrPrimary(tone), 5.2);
    QPainterPath hands = polyline({{50, 54}, {50, 41}});
    hands.addPath(polyline({{50, 54}, {59, 59}}));
    canvas.stroke(hands, tone.primary(), 3.6);
    // The centre dot is drawn last, so it hides the point where the two hands meet.
    canvas.fillEllipse(circle(center, 7), tone.accent());
}

void drawDravik(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    canvas.fill(rounded(30, 18, 50, 44, 8), tone.mid());
    haloedFill(canvas, tone, rounded(20, 28, 50, 50, 8), tone.primary());
    // One list entry: the row's centre line, the paints of its dot and bar, and the bar length.
    struct Row {
        double y;
        PelmFlatPaint dot;
        PelmFlatPaint bar;
        double barWidth;
    };
    const Row rows[] = {
        {41, tone.onPrimaryAccent(), tone.cutout(0.88), 26},
        {53, tone.cutout(0.75), tone.cutout(0.72), 22},
        {65, tone.cutout(0.55), tone.cutout(0.55), 14},
    };
    for (const Row& row : rows) {
        canvas.fillEllipse(circle({31, row.y}, 7), row.dot);
        // Starting at y − 2.5 with a height of 5 centres each bar on its row. The rows sit 12
        // apart (41, 53, 65) and both the bars and the paints fade downwards.
        canvas.fill(pill(38, row.y - 2.5, row.barWidth, 5), row.bar);
    }
    // The badge at (69, 69) overlaps the front card, which runs to 70 and 78, so haloCircle erases
    // a rim under white glass.
    roundBadge(canvas, tone, {69, 69}, 22);
    canvas.stroke(polyline({{63.5, 69.5}, {67.5, 73.5}, {74.5, 65}}), tone.cutout(1), 3.4);
}

void drawSulvane(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    QPainterPath steam;
    // Each wisp rises from y 34 to y 21, swinging 3 units to one side and then the other. All
    // three go into one path and are drawn with a single stroke.
    for (const double x : {38.0, 47.0, 56.0}) {
        steam.moveTo(x, 34);
        steam.cubicTo(x - 3, 30, x + 3, 26, x, 21);
    }
    canvas.stroke(steam, tone.accent(), 3.6);
    // The handle ring is drawn before the cup, which covers x up to 64 and so hides the ring's
    // left part.
    canvas.strokeEllipse(QRectF(55, 45, 19, 17), tone.primary(), 4.2);
    canvas.fill(rounded(24, 39, 40, 33, 10), tone.primary());
    canvas.fill(pill(20, 75, 58, 6), tone.mid());
}

void drawDovrel(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(23, 27, 54, 20), 10), tone.primary());
    // The knob hole is centred at (59.8 + 7.2, 29.8 + 7.2) = (67, 37), the track's middle height
    // (27 + 10). The accent dot, at 63.8 + 3.2 = 67, sits inside the hole.
    canvas.fillEllipse(QRectF(59.8, 29.8, 14.4, 14.4), tone.cutout(1));
    canvas.fillEllipse(QRectF(63.8, 33.8, 6.4, 6.4), tone.accent());
    // The lower track is translucent, and its knob hole at (33, 63) is left empty, with no accent
    // dot.
    canvas.fill(PelmFlatDraw::roundedRect(QRectF(23, 53, 54, 20), 10), tone.primaryAlpha(0.32));
    canvas.fillEllipse(QRectF(25.8, 55.8, 14.4, 14.4), tone.cutout(1));
}

void drawKrenlow(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    // Both bars cross at (50, 50). The 11-wide erasure there cuts the accent bar, and the 7.8-wide
    // primary bar on top then leaves (11 − 7.8) / 2 = 1.6 units clear on each side.
    canvas.stroke(polyline({{30, 30}, {72, 72}}), tone.accent(), 6.5);
    canvas.fillEllipse(circle({28, 28}, 14), tone.accent());
    canvas.stroke(polyline({{43, 57}, {57, 43}}), tone.cutout(1), 11);
    canvas.stroke(polyline({{27, 73}, {62, 38}}), tone.primary(), 7.8);
    const QPointF head(64, 36);
    canvas.fillEllipse(circle(head, 22), tone.primary());
    // The jaw opens away from the handle, along the handle's own line.
    canvas.save();
    canvas.translate(head.x(), head.y());
    canvas.rotate(radians(-45));
    canvas.fill(rounded(1, -4, 13, 8, 4), tone.cutout(1));
    canvas.restore();
}

void drawBelvast(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    canvas.strokeArc({50, 50}, 24, radians(-42), radians(242), tone.primary(), 5.2);
    // The arrowhead points back along the ring from its upper right end, into the gap.
    canvas.fill(polygon({{62.4, 27.9}, {75.8, 31.0}, {64.1, 41.5}}), tone.primary());
    // The shaft runs from y 62 up to 39, inside the ring's radius of 24 around (50, 50).
    QPainterPath arrow = polyline({{50, 62}, {50, 39}});
    arrow.addPath(polyline({{42, 47}, {50, 39}, {58, 47}}));
    canvas.stroke(arrow, tone.accent(), 5);
}

void drawQarvo(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    canvas.fill(rounded(20, 18, 60, 19, 6), tone.primary());
    canvas.fill(rounded(20, 40.5, 60, 19, 6), tone.mid());
    canvas.fill(rounded(20, 63, 60, 19, 6), tone.primary());
    // The bar crosses all three rows (y 21 to 79), so it is haloed. The slot is centred on it:
    // 47.5 + 2.5 = 50 and 43 + 7 = 50.
    haloedFill(canvas, tone, rounded(45, 21, 10, 58, 5), tone.accent());
    canvas.fill(pill(47.5, 43, 5, 14), tone.cutout(1));
}

void drawIlvane(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    const QPointF center(50, 50);
    // Six angles 60 degrees apart, starting straight up.
    const double angles[] = {-90, -30, 30, 90, 150, 210};
    // Returns the point 23.5 units from the centre at the given angle in degrees.
    const auto spokeEnd = [&center](double degrees) {
        return center + 23.5 * QPointF(std::cos(radians(degrees)), std::sin(radians(degrees)));
    };
    // The spokes are drawn before the nodes so each node covers its spoke's outer end.
    for (const double angle : angles) {
        canvas.stroke(polyline({center, spokeEnd(angle)}), tone.mid(), 3);
    }
    // The colour alternates along the angle list: primary at −90, 30 and 150, and accent at −30,
    // 90 and 210.
    bool primary = true;
    for (const double angle : angles) {
        canvas.fillEllipse(circle(spokeEnd(angle), 11), primary ? tone.primary() : tone.accent());
        primary = !primary;
    }
    // The hub covers the spokes' inner ends, and the erased dot then opens a hole in it.
    canvas.fillEllipse(circle(center, 19), tone.primary());
    canvas.fillEllipse(circle(center, 7.6), tone.cutout(1));
}

void drawTrossel(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    // The sheet behind takes the mid paint under white glass and the accent when flat.
    canvas.fill(rounded(31, 18, 38, 36, 5), glassOrAccent(tone, tone.mid()));
    haloedFill(canvas, tone, rounded(20, 41, 60, 38, 8), tone.primary());
    // The flap's V runs from near the front card's top corners down to (50, 63), and is erased
    // across the card.
    canvas.stroke(polyline({{25, 46}, {50, 63}, {75, 46}}), tone.cutout(1), 3.6);
}

void drawVenkarr(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    // Below the header, two columns 30.5 wide are split by a 3-unit gap (48.5 to 51.5), and the
    // rows are 4 units apart (34 to 38, 57 to 61).
    canvas.fill(rounded(18, 20, 64, 14, 6), tone.primary());
    canvas.fill(rounded(18, 38, 30.5, 19, 5), tone.mid());
    canvas.fill(rounded(51.5, 38, 30.5, 19, 5), tone.accent());
    canvas.fill(rounded(18, 61, 30.5, 19, 5), tone.primaryAlpha(0.28));
    canvas.fill(rounded(51.5, 61, 30.5, 19, 5), tone.mid());
}

void drawMorvell(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    // Tab and back are one path, so the translucent paint does not darken where they overlap.
    QPainterPath back = rounded(18, 21, 27, 14, 5);
    back.addPath(rounded(18, 28, 64, 50, 7));
    canvas.fill(back, tone.mid());
    // The two front halves cover the back from y 37 down, leaving only the tab and a top strip in
    // the mid paint.
    canvas.fill(rounded(18, 37, 31, 41, 7), tone.primary());
    canvas.fill(rounded(51, 37, 31, 41, 7), tone.primaryAlpha(0.75));
    canvas.fill(pill(57, 46, 19, 5.5), tone.onPrimaryAccent());
    canvas.fill(pill(57, 56, 14, 4), tone.cutout(0.7));
}

void drawJastrel(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    // The bubble and its tail form one path, so the translucent paint does not double up where
    // they overlap.
    QPainterPath back = rounded(36, 19, 46, 30, 12);
    back.addPath(polygon({{64, 45}, {77, 45}, {77, 58}}));
    canvas.fill(back, tone.mid());
    QPainterPath front = rounded(18, 35, 48, 32, 12);
    front.addPath(polygon({{24, 62}, {38, 62}, {23, 78}}));
    // The front bubble and its tail form one outline, so the halo follows both of them.
    haloedFill(canvas, tone, front, tone.primary());
    canvas.fillEllipse(circle({30, 51}, 7), tone.cutout(0.88));
    canvas.fillEllipse(circle({42, 51}, 7), tone.onPrimaryAccent());
    canvas.fillEllipse(circle({54, 51}, 7), tone.cutout(0.88));
    // The small badge sits on the back bubble's upper right corner, with its halo separating it.
    roundBadge(canvas, tone, {74, 25}, 14);
}

void drawPardrel(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    canvas.fill(rounded(32, 17, 44, 52, 7), tone.mid());
    haloedFill(canvas, tone, rounded(21, 27, 44, 55, 7), tone.primary());
    canvas.fill(pill(28, 35, 22, 6), tone.onPrimaryAccent());
    canvas.fill(pill(28, 47, 30, 4.5), tone.cutout(0.84));
    canvas.fill(pill(28, 56, 25, 4.5), tone.cutout(0.72));
    canvas.fill(pill(28, 65, 17, 4.5), tone.cutout(0.6));
    // The tick uses the same points as in drawDravik, on a badge one unit larger.
    roundBadge(canvas, tone, {69, 69}, 23);
    canvas.stroke(polyline({{63.5, 69.5}, {67.5, 73.5}, {74.5, 65}}), tone.cutout(1), 3.3);
}

void drawNelbrim(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    canvas.fill(rounded(36, 17, 45, 36, 7), tone.primaryAlpha(0.3));
    canvas.fill(rounded(28, 25, 45, 36, 7), tone.mid());
    haloedFill(canvas, tone, rounded(19, 34, 46, 38, 7), tone.primary());
    canvas.fillEllipse(circle({30, 44}, 8), tone.onPrimaryAccent());
    // The picture's ridge is one erased polygon with two peaks, at (35, 52) and (50, 48).
    canvas.fill(polygon({{24, 66}, {35, 52}, {42, 60}, {50, 48}, {60, 66}}), tone.cutout(0.84));
    roundBadge(canvas, tone, {69, 69}, 23);
    // The three lines are centred on the badge (63 + 6 = 69) and fade from 1 to 0.75.
    canvas.fill(pill(63, 63, 12, 3), tone.cutout(1));
    canvas.fill(pill(63, 67.5, 12, 3), tone.cutout(0.88));
    canvas.fill(pill(63, 72, 8, 3), tone.cutout(0.75));
}

void drawSoskel(FlatCanvas& canvas, const PelmEmblemTone& tone) {
    canvas.fill(rounded(41, 17, 40, 40, 9), tone.primaryAlpha(0.28));
    // Both the middle card and the front card are haloed, since each overlaps the card behind it.
    haloedFill(canvas, tone, rounded(30, 27, 40, 40, 9), tone.mid());
    haloedFill(canvas, tone, rounded(19, 37, 40, 40, 9), tone.primary());
    canvas.fill(pill(29, 47, 6.5, 20), tone.cutout(0.86));
    canvas.fill(pill(41, 47, 6.5, 20), tone.onPrimaryAccent());
    roundBadge(canvas, tone, {69, 69}, 23);
    // The plus arms cross at the badge centre: 62.5 + 6.5 = 69 and 67.5 + 1.5 = 69.
    canvas.fill(pill(62.5, 67.5, 13, 3), tone.cutout(1));
    canvas.fill(pill(67.5, 62.5, 3, 13), tone.cutout(1));
}

}  // namespace

// Each listed identity has exactly one drawing and returns true. Every other identity reaches
// default and returns false without touching the canvas.
bool draw(PelmAppIdentity identity, FlatCanvas& canvas, const PelmEmblemTone& tone) {
    switch (identity) {
        case PelmAppIdentity::varnel:
            drawVarnel(canvas, tone);
            return true;
        case PelmAppIdentity::quibrel:
            drawQuibrel(canvas, tone);
            return true;
        case PelmAppIdentity::tessomar:
            drawTessomar(canvas, tone);
            return true;
        case PelmAppIdentity::brondel:
            drawBrondel(canvas, tone);
            return true;
        case PelmAppIdentity::kavrith:
            drawKavrith(canvas, tone);
            return true;
        case PelmAppIdentity::zenmor:
            drawZenmor(canvas, tone);
            return true;
        case PelmAppIdentity::lurvex:
            drawLurvex(canvas, tone);
            return true;
        case PelmAppIdentity::dapsel:
            drawDapsel(canvas, tone);
            return true;
        case PelmAppIdentity::frinna:
            drawFrinna(canvas, tone);
            return true;
        case PelmAppIdentity::grevlin:
            drawGrevlin(canvas, tone);
            return true;
        case PelmAppIdentity::heskar:
            drawHeskar(canvas, tone);
            return true;
        case PelmAppIdentity::mirvane:
            drawMirvane(canvas, tone);
            return true;
        case PelmAppIdentity::tolvric:
            drawTolvric(canvas, tone);
            return true;
        case PelmAppIdentity::yarrel:
            drawYarrel(canvas, tone);
            return true;
        case PelmAppIdentity::wendril:
            drawWendril(canvas, tone);
            return true;
        case PelmAppIdentity::cazmor:
            drawCazmor(canvas, tone);
            return true;
        case PelmAppIdentity::plenric:
            drawPlenric(canvas, tone);
            return true;
        case PelmAppIdentity::dravik:
            drawDravik(canvas, tone);
            return true;
        case PelmAppIdentity::sulvane:
            drawSulvane(canvas, tone);
            return true;
        case PelmAppIdentity::dovrel:
            drawDovrel(canvas, tone);
            return true;
        case PelmAppIdentity::krenlow:
            drawKrenlow(canvas, tone);
            return true;
        case PelmAppIdentity::belvast:
            drawBelvast(canvas, tone);
            return true;
        case PelmAppIdentity::qarvo:
            drawQarvo(canvas, tone);
            return true;
        case PelmAppIdentity::ilvane:
            drawIlvane(canvas, tone);
            return true;
        case PelmAppIdentity::trossel:
            drawTrossel(canvas, tone);
            return true;
        case PelmAppIdentity::venkarr:
            drawVenkarr(canvas, tone);
            return true;
        case PelmAppIdentity::morvell:
            drawMorvell(canvas, tone);
            return true;
        case PelmAppIdentity::jastrel:
            drawJastrel(canvas, tone);
            return true;
        case PelmAppIdentity::pardrel:
            drawPardrel(canvas, tone);
            return true;
        case PelmAppIdentity::nelbrim:
            drawNelbrim(canvas, tone);
            return true;
        case PelmAppIdentity::soskel:
            drawSoskel(canvas, tone);
            return true;
        default:
            return false;
    }
}

}  // namespace pelm::PelmEmblemArtworkProductivity
