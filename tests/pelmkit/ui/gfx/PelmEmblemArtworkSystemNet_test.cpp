/*
 * Tests the drawing for one block of app identity rows: every row whose row number lies from
 * glaskor's through issvar's. Each drawing is recorded on a RecordingFlatCanvas. The recorded
 * operations are checked for which rows draw, for staying inside a visible square, for painting
 * only from the tone, for how counts differ between the two tones, and for exact shapes on a few
 * rows. A last test rasterises the whole block under both tones and writes a contact sheet beside
 * the test binary. The only state the tests share is the constant tones array.
 */
#include "pelmkit/ui/gfx/PelmEmblemArtworkSystemNet.h"

#include "pelmkit/ui/gfx/PelmEmblemRenderer.h"
#include "pelmkit/ui/gfx/RecordingFlatCanvas.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <variant>
#include <vector>

namespace pelm {
namespace {

using ::testing::ElementsAreArray;

// Membership goes by row number, not by position in allCases, and includes both ends of the range.
bool inBlock(PelmAppIdentity identity) {
    return identity.row() >= PelmAppIdentity(PelmAppIdentity::glaskor).row() &&
           identity.row() <= PelmAppIdentity(PelmAppIdentity::issvar).row();
}

// Keeps the allCases order, so the contact sheet lays tiles out in that order.
std::vector<PelmAppIdentity> blockRows() {
    std::vector<PelmAppIdentity> rows;
    for (const PelmAppIdentity identity : PelmAppIdentity::allCases()) {
        if (inBlock(identity)) {
            rows.push_back(identity);
        }
    }
    return rows;
}

// Each call uses a fresh canvas, so operations from earlier draws never leak in. The bool that
// draw returns is dropped here.
std::vector<FlatOperation> recorded(PelmAppIdentity identity, const PelmEmblemTone& tone) {
    RecordingFlatCanvas canvas;
    PelmEmblemArtworkSystemNet::draw(identity, canvas, tone);
    return canvas.operations();
}

// Index 0 is white glass and index 1 is a flat tone. OnlyTheGapRowsDrawMoreUnderWhiteGlass and the
// contact sheet both rely on this order.
const PelmEmblemTone tones[] = {
    PelmEmblemTone::whiteGlass(),
    PelmEmblemTone::flatLight(hexColor(0x2F5BD3), hexColor(0xF29A1F)),
};

TEST(PelmEmblemArtworkSystemNet, DrawsEveryRowOfTheBlockAndNoOther) {
    // Adding or removing a row inside the glaskor to issvar range changes this count, and the
    // contact sheet's row count with it.
    EXPECT_EQ(blockRows().size(), 33U);
    for (const PelmAppIdentity identity : PelmAppIdentity::allCases()) {
        RecordingFlatCanvas canvas;
        const bool drawn =
            PelmEmblemArtworkSystemNet::draw(identity, canvas, PelmEmblemTone::whiteGlass());
        // A row outside the block must both report false and record nothing.
        EXPECT_EQ(drawn, inBlock(identity)) << identity.rawValue();
        EXPECT_EQ(canvas.operations().empty(), !inBlock(identity)) << identity.rawValue();
    }
}

// The area a shape operation covers: the path or ellipse, grown by half the stroke width.
QRectF coveredBounds(const FlatOperation& operation) {
    // Only the stroke kinds use this. A stroke spreads half its width to each side of the line.
    const double reach = operation.width / 2;
    switch (operation.kind) {
        case FlatOperationKind::fill:
            return operation.path.boundingRect();
        case FlatOperationKind::stroke:
            return operation.path.boundingRect().adjusted(-reach, -reach, reach, reach);
        case FlatOperationKind::fillEllipse:
            return operation.rect;
        case FlatOperationKind::strokeEllipse:
            return operation.rect.adjusted(-reach, -reach, reach, reach);
        // Arc bounds are found by sampling rather than from the ellipse box, because an arc covers
        // only part of its circle.
        case FlatOperationKind::strokeArc: {
            const FlatArc& arc = operation.arc;
            double end = arc.endAngle;
            // This unwraps the end angle so the sweep runs forward from the start. For example,
            // -82° to -8° is left alone, while an end below the start gains full turns until it is
            // not below.
            while (end < arc.startAngle) {
                end += 2 * std::numbers::pi;
            }
            QRectF bounds;
            constexpr int steps = 720;
            // There are 721 samples, both ends included; a full turn is sampled every half degree.
            // Each sample is grown by the stroke reach before being merged in.
            for (int step = 0; step <= steps; ++step) {
                const double angle = arc.startAngle + (end - arc.startAngle) * step / steps;
                const QPointF point(arc.center.x() + arc.radius * std::cos(angle),
                                    arc.center.y() + arc.radius * std::sin(angle));
                bounds = bounds.united(QRectF(point, point).adjusted(-reach, -reach, reach, reach));
            }
            return bounds;
        }
        // Any other kind gives a default QRectF.
        default:
            return {};
    }
}

// The paints a drawing may take from the tone: its colours at any alpha, its flat ground for
// flat cut-outs, erasures only under white glass.
bool paintFromTone(const PelmFlatPaint& paint, const PelmEmblemTone& tone) {
    // Erasures pass only under white glass, with alpha above 0 and at most 1.
    if (const auto* cutout = std::get_if<PelmCutout>(&paint)) {
        return tone.isWhiteGlass && cutout->alpha > 0 && cutout->alpha <= 1;
    }
    // Any paint that is not a cutout must hold a colour. std::get throws bad_variant_access if it
    // holds anything else.
    const PelmRgba colour = std::get<PelmRgba>(paint);
    // The colour is given the other colour's alpha before comparing, so a tone colour matches at
    // any alpha.
    const auto sameColour = [&colour](const PelmRgba& other) {
        return colour.withAlpha(other.alpha) == other;
    };
    // The flat ground counts as a tone paint only for flat tones.
    return sameColour(tone.primaryColor) || sameColour(tone.accentColor) ||
           (!tone.isWhiteGlass && sameColour(PelmEmblemTone::flatGround));
}

TEST(PelmEmblemArtworkSystemNet, EveryRowStaysInsideTheVisibleSquareAndPaintsFromTheTone) {
    // The square is centred on (50, 50) with a half-side of 34.09, so it spans 15.91 to 84.09 on
    // both axes.
    const QRectF visible(50 - 34.09, 50 - 34.09, 2 * 34.09, 2 * 34.09);
    for (const PelmEmblemTone& tone : tones) {
        for (const PelmAppIdentity identity : blockRows()) {
            for (const FlatOperation& operation : recorded(identity, tone)) {
                // This is an ASSERT because the paint is dereferenced below; an operation with no
                // paint would otherwise be undefined.
                ASSERT_TRUE(operation.paint.has_value())
                    << identity.rawValue() << ": " << operation.describe();
                const QRectF bounds = coveredBounds(operation);
                // The whole covered area, stroke reach included, must fit inside the visible
                // square.
                EXPECT_TRUE(visible.contains(bounds))
                    << identity.rawValue() << ": " << operation.describe();
                EXPECT_TRUE(paintFromTone(*operation.paint, tone))
                    << identity.rawValue() << ": " << operation.describe();
            }
        }
    }
}

TEST(PelmEmblemArtworkSystemNet, OnlyTheGapRowsDrawMoreUnderWhiteGlass) {
    for (const PelmAppIdentity identity : blockRows()) {
        // Only these four rows may record exactly one extra operation under white glass. Every
        // other row must record the same count under both tones.
        const bool gapRow =
            identity == PelmAppIdentity::renvor || identity == PelmAppIdentity::brisvel ||
            identity == PelmAppIdentity::bralvin || identity == PelmAppIdentity::quennor;
        EXPECT_EQ(recorded(identity, tones[0]).size(),
                  recorded(identity, tones[1]).size() + (gapRow ? 1 : 0))
            << identity.rawValue();
    }
}

// Despite its name, this takes degrees and returns radians; for example, degrees(270) is 3π/2.
double degrees(double value) {
    return value * std::numbers::pi / 180;
}

// Builds an open two-point path, used for strokes.
QPainterPath segment(QPointF from, QPointF to) {
    QPainterPath path;
    path.moveTo(from);
    path.lineTo(to);
    return path;
}

// The expected list is built by making the same calls on a second recording canvas, then compared
// element by element and in order.
TEST(PelmEmblemArtworkSystemNet, IssvarIsTheShieldWithADial) {
    for (const PelmEmblemTone& tone : tones) {
        RecordingFlatCanvas expected;
        QPainterPath shield;
        shield.moveTo(50, 22.5);
        shield.lineTo(73, 31.2);
        shield.cubicTo(73, 49.6, 65.8, 65.8, 50, 76.5);
        shield.cubicTo(34.2, 65.8, 27, 49.6, 27, 31.2);
        shield.closeSubpath();
        expected.fill(shield, tone.primary());
        // The ring is an arc from 0° to 270° with radius 13.5. The accent arc from -82° to -8°
        // then sits in the quarter that the ring leaves open.
        expected.strokeArc({50, 48.5}, 13.5, degrees(0), degrees(270), tone.cutout(0.95), 2.8);
        expected.strokeArc({50, 48.5}, 13.5, degrees(-82), degrees(-8), tone.onPrimaryAccent(),
                           3.6);
        // All four ticks go into one path, so they record as a single stroke operation.
        QPainterPath ticks = segment({50, 32}, {50, 38});
        ticks.addPath(segment({50, 59}, {50, 65}));
        ticks.addPath(segment({33.5, 48.5}, {39.5, 48.5}));
        ticks.addPath(segment({60.5, 48.5}, {66.5, 48.5}));
        expected.stroke(ticks, tone.cutout(1), 2.5);
        expected.stroke(segment({50, 48.5}, {58.2, 40.3}), tone.cutout(1), 3.2);
        // The hub circle is 10.4 wide at (44.8, 43.3), so it is centred on the dial centre (50,
        // 48.5); the inner dot at (47.3, 45.8), 5.4 wide, has the same centre.
        expected.fillEllipse(QRectF(44.8, 43.3, 10.4, 10.4), tone.cutout(1));
        expected.fillEllipse(QRectF(47.3, 45.8, 5.4, 5.4),
                             tone.isWhiteGlass ? tone.primary() : tone.accent());

        EXPECT_THAT(recorded(PelmAppIdentity::issvar, tone),
                    ElementsAreArray(expected.operations()));
    }
}

TEST(PelmEmblemArtworkSystemNet, FullyLaidOutRowsRecordTheirExactShapes) {
    // Each case pairs a row with a function that builds its expected operations for a given tone.
    // Captureless lambdas convert to this function pointer.
    struct Case {
        PelmAppIdentity identity;
        std::vector<FlatOperation> (*expected)(const PelmEmblemTone&);
    };
    const Case cases[] = {
        {PelmAppIdentity::corbisk,
         [](const PelmEmblemTone& tone) {
             RecordingFlatCanvas canvas;
             const double from = degrees(-86);
             const double to = degrees(-4);
             // Three concentric arcs share the centre (28, 72) and sweep -86° to -4° at radii 44,
             // 30 and 16.5. The 13-wide dot at (21.5, 65.5) is centred on that same point.
             canvas.strokeArc({28, 72}, 44, from, to, tone.mid(), 5);
             canvas.strokeArc({28, 72}, 30, from, to, tone.primary(), 5.2);
             canvas.strokeArc({28, 72}, 16.5, from, to, tone.accent(), 5.2);
             canvas.fillEllipse(QRectF(21.5, 65.5, 13, 13), tone.primary());
             return canvas.operations();
         }},
        {PelmAppIdentity::velkast,
         [](const PelmEmblemTone& tone) {
             RecordingFlatCanvas canvas;
             // The ring is centred on (50, 50), since 28.5 + 21.5 = 50, with radius 21.5. The four
             // 24° band arcs use the same radius and are centred on 270°, 90°, 0° and 180°. At
             // width 11, they are slightly wider than the 10.5 ring.
             canvas.strokeEllipse(QRectF(28.5, 28.5, 43, 43), tone.primary(), 10.5);
             const PelmFlatPaint band =
                 tone.isWhiteGlass ? PelmFlatPaint{PelmCutout{0.62}} : tone.accent();
             for (const double middle : {270.0, 90.0, 0.0, 180.0}) {
                 canvas.strokeArc({50, 50}, 21.5, degrees(middle - 12), degrees(middle + 12), band,
                                  11);
             }
             return canvas.operations();
         }},
    };
    for (const PelmEmblemTone& tone : tones) {
        for (const Case& each : cases) {
            EXPECT_THAT(recorded(each.identity, tone), ElementsAreArray(each.expected(tone)))
                << each.identity.rawValue();
        }
    }
}

// Renders the whole block into one sheet beside the test program, to be looked at by eye; each
// emblem must put paint inside and leave its corners clear.
TEST(PelmEmblemArtworkSystemNet, ContactSheetShowsEveryEmblemInsideItsTile) {
    // With 33 rows and 11 columns, the sheet has 3 rows per tone and is 704 by 384 pixels. The
    // white glass tiles fill the top half and the flat tiles the bottom half.
    constexpr int tile = 64;
    constexpr int columns = 11;
    const std::vector<PelmAppIdentity> rows = blockRows();
    // This is ceiling division, so a partly filled last row still gets space.
    const int sheetRows = static_cast<int>((rows.size() + columns - 1) / columns);
    QImage sheet(columns * tile, 2 * sheetRows * tile, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0x30, 0x38, 0x48));
    QPainter painter(&sheet);
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const PelmAppIdentity identity = rows[index];
        for (int toneIndex = 0; toneIndex < 2; ++toneIndex) {
            const QImage image = PelmEmblemRenderer::render(
                [identity](FlatCanvas& canvas, const PelmEmblemTone& tone) {
                    PelmEmblemArtworkSystemNet::draw(identity, canvas, tone);
                },
                tile, tones[toneIndex]);
            ASSERT_FALSE(image.isNull());
            int opaqueInside = 0;
            // The inner half of the tile, 16 to 47 on each axis for 64 pixels, must hold at least
            // one pixel with alpha above 200.
            for (int y = tile / 4; y < 3 * tile / 4; ++y) {
                for (int x = tile / 4; x < 3 * tile / 4; ++x) {
                    opaqueInside += qAlpha(image.pixel(x, y)) > 200 ? 1 : 0;
                }
            }
            EXPECT_GT(opaqueInside, 0) << identity.rawValue();
            // All four corner pixels must be fully transparent, which shows the emblem keeps clear
            // of the tile edge.
            for (const QPoint corner : {QPoint(0, 0), QPoint(tile - 1, 0), QPoint(0, tile - 1),
                                        QPoint(tile - 1, tile - 1)}) {
                EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << identity.rawValue();
            }
            const int column = static_cast<int>(index) % columns;
            // Flat tone tiles are offset by sheetRows, so they start below the whole white glass
            // block.
            const int row = static_cast<int>(index) / columns + toneIndex * sheetRows;
            // Flat tone tiles get a light backing, filled before the emblem so the emblem
            // composites over it.
            if (toneIndex == 1) {
                painter.fillRect(column * tile, row * tile, tile, tile, QColor(0xEE, 0xF1, 0xF7));
            }
            painter.drawImage(column * tile, row * tile, image);
        }
    }
    // The painter is ended before saving so the image is no longer being painted on.
    painter.end();
    // /proc/self/exe exists only on Linux. std::filesystem::canonical resolves it to the test
    // binary's real path and throws filesystem_error if it cannot be resolved.
    const std::filesystem::path folder = std::filesystem::canonical("/proc/self/exe").parent_path();
    const std::filesystem::path file = folder / "PelmEmblemArtworkSystemNet_contact.png";
    EXPECT_TRUE(sheet.save(QString::fromStdString(file.string()), "PNG")) << file;
}

}  // namespace
}  // namespace pelm
