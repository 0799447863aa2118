/*
 * Tests the emblem renderer. It checks how the renderer maps design units to device pixels and
 * rasterises into premultiplied ARGB images. It also checks which sizes makeImage and pngData
 * accept, and the zolbrin drawing both as recorded operations and as sampled pixels. Further tests
 * cover what happens for a row that no block draws, and the process-wide image cache keyed by
 * pixel count and template flag, including under concurrent requests. Pixel checks read alpha
 * through alphaAtDesignPoint.
 */
#include "pelmkit/ui/gfx/PelmEmblemRenderer.h"

#include "pelmkit/ui/design/PelmEmblemPixels.h"
#include "pelmkit/ui/gfx/PelmFlatDraw.h"
#include "pelmkit/ui/gfx/RecordingFlatCanvas.h"
#include "tests/pelmkit/ui/gfx/DesignPointAlpha.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace pelm {
namespace {

using test_support::alphaAtDesignPoint;
using ::testing::ElementsAreArray;

// The tolerance is in alpha levels out of 255, to absorb antialiasing.
constexpr int tolerance = 3;

TEST(PelmEmblemRenderer, DesignSpaceMapsCentredWith60UnitsAcross88PercentAndYDown) {
    struct Case {
        int pixels;
        QPointF design;
        QPointF device;
    };
    // Of the image width, 88% spans 60 design units, and (50, 50) maps to the image centre. At 200
    // pixels, (35, 37) is 15 units left of and 13 units above the centre, giving about (56.0,
    // 61.9). Y grows downward in both spaces.
    const double k = 200 * 0.88 / 60;  // 2.9333
    const Case cases[] = {
        {200, {50, 50}, {100, 100}},
        {200, {35, 37}, {100 - 15 * k, 100 - 13 * k}},
        {200, {80, 90}, {100 + 30 * k, 100 + 40 * k}},
        {64, {20, 80}, {32 - 30 * (64 * 0.88 / 60), 32 + 30 * (64 * 0.88 / 60)}},
    };
    for (const Case& c : cases) {
        const QPointF mapped = PelmEmblemRenderer::designTransform(c.pixels).map(c.design);
        EXPECT_NEAR(mapped.x(), c.device.x(), 1e-9) << c.pixels << " px";
        EXPECT_NEAR(mapped.y(), c.device.y(), 1e-9) << c.pixels << " px";
    }
}

TEST(PelmEmblemRenderer, ADotDrawnHighInTheDesignSpaceIsHighInTheImage) {
    const QImage image = PelmEmblemRenderer::render(
        [](FlatCanvas& canvas, const PelmEmblemTone& tone) {
            canvas.fillEllipse(QRectF(20, 20, 10, 10), tone.primary());
        },
        200);
    ASSERT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    // Design (25, 25) is device (26.7, 26.7); flipped, the dot would sit at device y 173.
    EXPECT_NEAR(qAlpha(image.pixel(26, 26)), 250, tolerance);
    EXPECT_EQ(qAlpha(image.pixel(26, 173)), 0);
    // The image centre is far from the dot and must stay untouched.
    EXPECT_EQ(qAlpha(image.pixel(100, 100)), 0);
}

TEST(PelmEmblemRenderer, SizesThatCannotBeDrawnGiveNoImageAndNoPng) {
    struct Case {
        int pixels;
        bool drawn;
    };
    // Sizes of zero or below, and anything above maximumPixels, give a null image; 1 pixel is the
    // smallest size drawn.
    const Case cases[] = {
        {-5, false},
        {0, false},
        {1, true},
        {64, true},
        {PelmEmblemPixels::maximumPixels + 1, false},
        {100'000, false},
    };
    for (const Case& c : cases) {
        const QImage image = PelmEmblemRenderer::makeImage(PelmAppIdentity::zolbrin, c.pixels);
        EXPECT_EQ(!image.isNull(), c.drawn) << c.pixels << " px";
        if (c.drawn) {
            EXPECT_EQ(image.size(), QSize(c.pixels, c.pixels));
        }
        // pngData must accept and refuse exactly the sizes makeImage does.
        EXPECT_EQ(PelmEmblemRenderer::pngData(PelmAppIdentity::zolbrin, c.pixels).has_value(),
                  c.drawn)
            << c.pixels << " px";
    }
}

TEST(PelmEmblemRenderer, PngDataDecodesToASquareImageWithAlpha) {
    const std::optional<QByteArray> png = PelmEmblemRenderer::pngData(PelmAppIdentity::zolbrin, 64);
    ASSERT_TRUE(png.has_value());
    const QImage decoded = QImage::fromData(*png, "PNG");
    EXPECT_EQ(decoded.size(), QSize(64, 64));
    EXPECT_TRUE(decoded.hasAlphaChannel());
    // PNG keeps alpha exactly (the colour channels are stored unpremultiplied, so compare alpha).
    EXPECT_EQ(decoded.convertToFormat(QImage::Format_Alpha8),
              PelmEmblemRenderer::makeImage(PelmAppIdentity::zolbrin, 64)
                  .convertToFormat(QImage::Format_Alpha8));
}

TEST(PelmEmblemRenderer, ZolbrinIsTheMonitorWithAPlayTriangleAndADot) {
    const PelmEmblemTone tone = PelmEmblemTone::whiteGlass();
    RecordingFlatCanvas expected;
    // Zolbrin starts with the shared display frame, then adds the play triangle and a 6.4-wide
    // accent dot centred on (31, 33.5).
    PelmFlatDraw::displayFrame(expected, tone);
    QPainterPath play;
    play.moveTo(44, 36.5);
    play.lineTo(60, 44.5);
    play.lineTo(44, 52.5);
    play.closeSubpath();
    expected.fill(play, tone.primary());
    expected.fillEllipse(QRectF(27.8, 30.3, 6.4, 6.4), tone.accent());

    RecordingFlatCanvas canvas;
    EXPECT_TRUE(PelmEmblemRenderer::drawFlatEmblem(PelmAppIdentity::zolbrin, canvas, tone));
    EXPECT_THAT(canvas.operations(), ElementsAreArray(expected.operations()));
}

TEST(PelmEmblemRenderer, ZolbrinShowsEachShapeInItsPaint) {
    const QImage image = PelmEmblemRenderer::makeImage(PelmAppIdentity::zolbrin, 200);
    struct Sample {
        QPointF design;
        int alpha;
    };
    const Sample samples[] = {
        {{49.3, 44.5}, 250},  // the play triangle, primary
        {{35, 55}, 41},       // the screen, soft (0.16)
        {{31, 33.5}, 195},    // the dot, accent (0.72) over the screen
        {{50, 72.3}, 209},    // the stand, 0.82
        {{50, 67}, 0},        // between screen and stand
        {{18, 80}, 0},
    };
    // Each expected alpha is the composite of every shape over that design point, within the
    // tolerance.
    for (const Sample& sample : samples) {
        EXPECT_NEAR(alphaAtDesignPoint(image, sample.design), sample.alpha, tolerance)
            << sample.design.x() << ", " << sample.design.y();
    }
}

TEST(PelmEmblemRenderer, ARowWithoutADrawingYetLeavesTheCanvasUntouched) {
    // One past the table: no block draws it, however many rows the blocks have filled.
    const PelmAppIdentity undrawn(static_cast<PelmAppIdentity::Value>(PelmAppIdentity::caseCount));
    RecordingFlatCanvas canvas;
    // A row with no drawing reports false and records nothing. makeImage still returns a non-null,
    // fully transparent image of the requested size.
    EXPECT_FALSE(PelmEmblemRenderer::drawFlatEmblem(undrawn, canvas, PelmEmblemTone::whiteGlass()));
    EXPECT_TRUE(canvas.operations().empty());
    const QImage image = PelmEmblemRenderer::makeImage(undrawn, 32);
    ASSERT_FALSE(image.isNull());
    QImage transparent(32, 32, QImage::Format_ARGB32_Premultiplied);
    transparent.fill(Qt::transparent);
    EXPECT_EQ(image, transparent);
}

// Each test asks for its own pixel counts, so the process-wide cache holds nothing another
// test made.
TEST(PelmEmblemRenderer, ImageIsCachedByPixelsAndTemplateFlagWithTheFirstRequestsPointSize) {
    // The arguments are point size and scale: 12 points at scale 2 gives 24 pixels with a device
    // independent width of 12, so the image carries a pixel ratio of 2.
    const QImage first = PelmEmblemRenderer::image(PelmAppIdentity::zolbrin, 12, 2, false);
    ASSERT_EQ(first.size(), QSize(24, 24));
    EXPECT_DOUBLE_EQ(first.deviceIndependentSize().width(), 12);

    const QImage again = PelmEmblemRenderer::image(PelmAppIdentity::zolbrin, 12, 2, false);
    // Equal cache keys mean the same shared image data comes back, not a redraw.
    EXPECT_EQ(again.cacheKey(), first.cacheKey());
    // 24 points at scale 1 are also 24 pixels: the image made for 12 points comes back.
    const QImage samePixels = PelmEmblemRenderer::image(PelmAppIdentity::zolbrin, 24, 1, false);
    EXPECT_EQ(samePixels.cacheKey(), first.cacheKey());
    EXPECT_DOUBLE_EQ(samePixels.deviceIndependentSize().width(), 12);

    const QImage asTemplate = PelmEmblemRenderer::image(PelmAppIdentity::zolbrin, 12, 2, true);
    // The template flag gets its own cache entry, yet its pixels equal the plain image's.
    EXPECT_NE(asTemplate.cacheKey(), first.cacheKey());
    EXPECT_EQ(asTemplate, first);
    const QImage otherRow = PelmEmblemRenderer::image(PelmAppIdentity::dovrel, 12, 2, false);
    // The cache key includes the row, so another row at the same size gets its own image.
    EXPECT_NE(otherRow.cacheKey(), first.cacheKey());
}

TEST(PelmEmblemRenderer, ImageSizesFollowThePixelRulesAndTheCap) {
    struct Case {
        double pointSize;
        double scale;
        int pixels;  // 0 for no image
    };
    const Case cases[] = {
        {10, 1, 16},     // the 16-pixel minimum
        {10.25, 2, 21},  // halves away from zero
        {5, 0.5, 16},    // 10 points at scale 1
        {30, 7, 90},     // scale held to 3
        {1400, 3, 0},    // 4200 pixels: above the cap
    };
    // A null image reports width 0, which is what the above-the-cap case checks.
    for (const Case& c : cases) {
        const QImage image =
            PelmEmblemRenderer::image(PelmAppIdentity::sulvane, c.pointSize, c.scale, false);
        EXPECT_EQ(image.width(), c.pixels) << c.pointSize << " pt at " << c.scale;
    }
}

TEST(PelmEmblemRenderer, ThreadsAskingForOneNewEmblemAllReceiveTheSameImage) {
    // All threads ask for an entry no other test requests, so none finds it cached before the
    // race. keys is sized up front and each thread writes only its own element.
    constexpr int threadCount = 8;
    std::vector<qint64> keys(threadCount);
    std::vector<std::thread> threads;
    for (int i = 0; i < threadCount; ++i) {
        threads.emplace_back([&keys, i] {
            keys[i] = PelmEmblemRenderer::image(PelmAppIdentity::ardesk, 40, 2, false).cacheKey();
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // A single distinct key shows every thread received the same image.
    EXPECT_EQ(std::set<qint64>(keys.begin(), keys.end()).size(), 1U);
    // A later request returns that same cached image.
    EXPECT_EQ(PelmEmblemRenderer::image(PelmAppIdentity::ardesk, 40, 2, false).cacheKey(), keys[0]);
}

}  // namespace
}  // namespace pelm
