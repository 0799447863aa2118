// A page switch in the Studio window, as the sidebar makes it, against the page's own creation,
// in a temporary home over the `defaults` stand-in, on Qt's offscreen platform:
//   - the switch: from "All Tweaks" to the page, until the page is made and a frame with it is
//     drawn;
//   - the highlight: from the same click until the first frame drawn after it, the one that
//     shows the sidebar's new highlight;
//   - the page's own creation: the page made in the same window by the page loader alone (no
//     selection changes), and a frame with it drawn.
// Reported per page: switch / creation and highlight / creation (goal: the highlight comes
// within a frame, not after the page), and the switch's work beyond the page's (the GUI
// thread's processor time) against one 60 Hz frame (goal: under 1).

#include "bench/InProcessStudio.h"
#include "bench/RatioReporter.h"
#include "dovrel/app/frame/DovrelAppDelegate.h"
#include "dovrel/app/frame/TweakStudioWindowController.h"
#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/PerAppViewModel.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "tests/dovrel/app/QuickItemSearch.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using dovrel::TweakStudioViewModel;
using Clock = std::chrono::steady_clock;

const char* const kPages[] = {"profiles", "snapshots",  "audit",         "perApp",
                              "wifiQR",   "systemApps", "versionAndLogs"};

// How long a wait for the window may take, and how often it looks at a condition that nothing
// else announces (a page made, a frame drawn).
constexpr std::chrono::seconds kPatience(30);
constexpr std::chrono::milliseconds kLookEvery(1);

// The GUI thread's processor time.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The Studio as a user has it: the delegate over the view model in the benchmark's home.
class Studio {
  public:
    Studio() {
        studioBenchmarkHome();
        auto dependencies = dovrel::DovrelAppDelegate::systemDependencies();
        dependencies.makeHotkeyBackend = {};
        dependencies.mainMenu = {};
        delegate_ = std::make_unique<dovrel::DovrelAppDelegate>(std::move(dependencies));
        delegate_->applicationDidFinishLaunching();
        ready_ = waitFor(
            [this] {
                return !model().isLoading() && !model().catalog().catalogState().liveValues.empty();
            },
            kPatience, kLookEvery);
        content()->resize(1220, 900);
        content()->grabFramebuffer();
    }
    ~Studio() { delegate_->applicationWillTerminate(); }

    bool ready() const { return ready_; }
    TweakStudioViewModel& model() const { return delegate_->viewModel(); }
    QQuickWidget* content() const { return delegate_->studioWindowController()->content(); }
    QQuickItem* item(const char* name) const {
        return test_support::findItem(content()->rootObject(), QString::fromLatin1(name));
    }
    QQuickItem* loader() const { return item("studio.page"); }
    bool pageMade() const {
        QQuickItem* page = loader();
        return page != nullptr && page->property("status").toInt() == 1 &&
               page->property("item").value<QQuickItem*>() != nullptr;
    }
    void select(const char* destination) {
        model().catalog().setProperty("selectedDestination", QString::fromLatin1(destination));
    }
    // Back on "All Tweaks", every page gone and the catalog drawn, with the pages' own work
    // (scans, reads) finished.
    bool reset() {
        select("all");
        const bool settled = waitFor(
            [this] {
                return !pageMade() && !model().isBusy() && !model().isLoading() &&
                       !model().perApp().isLoadingInstalledApps();
            },
            kPatience, kLookEvery);
        // Results a page asked for (the suite's companions, say) land before the next switch.
        const QDeadlineTimer quiet(std::chrono::milliseconds(80));
        while (!quiet.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        // The garbage the last page left is collected here, not in the next switch's frame.
        if (QQmlEngine* engine = qmlEngine(content()->rootObject())) {
            engine->collectGarbage();
        }
        content()->grabFramebuffer();
        QCoreApplication::processEvents();
        return settled;
    }

  private:
    std::unique_ptr<dovrel::DovrelAppDelegate> delegate_;
    bool ready_ = false;
};

// Made by the first benchmark, ended before the application object is.
std::unique_ptr<Studio>& studioInstance() {
    static std::unique_ptr<Studio> instance;
    return instance;
}
Studio& studio() {
    if (!studioInstance()) {
        studioInstance() = std::make_unique<Studio>();
    }
    return *studioInstance();
}

struct Timing {
    double wall = 0;
    double work = 0;
};
std::map<std::string, Timing>& switchWork() {
    static std::map<std::string, Timing> totals;
    return totals;
}
std::map<std::string, Timing>& creationWork() {
    static std::map<std::string, Timing> totals;
    return totals;
}

void BM_PageSwitch(benchmark::State& state, const char* page) {
    Studio& window = studio();
    if (!window.ready()) {
        state.SkipWithError("the first reload did not end");
        return;
    }
    QQuickWindow* scene = window.content()->quickWindow();
    double highlightTotal = 0;
    double selectionWork = 0;
    double highlightFrameWork = 0;
    Timing total;
    for (auto _ : state) {
        if (!window.reset()) {
            state.SkipWithError("the catalog did not come back");
            return;
        }
        Clock::time_point firstFrame{};
        const auto connection = QObject::connect(scene, &QQuickWindow::afterRendering, [&] {
            if (firstFrame == Clock::time_point{}) {
                firstFrame = Clock::now();
            }
        });
        const double workStart = threadSeconds();
        const auto start = Clock::now();
        // The click: the selection changes and the window draws its next frame.
        window.select(page);
        const double selected = threadSeconds();
        window.content()->grabFramebuffer();
        const double firstFrameDrawn = threadSeconds();
        if (!waitFor([&] { return window.pageMade(); }, kPatience, kLookEvery)) {
            state.SkipWithError("the page was not made");
            return;
        }
        window.content()->grabFramebuffer();
        const auto end = Clock::now();
        const double work = threadSeconds() - workStart;
        QObject::disconnect(connection);
        const double wall = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(wall);
        highlightTotal += std::chrono::duration<double>(firstFrame - start).count();
        selectionWork += selected - workStart;
        highlightFrameWork += firstFrameDrawn - selected;
        total.wall += wall;
        total.work += work;
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["highlight_ms"] = highlightTotal / runs * 1000;
    state.counters["select_ms"] = selectionWork / runs * 1000;
    state.counters["frame1_ms"] = highlightFrameWork / runs * 1000;
    state.counters["work_ms"] = total.work / runs * 1000;
    switchWork()[page] = {total.wall / runs, total.work / runs};
    switchWork()[std::string(page) + "/highlight"] = {highlightTotal / runs,
                                                      (selectionWork + highlightFrameWork) / runs};
}

void BM_PageCreation(benchmark::State& state, const char* page) {
    Studio& window = studio();
    if (!window.ready()) {
        state.SkipWithError("the first reload did not end");
        return;
    }
    Timing total;
    for (auto _ : state) {
        // On the page, its loader emptied: what is left is the loader's own making of the page.
        if (!window.reset()) {
            state.SkipWithError("the catalog did not come back");
            return;
        }
        window.select(page);
        if (!waitFor([&] { return window.pageMade(); }, kPatience, kLookEvery)) {
            state.SkipWithError("the page was not made");
            return;
        }
        QMetaObject::invokeMethod(window.loader(), "load", Q_ARG(QVariant, QString()));
        window.content()->grabFramebuffer();
        QCoreApplication::processEvents();

        const double workStart = threadSeconds();
        const auto start = Clock::now();
        QMetaObject::invokeMethod(window.loader(), "load",
                                  Q_ARG(QVariant, QString::fromLatin1(page)));
        window.content()->grabFramebuffer();
        const auto end = Clock::now();
        const double work = threadSeconds() - workStart;
        if (!window.pageMade()) {
            state.SkipWithError("the loader did not make the page");
            return;
        }
        const double wall = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(wall);
        total.wall += wall;
        total.work += work;
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["work_ms"] = total.work / runs * 1000;
    creationWork()[page] = {total.wall / runs, total.work / runs};
}

void registerBenchmarks() {
    for (const char* page : kPages) {
        benchmark::RegisterBenchmark((std::string("BM_PageCreation/") + page).c_str(),
                                     BM_PageCreation, page)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(12);
        benchmark::RegisterBenchmark((std::string("BM_PageSwitch/") + page).c_str(), BM_PageSwitch,
                                     page)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(12);
    }
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QApplication application(argc, argv);
    registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    studioInstance().reset();
    constexpr double kFrameSeconds = 1.0 / 60.0;
    std::printf("\n%-16s %10s %10s %10s %12s %12s\n", "page", "switch/own", "highlight/",
                "extra work", "extra work /", "until frame");
    std::printf("%-16s %10s %10s %10s %12s %12s\n", "", "creation", "own creat.", "(GUI, ms)",
                "60 Hz frame", "/ 60 Hz fr.");
    for (const char* page : kPages) {
        const auto found = switchWork().find(page);
        const auto own = creationWork().find(page);
        if (found == switchWork().end() || own == creationWork().end() || own->second.wall <= 0) {
            std::printf("%-16s not measured\n", page);
            continue;
        }
        const Timing highlight = switchWork()[std::string(page) + "/highlight"];
        // What the switch does beyond making the page, by difference with the page made alone,
        // and as measured directly: the selection's work and the frame with the new highlight.
        const double extra = found->second.work - own->second.work;
        std::printf("%-16s %9.2fx %9.2fx %10.1f %11.2fx %11.2fx %s\n", page,
                    found->second.wall / own->second.wall, highlight.wall / own->second.wall,
                    extra * 1000, extra / kFrameSeconds, highlight.work / kFrameSeconds,
                    highlight.work < kFrameSeconds ? "ok" : "OVER");
    }
    benchmark::Shutdown();
    return 0;
}
