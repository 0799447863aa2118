// Start-up of the Studio against the smallest Qt Quick program, measured in one run on Qt's
// offscreen platform in a temporary home over the `defaults` stand-in (every tweak at its
// recommended value):
//
//   dovrel-studio, from process start to the first frame with the catalog's cards shown and the
//   first full reload done   vs   a Qt Quick program showing one empty window       (at most 2.5x)
//   resident memory at that frame                                                    (at most 2x)
//
// The Studio runs as dovrel-studio's own entry with a probe linked in that reports that frame
// (support/studio_first_frame_probe.cpp); the floor is support/minimal_quick_window.cpp. Each
// start ends at the line "first-frame <resident kB>" the program writes; its exit is not timed.
// The Studio's phases are printed after the ratios, to show where its time goes.

#include "bench/RatioReporter.h"
#include "bench/StudioProcessRun.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

OffscreenStudioWorld& world() {
    static OffscreenStudioWorld instance;
    return instance;
}

// Resident kilobytes at the first frame, per program, over all runs.
std::map<std::string, std::vector<long>> residentKB;

// Where the Studio's start-up goes, in milliseconds: up to its application object (loading and
// linking the program), from there until the window is shown (the view model and the window's
// QML), until its first paint, and until the frame with the reload done and the cards shown.
struct StudioPhases {
    double beforeApplication;
    double toWindowShown;
    double toFirstPaint;
    double toFullFrame;
};
std::vector<StudioPhases> phases;

// Starts `program` (with `argument`, if any), times it until it reports its first frame, then
// waits for its end untimed.
void timeFirstFrame(benchmark::State& state, const char* program, const char* argument = nullptr) {
    world();
    for (auto _ : state) {
        char* argv[] = {const_cast<char*>(program), const_cast<char*>(argument), nullptr};
        SpawnedProgram run = spawnWithStdout(argv);
        if (run.output == nullptr) {
            state.SkipWithError("no pipe");
            return;
        }
        const auto start = run.started;
        FILE* lines = run.output;
        long kilobytes = -1;
        const bool reported =
            run.pid >= 0 && std::fscanf(lines, "first-frame %ld", &kilobytes) == 1;
        const auto end = std::chrono::steady_clock::now();
        long long shown = 0;
        long long painted = 0;
        long long fullFrame = 0;
        if (reported && std::fscanf(lines, " studio-phases %lld %lld %lld", &shown, &painted,
                                    &fullFrame) == 3) {
            const double total = std::chrono::duration<double, std::milli>(end - start).count();
            phases.push_back({total - static_cast<double>(fullFrame), static_cast<double>(shown),
                              static_cast<double>(painted - shown),
                              static_cast<double>(fullFrame - painted)});
        }
        const bool exited = exitedCleanly(run);
        if (!reported || !exited) {
            state.SkipWithError((std::string("no first frame from ") + program).c_str());
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        residentKB[std::string(program) + (argument != nullptr ? argument : "")].push_back(
            kilobytes);
    }
}

void BM_MinimalQuickWindowFirstFrame(benchmark::State& state) {
    timeFirstFrame(state, MINIMAL_QUICK_WINDOW_PATH);
}
BENCHMARK(BM_MinimalQuickWindowFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

// Not a bound: what one button of Qt Quick Controls costs before a window shows anything.
void BM_OneControlsButtonFirstFrame(benchmark::State& state) {
    timeFirstFrame(state, MINIMAL_QUICK_WINDOW_PATH, "--one-button");
}
BENCHMARK(BM_OneControlsButtonFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

void BM_StudioFirstFrame(benchmark::State& state) {
    timeFirstFrame(state, STUDIO_FIRST_FRAME_PATH);
}
BENCHMARK(BM_StudioFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

double meanKB(const std::string& program) {
    return mean(residentKB[program]);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatio("start-up to the first full frame", reporter.time("BM_StudioFirstFrame"),
               reporter.time("BM_MinimalQuickWindowFirstFrame"), 2.5);
    printRatio("one Qt Quick Controls button alone",
               reporter.time("BM_OneControlsButtonFirstFrame"),
               reporter.time("BM_MinimalQuickWindowFirstFrame"), std::nullopt);
    const double studioKB = meanKB(STUDIO_FIRST_FRAME_PATH);
    const double minimalKB = meanKB(MINIMAL_QUICK_WINDOW_PATH);
    std::printf("resident memory at the first frame: Studio %.0f kB, minimal program %.0f kB\n",
                studioKB, minimalKB);
    printRatio("resident memory at the first frame", studioKB, minimalKB, 2.0);
    if (!phases.empty()) {
        StudioPhases mean{0, 0, 0, 0};
        for (const StudioPhases& run : phases) {
            mean.beforeApplication += run.beforeApplication / static_cast<double>(phases.size());
            mean.toWindowShown += run.toWindowShown / static_cast<double>(phases.size());
            mean.toFirstPaint += run.toFirstPaint / static_cast<double>(phases.size());
            mean.toFullFrame += run.toFullFrame / static_cast<double>(phases.size());
        }
        std::printf(
            "Studio start-up, mean ms: %.0f to the application object, %.0f more to the window "
            "shown, %.0f to its first paint, %.0f to the full frame\n",
            mean.beforeApplication, mean.toWindowShown, mean.toFirstPaint, mean.toFullFrame);
    }
    benchmark::Shutdown();
    return 0;
}
