// Typing in the catalog's search field, one keystroke at a time, over the 198 tweaks of "All
// Tweaks" (words typed letter by letter and erased again), in a temporary home over the
// `defaults` stand-in:
//   - the filter: the view model's new list of tweaks and the list model's row changes, with no
//     window (goal: under 2 ms a keystroke);
//   - for scale, the whole keystroke in the Studio window on Qt's offscreen platform: the filter,
//     the catalog's cards made and dropped, and one frame drawn, against the 16.7 ms of a frame
//     at 60 Hz.

#include "bench/InProcessStudio.h"
#include "bench/RatioReporter.h"
#include "dovrel/app/frame/DovrelAppDelegate.h"
#include "dovrel/app/frame/TweakStudioWindowController.h"
#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/StudioDependencies.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/engine/TweakEngine.h"

#include <QApplication>
#include <QEventLoop>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using dovrel::TweakStudioViewModel;

// What the field holds after each keystroke: every word typed letter by letter, then erased.
std::vector<QString> fieldTexts() {
    std::vector<QString> texts;
    for (const QString& word :
         {QStringLiteral("dock"), QStringLiteral("finder"), QStringLiteral("screenshot"),
          QStringLiteral("hidden files"), QStringLiteral("com.apple.safari")}) {
        for (qsizetype length = 1; length <= word.size(); ++length) {
            texts.push_back(word.left(length));
        }
        for (qsizetype length = word.size() - 1; length >= 0; --length) {
            texts.push_back(word.left(length));
        }
    }
    return texts;
}

// Unlike waitFor (InProcessStudio.h), with no deadline and nothing to wake it: every wait here
// ends with the Studio's own reload.
void waitWithoutLimit(const std::function<bool()>& done) {
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void typeInto(benchmark::State& state, TweakStudioViewModel& model,
              const std::function<void()>& afterKeystroke) {
    const std::vector<QString> texts = fieldTexts();
    std::size_t next = 0;
    for (auto _ : state) {
        model.catalog().setSearchQueryText(texts[next]);
        afterKeystroke();
        next = (next + 1) % texts.size();
    }
    model.catalog().setSearchQueryText(QString());
}

void BM_SearchFilterKeystroke(benchmark::State& state) {
    studioBenchmarkHome();
    TweakStudioViewModel model(studioDependenciesOver(instantExecutor()));
    model.reloadAllLiveStates(false);
    waitWithoutLimit([&] { return !model.isLoading(); });
    typeInto(state, model, [] {});
}
BENCHMARK(BM_SearchFilterKeystroke)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_SearchKeystrokeInStudioWindow(benchmark::State& state) {
    studioBenchmarkHome();
    auto dependencies = dovrel::DovrelAppDelegate::systemDependencies();
    dependencies.makeHotkeyBackend = {};
    dependencies.mainMenu = {};
    dovrel::DovrelAppDelegate delegate(std::move(dependencies));
    delegate.applicationDidFinishLaunching();
    auto& model = delegate.viewModel();
    waitWithoutLimit(
        [&] { return !model.isLoading() && !model.catalog().catalogState().liveValues.empty(); });
    QQuickWidget* content = delegate.studioWindowController()->content();
    content->grabFramebuffer();
    // Grabbing draws the frame the keystroke leads to, with the list laid out anew.
    typeInto(state, model, [content] { benchmark::DoNotOptimize(content->grabFramebuffer()); });
    delegate.applicationWillTerminate();
}
BENCHMARK(BM_SearchKeystrokeInStudioWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Both in milliseconds, the unit the benchmarks report in.
    const double filter = reporter.time("BM_SearchFilterKeystroke");
    if (filter > 0) {
        std::printf("search filter per keystroke: %.3f ms (goal: under 2 ms) %s\n", filter,
                    filter < 2.0 ? "ok" : "MISSED");
    }
    const double whole = reporter.time("BM_SearchKeystrokeInStudioWindow");
    if (whole > 0) {
        std::printf("whole keystroke in the Studio window / one 60 Hz frame: %.2fx\n",
                    whole / (1000.0 / 60.0));
    }
    benchmark::Shutdown();
    return 0;
}
