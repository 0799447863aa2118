// How much the engine's full reload (one `defaults export` per domain group, at most 8 at once)
// gains over reading every executable tweak with its own `defaults read`, both through the
// `defaults` stand-in on a temporary preference folder. Prints the ratio of the two.

#include "bench/RatioReporter.h"

#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/engine/SystemDefaultsExecutor.h"
#include "dovrel/core/engine/TweakEngine.h"
#include "dovrel/core/services/TweakSnapshotStore.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using dovrel::SystemDefaultsExecutor;
using dovrel::TweakCatalog::executableTweaks;

// A home, data folder and preference folder of their own, filled with every executable tweak's
// recommended value, so that the benchmark never reaches the real ones.
class BenchmarkHome {
  public:
    BenchmarkHome() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "dovrel-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        root_ = pattern;
        for (const char* folder : {"home", "data", "config", "prefs"}) {
            std::filesystem::create_directories(root_ / folder);
        }
        ::setenv("HOME", (root_ / "home").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        ::setenv("DOVREL_PREFERENCES_DIR", (root_ / "prefs").c_str(), 1);
        ::setenv("DOVREL_FULL_DISK_ACCESS", "1", 1);
        ::setenv("DOVREL_DEFAULTS_EXECUTABLE", DOVREL_DEFAULTS_STANDIN_PATH, 1);
        ::unsetenv("DOVREL_DEFAULTS_STANDIN_DELAY_MS");

        const SystemDefaultsExecutor executor;
        for (const auto& tweak : executableTweaks()) {
            if (!tweak.recommendedValue.isUnset()) {
                executor.write(tweak.domain, tweak.key, tweak.recommendedValue,
                               tweak.useCurrentHost);
            }
        }
    }
    ~BenchmarkHome() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    BenchmarkHome(const BenchmarkHome&) = delete;
    BenchmarkHome& operator=(const BenchmarkHome&) = delete;

  private:
    std::filesystem::path root_;
};

BenchmarkHome& home() {
    static BenchmarkHome instance;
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
