#include "pelmkit/core/process/PelmProcessRunner.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <memory>

extern char** environ;

namespace {

constexpr const char* kTrue = "/bin/true";

// The floor: the cheapest way to start a child and wait for it, with no pipes to drain.
void spawnAndWait() {
    char program[] = "/bin/true";
    char* argv[] = {program, nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, kTrue, nullptr, nullptr, argv, environ) != 0) {
        std::abort();
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
}

// What every caller does: a token of its own, full standard output.
void runThroughRunner() {
    pelm::PelmProcessRunOptions options;
    options.cancellation = std::make_shared<pelm::PelmProcessCancellation>();
    const pelm::PelmProcessResult result = pelm::PelmProcessRunner::run(kTrue, {}, options);
    benchmark::DoNotOptimize(result.exitCode);
}

void BM_PosixSpawnWaitpid(benchmark::State& state) {
    for ([[maybe_unused]] auto iteration : state) {
        spawnAndWait();
    }
}
BENCHMARK(BM_PosixSpawnWaitpid)->Unit(benchmark::kMicrosecond);

void BM_RunnerTrue(benchmark::State& state) {
    for ([[maybe_unused]] auto iteration : state) {
        runThroughRunner();
    }
}
BENCHMARK(BM_RunnerTrue)->Unit(benchmark::kMicrosecond);

// The runner's cost per child as a multiple of the bare spawn. Both are timed in the same
// iteration, in alternating order, so drift of the machine's load hits both alike.
void BM_RunnerOverheadRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Clock::duration bare{};
    Clock::duration runner{};
    bool runnerFirst = false;
    for ([[maybe_unused]] auto iteration : state) {
        const auto start = Clock::now();
        runnerFirst ? runThroughRunner() : spawnAndWait();
        const auto middle = Clock::now();
        runnerFirst ? spawnAndWait() : runThroughRunner();
        const auto end = Clock::now();
        bare += runnerFirst ? end - middle : middle - start;
        runner += runnerFirst ? middle - start : end - middle;
        runnerFirst = !runnerFirst;
    }
    const auto micros = [&](Clock::duration total) {
        return std::chrono::duration<double, std::micro>(total).count() /
               static_cast<double>(state.iterations());
    };
    state.counters["bare_us"] = micros(bare);
    state.counters["runner_us"] = micros(runner);
    state.counters["ratio"] =
        static_cast<double>(runner.count()) / static_cast<double>(bare.count());
}
BENCHMARK(BM_RunnerOverheadRatio)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
