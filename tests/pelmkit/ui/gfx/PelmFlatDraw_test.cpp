/*
 * Tests the shared PelmFlatDraw primitives. Each primitive is recorded on a RecordingFlatCanvas
 * under a white glass and a flat tone, and its operations are compared with paths rebuilt here
 * from the same coordinates. A last test checks that roundedRect limits its corner radius.
 */
#include "pelmkit/ui/gfx/PelmFlatDraw.h"

#include "pelmkit/ui/gfx/RecordingFlatCanvas.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace pelm {
namespace {

using ::testing::ElementsAre;

const PelmEmblemTone glass = PelmEmblemTone::whiteGlass();
const PelmEmblemTone flat = PelmEmblemTone::flatLight(hexColor(0x2A6FDB), hexColor(0xF2A33A));

// Takes a plain function pointer, so only free or static functions with exactly this signature can
// be passed.
std::vector<FlatOperation> record(void (*primitive)(FlatCanvas&, const PelmEmblemTone&),
                                  const PelmEmblemTone& tone) {
    RecordingFlatCanvas canvas;
    primitive(canvas, tone);
    return canvas.operations();
}

// Builds the reference that roundedRect must equal. It uses equal horizontal and vertical radii in
// absolute units, which keeps the corners circular.
QPainterPath rounded(QRectF rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// The page has a 23-unit top edge and then a 45° fold edge from (56, 22) to (73, 39). Its other
// three corners are rounded with a radius of 6.
QPainterPath foldedPage() {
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
    return page;
}

// The corner runs down the fold line to (56, 34), rounds with a radius of 5 into (61, 39), and
// closes back along the diagonal.
QPainterPath foldedCorner() {
    QPainterPath corner;
    corner.moveTo(56, 22);
    corner.lineTo(56, 34);
    corner.cubicTo(56, 36.8, 58.2, 39, 61, 39);
    corner.lineTo(73, 39);
    corner.closeSubpath();
    return corner;
}

TEST(PelmFlatDraw, DisplayFrameIsASoftScreenWithAPrimaryRimOnAStand) {
    // The screen is 58 by 39 at (21, 25) with an 8.5 radius. The stand's 2.3 radius is half its
    // 4.6 height, which makes it a capsule.
    const QPainterPath screen = rounded(QRectF(21, 25, 58, 39), 8.5);
    for (const PelmEmblemTone& tone : {glass, flat}) {
        EXPECT_THAT(record(&PelmFlatDraw::displayFrame, tone),
                    ElementsAre(FlatOperation::fill(screen, tone.soft()),
                                FlatOperation::stroke(screen, tone.primary(), 3),
                                FlatOperation::fill(rounded(QRectF(38, 70, 24, 4.6), 2.3),
                                                    tone.primaryAlpha(0.82))));
    }
}

TEST(PelmFlatDraw, FoldedSheetCutsItsCornerAtExactly055UnderGlassAndPaintsItAccentWhenFlat) {
    // Under white glass the corner is an erasure at alpha 0.55. Under the flat tone it is painted
    // in the accent colour instead.
    EXPECT_THAT(record(&PelmFlatDraw::foldedSheet, glass),
                ElementsAre(FlatOperation::fill(foldedPage(), glass.primary()),
                            FlatOperation::fill(foldedCorner(), PelmCutout{0.55})));
    EXPECT_THAT(record(&PelmFlatDraw::foldedSheet, flat),
                ElementsAre(FlatOperation::fill(foldedPage(), flat.primary()),
                            FlatOperation::fill(foldedCorner(), flat.accent())));
}

TEST(PelmFlatDraw, SplitShieldHalvesArePrimaryAndMidWithAGapBetweenThem) {
    QPainterPath left;
    left.moveTo(48.7, 23);
    left.lineTo(27, 31.4);
    left.cubicTo(27, 49.4, 33.8, 65.4, 48.7, 76);
    left.closeSubpath();
    QPainterPath right;
    right.moveTo(51.3, 23);
    right.lineTo(73, 31.4);
    right.cubicTo(73, 49.4, 66.2, 65.4, 51.3, 76);
    right.closeSubpath();

    const std::vector<FlatOperation> operations = record(&PelmFlatDraw::splitShield, glass);
    EXPECT_THAT(operations, ElementsAre(FlatOperation::fill(left, glass.primary()),
                                        FlatOperation::fill(right, glass.mid())));
    // The left half ends at 48.7 and the right half starts at 51.3, leaving a 2.6-unit gap centred
    // on 50.
    EXPECT_NEAR(
        operations[1].path.boundingRect().left() - operations[0].path.boundingRect().right(), 2.6,
        1e-9);
}

TEST(PelmFlatDraw, RoundedRectCornersStayCircularAndAtMostHalfTheShorterSide) {
    struct Case {
        QRectF rect;
        double radius;
        double expectedRadius;
    };
    // The radius is clamped to half the shorter side: 4.6 / 2 = 2.3 and 6 / 2 = 3. A radius of
    // zero stays zero.
    const Case cases[] = {
        {QRectF(38, 70, 24, 4.6), 2.3, 2.3},
        {QRectF(38, 70, 24, 4.6), 5, 2.3},  // a capsule, not elliptic ends
        {QRectF(10, 10, 6, 30), 9, 3},
        {QRectF(10, 10, 40, 40), 0, 0},
    };
    for (const Case& c : cases) {
        // QPainterPath equality compares the paths element by element, so the two must be built
        // from the same calls.
        EXPECT_EQ(PelmFlatDraw::roundedRect(c.rect, c.radius), rounded(c.rect, c.expectedRadius))
            << c.rect.width() << "x" << c.rect.height() << " radius " << c.radius;
    }
}

}  // namespace
}  // namespace pelm
