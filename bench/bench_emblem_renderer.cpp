// The emblem renderer against the floor of its own drawing path:
//   all 82 emblems at 64 px, rendered afresh  vs  82 plain filled rectangles of the same size
//   drawn the same way (a fresh transparent image, an antialiased painter);
//   a warm cache hit (PelmEmblemRenderer::image)  vs  one deep copy of a 64 px image (at most 1x).

#include "bench/RatioReporter.h"
#include "pelmkit/ui/design/PelmAppIdentity.h"
#include "pelmkit/ui/gfx/PelmEmblemRenderer.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int emblemPixels = 64;

void BM_RenderAllEmblems(benchmark::State& state) {
    for (auto _ : state) {
        for (const pelm::PelmAppIdentity identity : pelm::PelmAppIdentity::allCases()) {
            QImage image = pelm::PelmEmblemRenderer::makeImage(identity, emblemPixels);
            benchmark::DoNotOptimize(image);
        }
    }
}
BENCHMARK(BM_RenderAllEmblems)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_FillPlainRectangles(benchmark::State& state) {
    for (auto _ : state) {
        for (std::size_t index = 0; index < pelm::PelmAppIdentity::caseCount; ++index) {
            QImage image(emblemPixels, emblemPixels, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillRect(QRectF(8, 8, 48, 48), QColor(255, 255, 255, 250));
            painter.end();
            benchmark::DoNotOptimize(image);
        }
    }
}
BENCHMARK(BM_FillPlainRectangles)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_WarmCacheHit(benchmark::State& state) {
    // 32 points at scale 2: the 64 px a view asks for.
    benchmark::DoNotOptimize(
        pelm::PelmEmblemRenderer::image(pelm::PelmAppIdentity::dovrel, 32, 2, false));
    for (auto _ : state) {
        QImage image = pelm::PelmEmblemRenderer::image(pelm::PelmAppIdentity::dovrel, 32, 2, false);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_WarmCacheHit)->Unit(benchmark::kNanosecond)->MinTime(1.0);

void BM_OneImageCopy(benchmark::State& state) {
    const QImage source =
        pelm::PelmEmblemRenderer::makeImage(pelm::PelmAppIdentity::dovrel, emblemPixels);
    for (auto _ : state) {
        QImage copy = source.copy();
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_OneImageCopy)->Unit(benchmark::kNanosecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double emblems = reporter.time("BM_RenderAllEmblems");
    const double rectangles = reporter.time("BM_FillPlainRectangles");
    if (emblems > 0 && rectangles > 0) {
        std::printf("82 emblems at %d px vs 82 plain rectangles drawn the same way: %.1fx\n",
                    emblemPixels, emblems / rectangles);
    }
    const double hit = reporter.time("BM_WarmCacheHit");
    const double copy = reporter.time("BM_OneImageCopy");
    if (hit > 0 && copy > 0) {
        std::printf("warm cache hit vs one image copy: %.2fx (goal: at most 1x)\n", hit / copy);
    }
    benchmark::Shutdown();
    return 0;
}
