// What the Studio view model adds to the engine's own work, with the whole catalog loaded:
//   - one value change: the view model's own work (its copy of the engine state, the audit, the
//     list rows, its log line and tile) is the processor time of the change through the view model
//     less that of the change on the engine alone, both over an executor that answers at once, on
//     all threads; its share is that part of one whole change through the view model and the
//     `defaults` stand-in. Processor time, not elapsed time: on a busy machine the elapsed time of
//     the hops between threads measures the other processes;
//   - the first full reload after start against the engine's reload alone, with the whole-domain
//     exports each makes and how many ran at once (the views must not add reads of their own).

#include "bench/BenchmarkHome.h"
#include "bench/InProcessStudio.h"
#include "bench/RatioReporter.h"

#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/StudioDependencies.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/app/viewmodels/UserDefaultsStudioSettings.h"
#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/engine/SystemDefaultsExecutor.h"
#include "dovrel/core/engine/TweakEngine.h"
#include "dovrel/core/store/TweakSnapshotStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using dovrel::SystemDefaultsExecutor;
using dovrel::TweakStudioViewModel;
using dovrel::TweakValue;

BenchmarkHome& home() {
    static BenchmarkHome instance(DOVREL_DEFAULTS_STANDIN_PATH, true);
    return instance;
}

// The system executor, counting its whole-domain exports and the most that ran at once.
class CountingExecutor : public SystemDefaultsExecutor {
  public:
    int exports() const { return exports_; }
    int mostAtOnce() const { return mostAtOnce_; }
    void reset() {
        exports_ = 0;
        mostAtOnce_ = 0;
    }

  protected:
    dovrel::DefaultsDomainValues performReadDomain(
        const std::string& domain, const std::vector<dovrel::DefaultsKeyRequest>& keys,
        bool useCurrentHost) const override {
        ++exports_;
        const int running = ++running_;
        int most = mostAtOnce_.load();
        while (running > most && !mostAtOnce_.compare_exchange_weak(most, running)) {
        }
        auto values = SystemDefaultsExecutor::performReadDomain(domain, keys, useCurrentHost);
        --running_;
        return values;
    }

  private:
    mutable std::atomic<int> exports_{0};
    mutable std::atomic<int> running_{0};
    mutable std::atomic<int> mostAtOnce_{0};
};

std::unique_ptr<TweakStudioViewModel> makeViewModel(
    std::shared_ptr<const dovrel::DefaultsExecuting> executor) {
    // Only the reload's own reads are counted.
    return std::make_unique<TweakStudioViewModel>(studioDependenciesOver(std::move(executor)));
}

TweakValue alternatingTileSize(std::int64_t iteration) {
    return TweakValue::makeInt(iteration % 2 == 0 ? 40 : 56);
}

void runEngineApplies(benchmark::State& state,
                      std::shared_ptr<const dovrel::DefaultsExecuting> executor) {
    home();
    dovrel::TweakEngine engine(dovrel::TweakCatalog::sharedAllTweaks(), std::move(executor),
                               std::make_shared<dovrel::TweakSnapshotStore>());
    engine.loadAllLiveStates(true);
    std::int64_t iteration = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            engine.apply(alternatingTileSize(iteration++), "dock.tilesize", "manual"));
    }
}

void runViewModelApplies(benchmark::State& state,
                         std::shared_ptr<const dovrel::DefaultsExecuting> executor) {
    home();
    dovrel::UserDefaultsStudioSettings().setIncludeProtectedAppsInModes(true);
    auto model = makeViewModel(std::move(executor));
    model->reloadAllLiveStates(false);
    if (!waitFor([&] { return !model->isLoading(); })) {
        state.SkipWithError("the first reload did not end");
        return;
    }
    const auto& tileSize = *dovrel::TweakCatalog::tweak("dock.tilesize");
    std::int64_t iteration = 0;
    for (auto _ : state) {
        const auto value = alternatingTileSize(iteration++);
        model->catalog().applyValue(value, tileSize, false);
        if (!waitFor([&] {
                return model->catalog().catalogState().liveValues.at("dock.tilesize") == value;
            })) {
            state.SkipWithError("a change did not arrive");
            break;
        }
    }
}

void BM_EngineApply(benchmark::State& state) {
    runEngineApplies(state, std::make_shared<SystemDefaultsExecutor>());
}
BENCHMARK(BM_EngineApply)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_ViewModelApply(benchmark::State& state) {
    runViewModelApplies(state, std::make_shared<SystemDefaultsExecutor>());
}
BENCHMARK(BM_ViewModelApply)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_EngineApplyWithoutChild(benchmark::State& state) {
    runEngineApplies(state, instantExecutor());
}
BENCHMARK(BM_EngineApplyWithoutChild)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->MinTime(2.0);

void BM_ViewModelApplyWithoutChild(benchmark::State& state) {
    runViewModelApplies(state, instantExecutor());
}
BENCHMARK(BM_ViewModelApplyWithoutChild)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->MinTime(2.0);

std::shared_ptr<CountingExecutor> engineReloadExecutor = std::make_shared<CountingExecutor>();
std::shared_ptr<CountingExecutor> viewModelReloadExecutor = std::make_shared<CountingExecutor>();

void BM_EngineFirstReload(benchmark::State& state) {
    home();
    for (auto _ : state) {
        engineReloadExecutor->reset();
        dovrel::TweakEngine engine(dovrel::TweakCatalog::sharedAllTweaks(), engineReloadExecutor,
                                   std::make_shared<dovrel::TweakSnapshotStore>());
        benchmark::DoNotOptimize(engine.loadAllLiveStates(true));
    }
}
BENCHMARK(BM_EngineFirstReload)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_ViewModelFirstReload(benchmark::State& state) {
    home();
    // As the engine's reload above: the protected containers included.
    dovrel::UserDefaultsStudioSettings().setIncludeProtectedAppsInModes(true);
    for (auto _ : state) {
        state.PauseTiming();
        viewModelReloadExecutor->reset();
        auto model = makeViewModel(viewModelReloadExecutor);
        state.ResumeTiming();
        model->reloadAllLiveStates(false);
        if (!waitFor([&] { return !model->isLoading(); })) {
            state.SkipWithError("a reload did not end");
            break;
        }
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
}
// Each run builds a view model outside the timing, so a fixed number of runs bounds the wait.
BENCHMARK(BM_ViewModelFirstReload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double engineApply = reporter.cpuTime("BM_EngineApplyWithoutChild");
    const double viewModelApply = reporter.cpuTime("BM_ViewModelApplyWithoutChild");
    const double wholeApply = reporter.time("BM_ViewModelApply");
    if (engineApply > 0 && viewModelApply > 0 && wholeApply > 0) {
        const double share = std::max(0.0, viewModelApply - engineApply) / wholeApply;
        std::printf("view model's own share of one apply: %.1f%% (goal: under 10%%)\n",
                    100.0 * share);
    }
    const double engineReload = reporter.time("BM_EngineFirstReload");
    const double viewModelReload = reporter.time("BM_ViewModelFirstReload");
    if (engineReload > 0 && viewModelReload > 0) {
        std::printf("first reload through the view model vs the engine alone: %.2fx\n",
                    viewModelReload / engineReload);
        std::printf(
            "exports of one first reload: engine %d (at most %d at once), view model %d "
            "(at most %d at once)\n",
            engineReloadExecutor->exports(), engineReloadExecutor->mostAtOnce(),
            viewModelReloadExecutor->exports(), viewModelReloadExecutor->mostAtOnce());
    }
    benchmark::Shutdown();
    return 0;
}
