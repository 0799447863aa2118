// The Snapshots page with a large store against the same page with an empty one, measured in one
// run on Qt's offscreen platform in a temporary home over the `defaults` stand-in:
//
//   dovrel-studio started on the Snapshots page, from process start to the first click on the
//   page answered (the page shown with every snapshot listed, then a click into the name field
//   that gives it the keyboard focus), with 3,000 stored snapshots   vs   with none  (at most 20x)
//   peak resident memory by then                                                     (at most 12x)
//   the longest time the GUI thread could not answer a click meanwhile               (at most 20x)
//
// What the large store still costs is reading its file once, off the GUI thread: the parse of
// 56 MB takes seconds and its tree hundreds of megabytes, given back once read. A page that made
// every row (first click about 53x, peak memory about 23x) is far beyond the bounds.
//
// The 3,000 snapshots are real ones: every tweak the Studio writes, with alternating values, as the
// store keeps them (about 56 MB). The Studio runs as dovrel-studio's own entry with a probe linked
// in that clicks and reports (support/studio_snapshots_probe.cpp); its exit is not timed. The
// resident memory at the click and where the time goes (to the page shown complete, then to the
// click answered) are printed after the ratios.

#include "bench/BenchmarkSnapshotStore.h"
#include "bench/RatioReporter.h"
#include "bench/StudioProcessRun.h"
#include "dovrel/core/store/TweakSnapshotStore.h"

#include "tests/support/ScopedEnvironmentVariable.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kLargeStore = 3000;

class SnapshotsWorld {
  public:
    SnapshotsWorld() { std::filesystem::create_directories(store_); }

    // Puts `count` snapshots in the store's file (none: no file).
    void fillStore(int count) {
        storeBytes_ = writeBenchmarkSnapshots(store_ / "snapshots.json", count);
    }

    std::uintmax_t storeBytes() const { return storeBytes_; }

  private:
    OffscreenStudioWorld offscreen_;
    // In the world's home, so after it.
    std::filesystem::path store_ = dovrel::TweakSnapshotStore::defaultBaseDirectory();
    std::uintmax_t storeBytes_ = 0;
};

SnapshotsWorld& world() {
    static SnapshotsWorld instance;
    return instance;
}

// Peak resident kilobytes at the first click, and where the time went, per store size.
std::map<int, std::vector<long>> peakKB;
// Resident kilobytes at the click: what the page keeps once the store has been read.
std::map<int, std::vector<long>> residentAtClickKB;
struct Phases {
    double toPageReady = 0;
    double toClickAnswered = 0;
    double longestStall = 0;
    int runs = 0;
};
std::map<int, Phases> phases;

void timeFirstClick(benchmark::State& state, int snapshots) {
    world().fillStore(snapshots);
    const test_support::ScopedEnvironmentVariable expected("DOVREL_BENCH_SNAPSHOT_COUNT",
                                                           std::to_string(snapshots));
    for (auto _ : state) {
        char program[] = STUDIO_SNAPSHOTS_PROBE_PATH;
        char address[] = "dovrel://open?section=snapshots";
        char* argv[] = {program, address, nullptr};
        SpawnedProgram run = spawnWithStdout(argv);
        if (run.output == nullptr) {
            state.SkipWithError("no pipe");
            return;
        }
        const auto start = run.started;
        FILE* lines = run.output;
        long kilobytes = -1;
        long residentNow = -1;
        const bool reported = run.pid >= 0 && std::fscanf(lines, "first-click %ld %ld", &kilobytes,
                                                          &residentNow) == 2;
        const auto end = std::chrono::steady_clock::now();
        long long ready = 0;
        long long answered = 0;
        long long stall = 0;
        if (reported && std::fscanf(lines, " snapshots-phases %lld %lld %lld", &ready, &answered,
                                    &stall) == 3) {
            Phases& sum = phases[snapshots];
            sum.toPageReady += static_cast<double>(ready);
            sum.toClickAnswered += static_cast<double>(answered - ready);
            sum.longestStall += static_cast<double>(stall);
            ++sum.runs;
        }
        const bool exited = exitedCleanly(run);
        if (!reported || !exited) {
            state.SkipWithError("no first click answered");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        peakKB[snapshots].push_back(kilobytes);
        residentAtClickKB[snapshots].push_back(residentNow);
    }
}

void BM_SnapshotsPageEmptyStore(benchmark::State& state) {
    timeFirstClick(state, 0);
}
BENCHMARK(BM_SnapshotsPageEmptyStore)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

void BM_SnapshotsPage3000Snapshots(benchmark::State& state) {
    timeFirstClick(state, kLargeStore);
    state.counters["store_MB"] = static_cast<double>(world().storeBytes()) / 1e6;
}
BENCHMARK(BM_SnapshotsPage3000Snapshots)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

double meanKB(std::map<int, std::vector<long>>& measured, int snapshots) {
    return mean(measured[snapshots]);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatio("first click with 3,000 snapshots", reporter.time("BM_SnapshotsPage3000Snapshots"),
               reporter.time("BM_SnapshotsPageEmptyStore"), 20.0);
    const double largeKB = meanKB(peakKB, kLargeStore);
    const double emptyKB = meanKB(peakKB, 0);
    std::printf("peak resident memory at the first click: 3,000 snapshots %.0f kB, empty %.0f kB\n",
                largeKB, emptyKB);
    printRatio("peak resident memory with 3,000 snapshots", largeKB, emptyKB, 12.0);
    std::printf("resident memory at the first click: 3,000 snapshots %.0f kB, empty %.0f kB\n",
                meanKB(residentAtClickKB, kLargeStore), meanKB(residentAtClickKB, 0));
    const auto meanStall = [](int snapshots) {
        const Phases& sum = phases[snapshots];
        return sum.runs > 0 ? sum.longestStall / sum.runs : 0.0;
    };
    printRatio("longest GUI stall with 3,000 snapshots", meanStall(kLargeStore), meanStall(0),
               20.0);
    for (const auto& [snapshots, sum] : phases) {
        if (sum.runs > 0) {
            std::printf(
                "%d snapshots, mean ms: %.0f to the page shown complete, %.0f more to the "
                "click answered, longest GUI stall %.0f\n",
                snapshots, sum.toPageReady / sum.runs, sum.toClickAnswered / sum.runs,
                sum.longestStall / sum.runs);
        }
    }
    benchmark::Shutdown();
    return 0;
}
