// How much the engine's full reload (one `defaults export` per domain group, at most 8 at once)
// gains over reading every executable tweak with its own `defaults read`, both through the
// `defaults` stand-in on a temporary preference folder. Prints the ratio of the two.

#include "bench/BenchmarkHome.h"
#include "bench/RatioReporter.h"

#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/engine/SystemDefaultsExecutor.h"
#include "dovrel/core/engine/TweakEngine.h"
#include "dovrel/core/store/TweakSnapshotStore.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using dovrel::SystemDefaultsExecutor;
using dovrel::TweakCatalog::executableTweaks;

BenchmarkHome& home() {
    static BenchmarkHome instance(DOVREL_DEFAULTS_STANDIN_PATH, true);
    return instance;
}

void BM_FullReload(benchmark::State& state) {
    home();
    dovrel::TweakEngine engine(dovrel::TweakCatalog::allTweaks(),
                               std::make_shared<SystemDefaultsExecutor>(),
                               std::make_shared<dovrel::TweakSnapshotStore>());
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.loadAllLiveStates(true));
    }
}
BENCHMARK(BM_FullReload)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_OneReadPerTweak(benchmark::State& state) {
    home();
    const SystemDefaultsExecutor executor;
    for (auto _ : state) {
        std::map<std::string, dovrel::TweakValue> values;
        for (const auto& tweak : executableTweaks()) {
            values.emplace(
                tweak.id,
                executor.read(tweak.domain, tweak.key, tweak.valueType, tweak.useCurrentHost)
                    .value);
        }
        benchmark::DoNotOptimize(values);
    }
}
BENCHMARK(BM_OneReadPerTweak)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double reload = reporter.time("BM_FullReload");
    const double oneByOne = reporter.time("BM_OneReadPerTweak");
    if (reload > 0 && oneByOne > 0) {
        std::printf("full reload vs %zu single reads: %.1fx faster\n", executableTweaks().size(),
                    oneByOne / reload);
    }
    benchmark::Shutdown();
    return 0;
}
