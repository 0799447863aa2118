#include "pelmkit/ui/gfx/QPainterFlatCanvas.h"

#include "pelmkit/ui/gfx/PelmEmblemRenderer.h"
#include "tests/pelmkit/ui/gfx/DesignPointAlpha.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numbers>

namespace pelm {
namespace {

using test_support::alphaAtDesignPoint;

constexpr int pixels = 200;
constexpr double pi = std::numbers::pi;
// White at 0.98, the white-glass primary, as an 8-bit alpha; samples sit in shapes' interiors,
// away from antialiased edges, but allow for rounding.
constexpr int primaryAlpha = 250;
constexpr int tolerance = 3;

QImage draw(const PelmEmblemRenderer::Drawing& drawing) {
    return PelmEmblemRenderer::render(drawing, pixels);
}

QPainterPath rectPath(QRectF rect) {
    QPainterPath path;
    path.addRect(rect);
    return path;
}

// A point on the circle of centre (50, 50) and radius 30, at a design angle.
QPointF onCircle(double angle) {
    return {50 + 30 * std::cos(angle), 50 + 30 * std::sin(angle)};
}

TEST(QPainterFlatCanvas, ArcsRunThroughIncreasingAnglesClockwiseOnTheImage) {
    struct Case {
        const char* name;
        double start;
        double end;
        std::vector<double> painted;
        std::vector<double> clear;
    };
    const Case cases[] = {
        // +y is down: the quarter from 0 to pi/2 is the lower right one.
        {"lower right quarter", 0, pi / 2, {pi / 4}, {-pi / 4, pi}},
        {"upper right quarter", -pi / 2, 0, {-pi / 4}, {pi / 4, pi}},
        {"end below start wraps through 0", 3 * pi / 2, pi / 2, {0}, {pi}},
        {"a span beyond a full turn is the whole circle", 0, 2 * pi + 1, {pi, -pi / 4}, {}},
    };
    for (const Case& c : cases) {
        const QImage image = draw([&c](FlatCanvas& canvas, const PelmEmblemTone& tone) {
            canvas.strokeArc(QPointF(50, 50), 30, c.start, c.end, tone.primary(), 6);
        });
        for (double angle : c.painted) {
            EXPECT_NEAR(alphaAtDesignPoint(image, onCircle(angle)), primaryAlpha, tolerance)
                << c.name << ", angle " << angle;
        }
        for (double angle : c.clear) {
            EXPECT_EQ(alphaAtDesignPoint(image, onCircle(angle)), 0)
                << c.name << ", angle " << angle;
        }
    }
}

TEST(QPainterFlatCanvas, CutoutsEraseInProportionAndTheNextShapePaintsNormally) {
    struct Case {
        double cutout;
        int remainingAlpha;  // 0.98 x (1 - cutout)
    };
    const Case cases[] = {{1.0, 0}, {0.86, 35}, {0.55, 112}};
    for (const Case& c : cases) {
        const QImage image = draw([&c](FlatCanvas& canvas, const PelmEmblemTone& tone) {
            canvas.fill(rectPath(QRectF(30, 30, 40, 40)), tone.primary());
            canvas.fillEllipse(QRectF(40, 40, 20, 20), PelmCutout{c.cutout});
            canvas.fill(rectPath(QRectF(20, 75, 6, 6)), tone.primary());
        });
        EXPECT_NEAR(alphaAtDesignPoint(image, QPointF(50, 50)), c.remainingAlpha, tolerance)
            << "cut-out " << c.cutout;
        EXPECT_NEAR(alphaAtDesignPoint(image, QPointF(35, 35)), primaryAlpha, tolerance);
        EXPECT_NEAR(alphaAtDesignPoint(image, QPointF(23, 78)), primaryAlpha, tolerance)
            << "the cut-out's blend mode leaked into the next shape";
    }
}

TEST(QPainterFlatCanvas, FillsWithTheNonZeroWindingRule) {
    QPainterPath
        overlapping;  // two rectangles wound the same way; even-odd would empty the overlap
    overlapping.addRect(QRectF(30, 30, 30, 30));
    overlapping.addRect(QRectF(40, 40, 30, 30));
    const QImage image = draw([&overlapping](FlatCanvas& canvas, const PelmEmblemTone& tone) {
        canvas.fill(overlapping, tone.primary());
    });
    EXPECT_NEAR(alphaAtDesignPoint(image, QPointF(50, 50)), primaryAlpha, tolerance);
}

TEST(QPainterFlatCanvas, ClipTranslateAndRotateHoldUntilRestore) {
    const QImage image = draw([](FlatCanvas& canvas, const PelmEmblemTone& tone) {
        canvas.save();
        canvas.clipRect(QRectF(20, 20, 20, 20));
        canvas.fill(rectPath(QRectF(20, 20, 30, 30)), tone.primary());
        canvas.restore();
        canvas.fill(rectPath(QRectF(55, 20, 10, 10)), tone.primary());

        // A quarter turn by +pi/2 carries +x onto +y: the bar right of (50, 50) lands below it.
        canvas.save();
        canvas.translate(50, 50);
        canvas.rotate(pi / 2);
        canvas.fill(rectPath(QRectF(10, -2, 10, 4)), tone.primary());
        canvas.restore();
    });
    struct Sample {
        QPointF point;
        bool painted;
    };
    const Sample samples[] = {
        {{30, 30}, true}, {{45, 45}, false},  // clipped away
        {{60, 25}, true},                     // drawn after the clip's restore
        {{50, 65}, true}, {{65, 50}, false}, {{50, 35}, false},
    };
    for (const Sample& sample : samples) {
        EXPECT_NEAR(alphaAtDesignPoint(image, sample.point), sample.painted ? primaryAlpha : 0,
                    tolerance)
            << sample.point.x() << ", " << sample.point.y();
    }
}

}  // namespace
}  // namespace pelm
