/*
 * Checks the productivity block, the identities whose row lies from 0 to 30. Each emblem is
 * recorded on a RecordingFlatCanvas under white glass and under a flat tone, and each shape is
 * checked for its bounds and for a paint drawn from the tone. A greedy walk then lines the white
 * glass recording up against the flat one, so any extra glass operation must be a halo under the
 * shape that follows it. Rendered images are sampled at design points for alpha and colour, and a
 * contact sheet of the whole block is written beside the test binary.
 */
#include "pelmkit/ui/gfx/PelmEmblemArtworkProductivity.h"

#include "pelmkit/ui/gfx/PelmEmblemRenderer.h"
#include "pelmkit/ui/gfx/PelmFlatDraw.h"
#include "pelmkit/ui/gfx/RecordingFlatCanvas.h"
#include "tests/pelmkit/ui/gfx/DesignPointAlpha.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTransform>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace pelm {
namespace {

using test_support::alphaAtDesignPoint;
using ::testing::ElementsAreArray;

// Inclusive bounds on PelmAppIdentity::row(): the block covers rows 0 to 30.
constexpr std::size_t firstRow = 0;
constexpr std::size_t lastRow = 30;
// The visible part of the design space is 50 +- 34.09; a halo's outer edge may reach 3 beyond.
constexpr double visibleLow = 50 - 34.09;
// The visible square runs from 15.91 to 84.09 on each axis.
constexpr double visibleHigh = 50 + 34.09;
// Only halo-like shapes, full-strength cut-out fills, get this slack: one may reach 12.91 on the
// low side and 87.09 on the high side.
constexpr double haloReach = 3;
// Allowed difference, in 0 to 255 units, for sampled alpha and colour channels.
constexpr int tolerance = 3;

const PelmEmblemTone flatTone = PelmEmblemTone::flatLight(hexColor(0x2B3A8C), hexColor(0xE8663D));

// The rows whose badge or front card sits on other shapes: white glass lays a halo under each
// such shape, a flat tone draws the same drawing without them.
const std::vector<PelmAppIdentity> haloedRows = {
    PelmAppIdentity::quibrel, PelmAppIdentity::dapsel,  PelmAppIdentity::grevlin,
    PelmAppIdentity::yarrel,  PelmAppIdentity::dravik,  PelmAppIdentity::qarvo,
    PelmAppIdentity::trossel, PelmAppIdentity::jastrel, PelmAppIdentity::pardrel,
    PelmAppIdentity::nelbrim, PelmAppIdentity::soskel};

// Keeps the order of allCases, which also sets the contact sheet's order.
std::vector<PelmAppIdentity> blockRows() {
    std::vector<PelmAppIdentity> rows;
    for (const PelmAppIdentity identity : PelmAppIdentity::allCases()) {
        if (identity.row() >= firstRow && identity.row() <= lastRow) {
            rows.push_back(identity);
        }
    }
    return rows;
}

// Exact channel equality with alpha ignored, so a tone colour drawn at reduced opacity still
// matches.
bool sameColour(const PelmRgba& a, const PelmRgba& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// The paints a drawing of this block may take from the tone: the named members, the primary at
// alphas 0.26 to 0.75, and cut-outs asked at 0.55 to 1.
bool isTonePaint(const PelmFlatPaint& paint, const PelmEmblemTone& tone) {
    // The named members must match exactly, alpha included.
    for (const PelmFlatPaint& named :
         {tone.primary(), tone.accent(), tone.mid(), tone.soft(), tone.onPrimaryAccent()}) {
        if (paint == named) {
            return true;
        }
    }
    if (const auto* cutout = std::get_if<PelmCutout>(&paint)) {
        // Cut-outs pass only under white glass, with recorded alpha from 0.55 × 1.15 = 0.6325 up
        // to 1; the 1e-9 absorbs rounding in that product.
        return tone.isWhiteGlass && cutout->alpha >= 0.55 * 1.15 - 1e-9 && cutout->alpha <= 1;
    }
    // Anything that is not a cut-out is read as a colour; std::get throws if the paint holds any
    // other alternative.
    const PelmRgba& colour = std::get<PelmRgba>(paint);
    if (sameColour(colour, tone.primaryColor)) {
        // The primary colour at reduced opacity: Dovrel's lower capsule uses primaryAlpha(0.32),
        // inside the allowed 0.26 to 0.75.
        return colour.alpha >= 0.26 && colour.alpha <= 0.75;
    }
    // The ground colour is allowed only in a flat tone, at alpha 0.55 to 1; the flat Dovrel test
    // shows the knob cut-outs rendering there as opaque ground.
    return !tone.isWhiteGlass && sameColour(colour, PelmEmblemTone::flatGround) &&
           colour.alpha >= 0.55 && colour.alpha <= 1;
}

// Where a shape operation reaches in its own frame, strokes with half their width.
QRectF reach(const FlatOperation& operation) {
    // Fills use their own bounds and strokes grow by half their width, so a stroke of width 3
    // reaches 1.5 beyond its path.
    switch (operation.kind) {
        case FlatOperationKind::fill:
            return operation.path.boundingRect();
        case FlatOperationKind::fillEllipse:
            return operation.rect;
        case FlatOperationKind::stroke: {
            const double half = operation.width / 2;
            return operation.path.boundingRect().adjusted(-half, -half, half, half);
        }
        case FlatOperationKind::strokeEllipse: {
            const double half = operation.width / 2;
            return operation.rect.adjusted(-half, -half, half, half);
        }
        case FlatOperationKind::strokeArc: {
            const double r = operation.arc.radius + operation.width / 2;
            // An arc is treated as its whole circle plus half the stroke width, never smaller than
            // what it draws.
            return {operation.arc.center - QPointF(r, r), operation.arc.center + QPointF(r, r)};
        }
        default:
            // Non-shape operations give an empty rectangle; the shape test never measures them
            // because it asserts isShape first.
            return {};
    }
}

// Two operations that differ at most in their paint.
bool sameGeometry(FlatOperation a, FlatOperation b) {
    // The parameters are copies, so dropping the paints leaves the caller's operations alone and
    // == then compares only kind and geometry.
    a.paint.reset();
    b.paint.reset();
    return a == b;
}

bool isShape(FlatOperationKind kind) {
    return kind == FlatOperationKind::fill || kind == FlatOperationKind::fillEllipse ||
           kind == FlatOperationKind::stroke || kind == FlatOperationKind::strokeEllipse ||
           kind == FlatOperationKind::strokeArc;
}

// Every identity in the table is checked against both tones, not only the block's: draw must
// return true exactly for rows 0 to 30 and draw nothing otherwise.
TEST(PelmEmblemArtworkProductivity, DrawsEveryRowOfTheBlockAndNoOther) {
    for (const PelmAppIdentity identity : PelmAppIdentity::allCases()) {
        const bool ours = identity.row() >= firstRow && identity.row() <= lastRow;
        for (const PelmEmblemTone& tone : {PelmEmblemTone::whiteGlass(), flatTone}) {
            RecordingFlatCanvas canvas;
            EXPECT_EQ(PelmEmblemArtworkProductivity::draw(identity, canvas, tone), ours)
                << identity.rawValue();
            EXPECT_EQ(canvas.operations().empty(), !ours) << identity.rawValue();
        }
    }
}

TEST(PelmEmblemArtworkProductivity, EveryShapeStaysVisibleAndTakesItsPaintFromTheTone) {
    for (const PelmAppIdentity identity : blockRows()) {
        std::vector<FlatOperation> glass;
        std::vector<FlatOperation> flat;
        for (const PelmEmblemTone& tone : {PelmEmblemTone::whiteGlass(), flatTone}) {
            RecordingFlatCanvas canvas;
            PelmEmblemArtworkProductivity::draw(identity, canvas, tone);
            (tone.isWhiteGlass ? glass : flat) = canvas.operations();
            // Starts with one identity frame; save copies the top frame, and restore must never
            // pop that base frame.
            std::vector<QTransform> frames{QTransform()};
            for (const FlatOperation& operation : canvas.operations()) {
                const std::string where = std::string(identity.rawValue()) +
                                          (tone.isWhiteGlass ? " glass: " : " flat: ") +
                                          operation.describe();
                switch (operation.kind) {
                    case FlatOperationKind::save:
                        frames.push_back(frames.back());
                        continue;
                    case FlatOperationKind::restore:
                        ASSERT_GT(frames.size(), 1U) << where;
                        frames.pop_back();
                        continue;
                    case FlatOperationKind::translate:
                        // QTransform::translate and rotateRadians act in the current local frame,
                        // as the painter's own calls do, so nested frames compose in draw order.
                        frames.back().translate(operation.offset.x(), operation.offset.y());
                        continue;
                    case FlatOperationKind::rotate:
                        frames.back().rotateRadians(operation.angle);
                        continue;
                    default:
                        break;
                }
                // In this block only transforms, save and restore, and the five shape kinds are
                // expected; any other operation, such as a clip, fails the row.
                ASSERT_TRUE(isShape(operation.kind)) << where;
                ASSERT_TRUE(operation.paint.has_value()) << where;
                EXPECT_TRUE(isTonePaint(*operation.paint, tone)) << where;
                // A full-strength cut-out fill is treated as a possible halo and may reach
                // haloReach beyond the visible square; strokes never get that slack.
                const bool haloLike = operation.kind != FlatOperationKind::stroke &&
                                      *operation.paint == tone.cutout(1);
                const double slack = haloLike ? haloReach : 0;
                // mapRect gives the bounding box of the mapped reach, so a rotated shape is judged
                // by a box no smaller than its true extent.
                const QRectF bounds = frames.back().mapRect(reach(operation));
                EXPECT_GE(bounds.left(), visibleLow - slack) << where;
                EXPECT_GE(bounds.top(), visibleLow - slack) << where;
                EXPECT_LE(bounds.right(), visibleHigh + slack) << where;
                EXPECT_LE(bounds.bottom(), visibleHigh + slack) << where;
            }
            // After the last operation every save must have been restored, leaving only the base
            // frame.
            EXPECT_EQ(frames.size(), 1U) << identity.rawValue();
        }

        // White glass draws the flat drawing operation for operation, and before each haloed
        // shape its halo: a full-strength cut-out fill that holds the shape.
        const PelmFlatPaint rim = PelmEmblemTone::whiteGlass().cutout(1);
        int halos = 0;
        std::size_t matched = 0;
        // A greedy walk: a glass operation equal in geometry to the next unmatched flat one
        // consumes it, and any other is counted as a halo. For glass [A, H, B] against flat [A,
        // B], A matches, H is a halo checked against B, then B matches.
        for (std::size_t i = 0; i < glass.size(); ++i) {
            if (matched < flat.size() && sameGeometry(glass[i], flat[matched])) {
                ++matched;
                continue;
            }
            ++halos;
            const std::string where =
                std::string(identity.rawValue()) + " halo: " + glass[i].describe();
            // A halo must lie beneath something, so it cannot be the last glass operation.
            ASSERT_LT(i + 1, glass.size()) << where;
            EXPECT_NE(glass[i].kind, FlatOperationKind::stroke) << where;
            EXPECT_EQ(glass[i].paint, rim) << where;
            // The halo's reach must hold the shape drawn right after it, so the hole it cuts
            // surrounds that shape.
            EXPECT_TRUE(reach(glass[i]).contains(reach(glass[i + 1]))) << where;
        }
        // Every flat operation must be found in order within the glass recording; one left over
        // means the glass drawing is more than the flat drawing plus halos.
        EXPECT_EQ(matched, flat.size()) << identity.rawValue();
        const bool haloed =
            std::find(haloedRows.begin(), haloedRows.end(), identity) != haloedRows.end();
        // Rows in haloedRows must draw at least one halo, and every other row none.
        EXPECT_EQ(halos > 0, haloed) << identity.rawValue() << " draws " << halos << " halo(s)";
    }
}

TEST(PelmEmblemArtworkProductivity, AFlatToneDrawsNoHaloAndWhiteGlassAHoleForEach) {
    // White glass draws more shapes (the halos), a flat tone the same drawing without them.
    for (const PelmAppIdentity identity : haloedRows) {
        RecordingFlatCanvas glass;
        RecordingFlatCanvas flat;
        PelmEmblemArtworkProductivity::draw(identity, glass, PelmEmblemTone::whiteGlass());
        PelmEmblemArtworkProductivity::draw(identity, flat, flatTone);
        // Strictly more operations under glass; together with the alignment above, the difference
        // is the halos.
        EXPECT_GT(glass.operations().size(), flat.operations().size()) << identity.rawValue();
    }
}

TEST(PelmEmblemArtworkProductivity, DovrelIsTwoSwitchesTheUpperOneOn) {
    for (const PelmEmblemTone& tone : {PelmEmblemTone::whiteGlass(), flatTone}) {
        RecordingFlatCanvas expected;
        // Capsules 54 by 20 with a corner radius of 10, half their height, so both ends are full
        // half circles.
        expected.fill(PelmFlatDraw::roundedRect(QRectF(23, 27, 54, 20), 10), tone.primary());
        // The knob hole and the light share the centre (67, 37): 59.8 + 7.2 and 63.8 + 3.2 both
        // give 67.
        expected.fillEllipse(QRectF(59.8, 29.8, 14.4, 14.4), tone.cutout(1));
        expected.fillEllipse(QRectF(63.8, 33.8, 6.4, 6.4), tone.accent());
        // The lower capsule takes the primary at 0.32, which marks it as the switch that is off.
        expected.fill(PelmFlatDraw::roundedRect(QRectF(23, 53, 54, 20), 10),
                      tone.primaryAlpha(0.32));
        expected.fillEllipse(QRectF(25.8, 55.8, 14.4, 14.4), tone.cutout(1));

        RecordingFlatCanvas canvas;
        EXPECT_TRUE(PelmEmblemArtworkProductivity::draw(PelmAppIdentity::dovrel, canvas, tone));
        EXPECT_THAT(canvas.operations(), ElementsAreArray(expected.operations()));
    }
}

TEST(PelmEmblemArtworkProductivity, IlvaneIsSixSpokesWithAlternatingNodesAroundAHub) {
    const PelmEmblemTone tone = flatTone;
    RecordingFlatCanvas canvas;
    PelmEmblemArtworkProductivity::draw(PelmAppIdentity::ilvane, canvas, tone);
    const std::vector<FlatOperation>& operations = canvas.operations();
    // Six spokes, six nodes, the hub and its hole, in that order; the indices below rely on it.
    ASSERT_EQ(operations.size(), 14U);
    // Spoke ends at -90, -30, 30, 90, 150 and 210 degrees, 23.5 from the hub.
    const QPointF ends[] = {{50, 26.5}, {70.3516, 38.25}, {70.3516, 61.75},
                            {50, 73.5}, {29.6484, 61.75}, {29.6484, 38.25}};
    // Spoke i is stroke i and its node is operation 6 + i, both ending at the same point 23.5 from
    // the centre: at 30 degrees, 50 + 23.5 × cos 30° ≈ 70.3516 and 50 − 23.5 × 0.5 = 38.25.
    for (std::size_t i = 0; i < 6; ++i) {
        const FlatOperation& spoke = operations[i];
        EXPECT_EQ(spoke.kind, FlatOperationKind::stroke) << i;
        EXPECT_EQ(spoke.paint, tone.mid()) << i;
        EXPECT_EQ(spoke.width, 3) << i;
        ASSERT_EQ(spoke.path.elementCount(), 2) << i;
        EXPECT_EQ(QPointF(spoke.path.elementAt(0)), QPointF(50, 50)) << i;
        EXPECT_NEAR(spoke.path.elementAt(1).x, ends[i].x(), 1e-4) << i;
        EXPECT_NEAR(spoke.path.elementAt(1).y, ends[i].y(), 1e-4) << i;

        const FlatOperation& node = operations[6 + i];
        EXPECT_EQ(node.kind, FlatOperationKind::fillEllipse) << i;
        // Nodes alternate primary and accent, starting with primary at the top.
        EXPECT_EQ(node.paint, i % 2 == 0 ? tone.primary() : tone.accent()) << i;
        EXPECT_NEAR(node.rect.width(), 11, 1e-9) << i;
        EXPECT_NEAR(node.rect.height(), 11, 1e-9) << i;
        EXPECT_NEAR(node.rect.center().x(), ends[i].x(), 1e-4) << i;
        EXPECT_NEAR(node.rect.center().y(), ends[i].y(), 1e-4) << i;
    }
    // The hub is 19 across, centred on (50, 50) since 40.5 + 9.5 = 50, and is drawn after the
    // spokes so it covers their inner ends.
    EXPECT_EQ(operations[12],
              FlatOperation::fillEllipse(QRectF(40.5, 40.5, 19, 19), tone.primary()));
    EXPECT_EQ(operations[13],
              FlatOperation::fillEllipse(QRectF(46.2, 46.2, 7.6, 7.6), tone.cutout(1)));
}

TEST(PelmEmblemArtworkProductivity, DovrelShowsAHoleInEachKnobAndTheLightInTheUpperOne) {
    // Expected alphas are 255 times the paint's opacity: 0.98 gives 250, 0.72 gives 184 and 0.32
    // gives 82, each within tolerance.
    const QImage image = PelmEmblemRenderer::makeImage(PelmAppIdentity::dovrel, 200);
    struct Sample {
        QPointF design;
        int alpha;
    };
    const Sample samples[] = {
        {{35, 37}, 250},  // upper capsule, 0.98
        {{67, 31.5}, 0},  // upper knob, off the light
        {{67, 37}, 184},  // the light, 0.72
        {{60, 63}, 82},   // lower capsule, 0.32
        {{33, 63}, 0},    // lower knob
        {{50, 50}, 0},    // between the capsules
        {{18, 18}, 0},    // clear of everything, inside the image
        // Beyond the visible square: no pixel holds this point at all.
        {{10, 10}, -1},
    };
    // The point (10, 10) lies below 15.91, so it maps outside the image and reads −1; (18, 18) is
    // inside and reads 0.
    for (const Sample& sample : samples) {
        EXPECT_NEAR(alphaAtDesignPoint(image, sample.design), sample.alpha, tolerance)
            << sample.design.x() << ", " << sample.design.y();
    }
}

TEST(PelmEmblemArtworkProductivity, FlatDovrelHasOpaqueGroundKnobsAndOneAccentDot) {
    const QImage image = PelmEmblemRenderer::render(
        [](FlatCanvas& canvas, const PelmEmblemTone& tone) {
            PelmEmblemArtworkProductivity::draw(PelmAppIdentity::dovrel, canvas, tone);
        },
        200, flatTone);
    // Same mapping as alphaAtDesignPoint, but reads the whole colour from the pixel that holds the
    // design point.
    const auto colourAt = [&image](QPointF design) {
        const QPointF device = PelmEmblemRenderer::designTransform(image.width()).map(design);
        return image.pixelColor(static_cast<int>(std::floor(device.x())),
                                static_cast<int>(std::floor(device.y())));
    };
    // The flat ground colour converted from its float channels for a per-channel comparison.
    const QColor ground =
        QColor::fromRgbF(PelmEmblemTone::flatGround.red, PelmEmblemTone::flatGround.green,
                         PelmEmblemTone::flatGround.blue);
    const QColor accent = QColor::fromRgbF(flatTone.accentColor.red, flatTone.accentColor.green,
                                           flatTone.accentColor.blue);
    struct Sample {
        QPointF design;
        QColor colour;
    };
    const Sample samples[] = {
        {{67, 31.5}, ground},
        {{67, 37}, accent},
        {{33, 63}, ground},
    };
    // Alpha must be exactly 255: in a flat tone the knobs show as opaque ground, not holes, and
    // the light is accent.
    for (const Sample& sample : samples) {
        const QColor seen = colourAt(sample.design);
        EXPECT_EQ(seen.alpha(), 255) << sample.design.x() << ", " << sample.design.y();
        EXPECT_NEAR(seen.red(), sample.colour.red(), tolerance);
        EXPECT_NEAR(seen.green(), sample.colour.green(), tolerance);
        EXPECT_NEAR(seen.blue(), sample.colour.blue(), tolerance);
    }
}

// Renders the block at 64 px in a grid, white glass above and the flat tone below, into the build
// folder for a look; each emblem must show something opaque and leave its corners clear.
TEST(PelmEmblemArtworkProductivity, ContactSheetShowsEveryEmblemWithClearCorners) {
    constexpr int pixels = 64;
    constexpr int columns = 8;
    const std::vector<PelmAppIdentity> rows = blockRows();
    // Rounds up to whole grid rows: for 31 emblems, (31 + 7) / 8 gives 4 rows of 8.
    const int gridRows = static_cast<int>((rows.size() + columns - 1) / columns);
    QImage sheet(columns * pixels, 2 * gridRows * pixels, QImage::Format_ARGB32_Premultiplied);
    // An opaque dark fill first, so clear emblem corners still show against a known ground in the
    // saved sheet.
    sheet.fill(QColor(0x30, 0x38, 0x48));
    QPainter painter(&sheet);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        const PelmAppIdentity identity = rows[i];
        int half = 0;
        for (const PelmEmblemTone& tone : {PelmEmblemTone::whiteGlass(), flatTone}) {
            const QImage emblem = PelmEmblemRenderer::render(
                [identity](FlatCanvas& canvas, const PelmEmblemTone& drawTone) {
                    PelmEmblemArtworkProductivity::draw(identity, canvas, drawTone);
                },
                pixels, tone);
            // The first tone (glass) fills grid rows 0 to gridRows − 1 and the second (flat) the
            // same number below, each emblem at its own column and row.
            painter.drawImage(column * pixels, (half * gridRows + row) * pixels, emblem);
            ++half;
            int opaque = 0;
            for (int y = 0; y < pixels; ++y) {
                for (int x = 0; x < pixels; ++x) {
                    // Counts pixels with alpha above 200; one is enough to show the emblem put
                    // something opaque down.
                    opaque += qAlpha(emblem.pixel(x, y)) > 200 ? 1 : 0;
                }
            }
            EXPECT_GT(opaque, 0) << identity.rawValue();
            // All four corner pixels must be fully clear, since each emblem keeps inside the
            // visible square.
            for (const QPoint corner : {QPoint(0, 0), QPoint(pixels - 1, 0), QPoint(0, pixels - 1),
                                        QPoint(pixels - 1, pixels - 1)}) {
                EXPECT_EQ(qAlpha(emblem.pixel(corner)), 0) << identity.rawValue();
            }
        }
    }
    painter.end();
    // Next to the test program, so the sheet lands in the build folder wherever the test runs.
    const std::filesystem::path out =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() /
        "PelmEmblemArtworkProductivity_contact.png";
    EXPECT_TRUE(sheet.save(QString::fromStdString(out.string()), "PNG"));
}

}  // namespace
}  // namespace pelm
