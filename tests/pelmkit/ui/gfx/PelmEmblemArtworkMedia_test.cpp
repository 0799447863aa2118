/*
 * Checks the media block of emblem artwork in two ways. The drawing operations it issues are
 * recorded into a RecordingFlatCanvas and compared with expected recordings built through the same
 * canvas calls. Images rendered through PelmEmblemRenderer are read by alpha at design points. The
 * bounds test replays save, restore, translate and rotate as a transform stack, so each shape is
 * judged in design space. Tests run under white glass and under a flat tone with two distinct
 * colours, since the tones may paint a shape differently, and the last test writes a contact sheet
 * beside the test binary.
 */
#include "pelmkit/ui/gfx/PelmEmblemArtworkMedia.h"

#include "pelmkit/ui/design/PelmMediaEmblemShades.h"
#include "pelmkit/ui/gfx/PelmEmblemRenderer.h"
#include "pelmkit/ui/gfx/PelmFlatDraw.h"
#include "pelmkit/ui/gfx/RecordingFlatCanvas.h"
#include "tests/pelmkit/ui/gfx/DesignPointAlpha.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pelm {
namespace {

using test_support::alphaAtDesignPoint;
using ::testing::ElementsAreArray;

// The 17 identities this artwork draws; the first test holds the artwork to exactly this set, and
// the contact sheet gives each one a 64-pixel column.
const PelmAppIdentity mediaRows[] = {
    PelmAppIdentity::gavrel,   PelmAppIdentity::rilmoth, PelmAppIdentity::hurvane,
    PelmAppIdentity::fessrin,  PelmAppIdentity::lamvik,  PelmAppIdentity::corvenn,
    PelmAppIdentity::brevmoth, PelmAppIdentity::quilvan, PelmAppIdentity::delbrac,
    PelmAppIdentity::marlivo,  PelmAppIdentity::sennack, PelmAppIdentity::tarvish,
    PelmAppIdentity::yelmor,   PelmAppIdentity::pristel, PelmAppIdentity::kelvard,
    PelmAppIdentity::norvash,  PelmAppIdentity::ebbrin,
};

// A linear search over the 17 entries, enough for a test.
bool isMediaRow(PelmAppIdentity identity) {
    return std::find(std::begin(mediaRows), std::end(mediaRows), identity) != std::end(mediaRows);
}

// Blue and orange, far from the ground colour and from each other, so a paint's colour tells
// which of them it came from.
const PelmEmblemTone flatTone = PelmEmblemTone::flatLight(hexColor(0x2F55C8), hexColor(0xE8862A));

// The draw result is checked with a non-fatal EXPECT, so a row that refuses to draw still returns
// its (empty) recording and the caller's comparison shows what is missing.
std::vector<FlatOperation> record(PelmAppIdentity identity, const PelmEmblemTone& tone) {
    RecordingFlatCanvas canvas;
    EXPECT_TRUE(PelmEmblemArtworkMedia::draw(identity, canvas, tone)) << identity.rawValue();
    return canvas.operations();
}

TEST(PelmEmblemArtworkMedia, DrawsEveryMediaRowAndNothingForAnyOtherRow) {
    // For every identity in the whole table, not only media rows: draw must return true exactly
    // for media rows and must leave the canvas empty when it returns false.
    for (const PelmAppIdentity identity : PelmAppIdentity::allCases()) {
        RecordingFlatCanvas canvas;
        const bool drawn =
            PelmEmblemArtworkMedia::draw(identity, canvas, PelmEmblemTone::whiteGlass());
        EXPECT_EQ(drawn, isMediaRow(identity)) << identity.rawValue();
        EXPECT_EQ(canvas.operations().empty(), !drawn) << identity.rawValue();
    }
}

// The design-space area a shape covers, through the translations and rotations in force and
// grown by half the stroke width; none for operations that draw nothing.
std::optional<QRectF> coveredArea(const FlatOperation& operation, const QTransform& transform) {
    // Only shape operations reach the end of the switch; state changes such as save or translate
    // return none and are never checked against the area.
    QRectF area;
    switch (operation.kind) {
        case FlatOperationKind::fill:
        case FlatOperationKind::stroke:
            area = operation.path.boundingRect();
            break;
        case FlatOperationKind::fillEllipse:
        case FlatOperationKind::strokeEllipse:
            area = operation.rect;
            break;
        // Taking the full circle is coarser than the arc itself but never smaller, so an arc that
        // passes this check really stays inside.
        case FlatOperationKind::strokeArc: {
            // The whole circle: never smaller than the arc.
            const double radius = operation.arc.radius;
            area = QRectF(operation.arc.center - QPointF(radius, radius),
                          QSizeF(2 * radius, 2 * radius));
            break;
        }
        // Anything that is not one of the five shape kinds draws nothing of its own.
        default:
            return std::nullopt;
    }
    // Half the width goes on each side: a stroke of width 3.2 reaches 1.6 beyond its path's box.
    const double grow = operation.width / 2;
    // mapRect returns the bounding box of the mapped rectangle, so under a rotation the area grows
    // and the check stays conservative.
    return transform.mapRect(area.adjusted(-grow, -grow, grow, grow));
}

// Everything a media emblem draws keeps inside 19...81 on both axes, and is painted only with
// what the tone gives: under white glass holes and the white colours, in a flat tone the two
// colours and the ground colour (no holes), and for rows 47 and 48 their computed shades.
TEST(PelmEmblemArtworkMedia, EveryRowStaysInsideItsAreaAndPaintsOnlyWithTheTone) {
    // Both tones are checked, because a row may pick different paints, or add or drop holes, per
    // tone.
    for (const PelmEmblemTone& tone : {PelmEmblemTone::whiteGlass(), flatTone}) {
        for (const PelmAppIdentity identity : mediaRows) {
            // Only some rows have computed shades; for the others this is empty and the shade
            // shortcut below never applies.
            const std::optional<PelmMediaEmblemShades> shades =
                PelmMediaEmblemShades::forRow(identity, tone);
            // A stack of saved transforms mirrors the canvas's save and restore, so each shape is
            // judged under the transform in force when it was drawn.
            std::vector<QTransform> saved;
            QTransform transform;
            for (const FlatOperation& operation : record(identity, tone)) {
                const std::string where =
                    std::string(identity.rawValue()) + ": " + operation.describe();
                switch (operation.kind) {
                    case FlatOperationKind::save:
                        saved.push_back(transform);
                        break;
                    case FlatOperationKind::restore:
                        ASSERT_FALSE(saved.empty()) << where;
                        transform = saved.back();
                        saved.pop_back();
                        break;
                    case FlatOperationKind::translate:
                        // Multiplying the new translation on the left applies it before the
                        // existing transform, in the current local frame, as a painter does: after
                        // translate(50, 50) and a quarter-turn rotate, the point (10, 0) lands at
                        // (50, 60).
                        transform =
                            QTransform::fromTranslate(operation.offset.x(), operation.offset.y()) *
                            transform;
                        break;
                    case FlatOperationKind::rotate:
                        transform = QTransform().rotateRadians(operation.angle) * transform;
                        break;
                    default:
                        break;
                }
                if (const std::optional<QRectF> area = coveredArea(operation, transform)) {
                    // The box from 19 to 81 on both axes is QRectF(19, 19, 62, 62); an area that
                    // touches the edge exactly still counts as inside.
                    EXPECT_TRUE(QRectF(19, 19, 62, 62).contains(*area)) << where;
                    // A shape with no paint cannot be matched against the tone, so the check stops
                    // for this row.
                    ASSERT_TRUE(operation.paint.has_value()) << where;
                    const PelmFlatPaint& paint = *operation.paint;
                    // A row's own computed shades are allowed as they are, alpha included.
                    if (shades && (paint == shades->first || paint == shades->second)) {
                        continue;
                    }
                    // Colours are compared with alpha forced to 1, so a tone colour drawn at any
                    // opacity still counts as that colour.
                    if (const auto* colour = std::get_if<PelmRgba>(&paint)) {
                        const auto sameHue = [colour](const PelmRgba& other) {
                            return colour->withAlpha(1) == other.withAlpha(1);
                        };
                        EXPECT_TRUE(sameHue(tone.primaryColor) || sameHue(tone.accentColor) ||
                                    (!tone.isWhiteGlass && sameHue(PelmEmblemTone::flatGround)))
                            << where;
                    } else {
                        // A paint that is not a colour is taken as a hole, and holes may only
                        // appear under white glass.
                        EXPECT_TRUE(tone.isWhiteGlass) << "a hole in a flat tone: " << where;
                    }
                }
            }
            // Every save must have been matched by a restore by the end of the row.
            EXPECT_TRUE(saved.empty()) << identity.rawValue();
        }
    }
}

// Builds the same rounded rectangle the artwork uses, so the expected and recorded paths compare
// equal element for element.
QPainterPath rect(const QRectF& area, double radius) {
    return PelmFlatDraw::roundedRect(area, radius);
}

// The list must not be empty: the first point is read without a check. Closing adds the segment
// back to the start, matching a closed shape in the artwork.
QPainterPath path(std::initializer_list<QPointF> points, bool closed) {
    QPainterPath result;
    result.moveTo(*points.begin());
    for (auto point = points.begin() + 1; point != points.end(); ++point) {
        result.lineTo(*point);
    }
    if (closed) {
        result.closeSubpath();
    }
    return result;
}

// White glass takes mid for the rods and the stand; the light flat tone uses two fixed colours,
// listed in the cases.
TEST(PelmEmblemArtworkMedia, EbbrinIsTheTelevisionWithClippedRodsAndItsShades) {
    struct Case {
        PelmEmblemTone tone;
        PelmFlatPaint antenna;
        PelmFlatPaint stand;
    };
    const PelmEmblemTone whiteGlass = PelmEmblemTone::whiteGlass();
    // A white primary is light (luma above 0.72): the fixed colours.
    const PelmEmblemTone lightFlat = PelmEmblemTone::flatLight(whiteColor(1), hexColor(0xE8862A));
    // One expected recording per tone, built through the same canvas calls the artwork should
    // make, in the same order.
    const Case cases[] = {
        {whiteGlass, whiteGlass.mid(), whiteGlass.mid()},
        {lightFlat, hexColor(0x7090C4), hexColor(0x7E9CCE)},
    };
    for (const Case& c : cases) {
        RecordingFlatCanvas expected;
        expected.save();
        // The clip stops at y 31.5, the top edge of the body below, so the rods drawn down to y
        // 31.8 are cut where the body starts.
        expected.clipRect(QRectF(0, 0, 100, 31.5));
        expected.stroke(path({{41, 21.8}, {48.2, 31.8}}, false), c.antenna, 3.2);
        expected.stroke(path({{59, 21.8}, {51.8, 31.8}}, false), c.antenna, 3.2);
        expected.restore();
        expected.fill(rect(QRectF(19.5, 31.5, 61, 40.5), 7), c.tone.primary());
        // The screen is a full-strength cut-out inset in the body: it starts 5.3 units in from the
        // body's left and top edges.
        expected.fill(rect(QRectF(24.8, 36.8, 40.5, 29.9), 4.2), c.tone.cutout(1));
        expected.fill(path({{40.2, 44.2}, {53.2, 51.75}, {40.2, 59.3}}, true), c.tone.primary());
        expected.fill(rect(QRectF(69.2, 38.2, 6.2, 6.2), 3.1), c.tone.onPrimaryAccent());
        // Three slots 5.5 units apart, each a cut-out asked at 0.55, lighter than the screen's
        // full-strength hole.
        for (const double y : {50.0, 55.5, 61.0}) {
            expected.fill(rect(QRectF(69.2, y, 6.2, 2.5), 1.25), c.tone.cutout(0.55));
        }
        expected.fill(rect(QRectF(35.5, 76.2, 29, 3.8), 1.9), c.stand);
        // ElementsAreArray needs the same operations in the same order, so reordering the
        // artwork's draws fails this test even when the picture looks the same.
        EXPECT_THAT(record(PelmAppIdentity::ebbrin, c.tone),
                    ElementsAreArray(expected.operations()));
    }
}

TEST(PelmEmblemArtworkMedia, EbbrinShowsItsHolesRodsAndStandInTheirPaints) {
    // A 200-pixel render, sampled at design points rather than pixels so the numbers stay valid if
    // the design transform changes.
    const QImage image = PelmEmblemRenderer::makeImage(PelmAppIdentity::ebbrin, 200);
    struct Sample {
        QPointF design;
        int alpha;
    };
    // Each alpha is 255 times the remaining opacity, for example 255 × 0.98 × (1 − 0.86) ≈ 35 for
    // the knob and 255 × 0.46 ≈ 117 for mid; the test allows 3 either way.
    const Sample samples[] = {
        {{30, 42}, 0},        // the screen, erased
        {{46, 52}, 250},      // the play symbol, primary
        {{72.3, 41.3}, 35},   // the knob, erased at 0.86 from 0.98
        {{72.3, 51.25}, 93},  // a speaker slot, erased at 0.6325 from 0.98
        {{44.6, 26.8}, 117},  // an antenna rod, mid (0.46)
        {{50, 78.1}, 117},    // the stand, mid
        {{50, 74}, 0},        // between body and stand
    };
    for (const Sample& sample : samples) {
        EXPECT_NEAR(alphaAtDesignPoint(image, sample.design), sample.alpha, 3)
            << sample.design.x() << ", " << sample.design.y();
    }
}

TEST(PelmEmblemArtworkMedia, TarvishBarsSitOnTheMiddleLineWithTheirHeights) {
    const double xs[] = {24, 32.5, 41, 49.5, 58, 66.5, 75};
    const double heights[] = {18, 32, 46, 38, 50, 28, 16};
    for (const PelmEmblemTone& tone : {PelmEmblemTone::whiteGlass(), flatTone}) {
        RecordingFlatCanvas expected;
        for (int bar = 0; bar < 7; ++bar) {
            // Bars 1, 2 and 4 take the primary paint and the rest take mid.
            const bool strong = bar == 1 || bar == 2 || bar == 4;
            expected.fill(
                rect(QRectF(xs[bar] - 2.6, 50 - heights[bar] / 2, 5.2, heights[bar]), 2.6),
                strong ? tone.primary() : tone.mid());
        }
        const std::vector<FlatOperation> recorded = record(PelmAppIdentity::tarvish, tone);
        // Seven bars plus one last operation, checked on its own below because its paint depends
        // on the tone.
        ASSERT_EQ(recorded.size(), 8U);
        EXPECT_THAT(std::vector(recorded.begin(), recorded.begin() + 7),
                    ElementsAreArray(expected.operations()));
        // The last operation takes primary under white glass and accent in a flat tone.
        EXPECT_EQ(recorded.back().paint, tone.isWhiteGlass ? tone.primary() : tone.accent());
    }
}

// The draw result is dropped here; the draw test already checks which rows are drawn.
QImage renderRow(PelmAppIdentity identity, int pixels, const PelmEmblemTone& tone) {
    return PelmEmblemRenderer::render(
        [identity](FlatCanvas& canvas, const PelmEmblemTone& given) {
            PelmEmblemArtworkMedia::draw(identity, canvas, given);
        },
        pixels, tone);
}

// A flat tone given the glass colours must render these two rows pixel for pixel like white glass,
// so neither row may depend on holes or on the tone's kind.
TEST(PelmEmblemArtworkMedia, FadersAndNotesLookTheSameUnderWhiteGlassAndFlat) {
    const PelmEmblemTone glass = PelmEmblemTone::whiteGlass();
    const PelmEmblemTone flatWithGlassColours =
        PelmEmblemTone::flatLight(glass.primaryColor, glass.accentColor);
    for (const PelmAppIdentity identity : {PelmAppIdentity::delbrac, PelmAppIdentity::marlivo}) {
        EXPECT_EQ(renderRow(identity, 64, glass), renderRow(identity, 64, flatWithGlassColours))
            << identity.rawValue();
    }
}

// Renders every row at 64 pixels, white glass over a dark band and the flat tone over the
// ground, into build/…/media-emblems.png beside the test program, for a person to look at.
TEST(PelmEmblemArtworkMedia, ContactSheetShowsEveryRowOpaqueInsideWithClearCorners) {
    // The top band is dark and the bottom band light, so a white glass emblem and a flat emblem
    // each show against a contrasting ground.
    constexpr int side = 64;
    const int columns = static_cast<int>(std::size(mediaRows));
    QImage sheet(columns * side, 2 * side, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&sheet);
    painter.fillRect(QRect(0, 0, columns * side, side), QColor(0x24, 0x35, 0x5E));
    painter.fillRect(QRect(0, side, columns * side, side), QColor(0xEE, 0xF1, 0xF7));
    for (int column = 0; column < columns; ++column) {
        const PelmAppIdentity identity = mediaRows[column];
        for (int band = 0; band < 2; ++band) {
            const QImage image =
                renderRow(identity, side, band == 0 ? PelmEmblemTone::whiteGlass() : flatTone);
            ASSERT_EQ(image.size(), QSize(side, side));
            bool opaqueInside = false;
            // Searches the middle half of the image (16 to 47 at 64 pixels) for at least one pixel
            // of alpha 245 or more, stopping at the first.
            for (int y = side / 4; y < side * 3 / 4 && !opaqueInside; ++y) {
                for (int x = side / 4; x < side * 3 / 4 && !opaqueInside; ++x) {
                    opaqueInside = qAlpha(image.pixel(x, y)) >= 245;
                }
            }
            EXPECT_TRUE(opaqueInside) << identity.rawValue() << " band " << band;
            // All four corner pixels must be fully clear, since the emblem keeps inside its
            // square.
            for (const QPoint corner : {QPoint(0, 0), QPoint(side - 1, 0), QPoint(0, side - 1),
                                        QPoint(side - 1, side - 1)}) {
                EXPECT_EQ(qAlpha(image.pixel(corner)), 0)
                    << identity.rawValue() << " band " << band;
            }
            painter.drawImage(column * side, band * side, image);
        }
    }
    painter.end();
    const std::filesystem::path beside =
        std::filesystem::canonical("/proc/self/exe").parent_path() / "media-emblems.png";
    EXPECT_TRUE(sheet.save(QString::fromStdString(beside.string()), "PNG"));
}

}  // namespace
}  // namespace pelm
