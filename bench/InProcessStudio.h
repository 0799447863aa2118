#pragma once

#include "bench/BenchmarkHome.h"
#include "dovrel/app/viewmodels/StudioDependencies.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/engine/TweakEngine.h"
#include "tests/support/FakeDefaultsExecutor.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// What the benchmarks that make the Studio in their own process share.

// The home of a Studio benchmark, without full disk access, made at its first use and kept for
// the whole run.
inline BenchmarkHome& studioBenchmarkHome() {
    static BenchmarkHome instance(DOVREL_DEFAULTS_STANDIN_PATH, false);
    return instance;
}

// Sleeps until queued results arrive: a spinning wait would take a core from the work it waits
// for. `wake` lets the loop look at the deadline (and at a condition no event announces) while
// nothing arrives. False when `done` has not come true within `limit`: a change whose `defaults`
// child failed (a time-out on a loaded machine) leaves the value as it was, and the wait would
// never end.
inline bool waitFor(const std::function<bool()>& done,
                    std::chrono::milliseconds limit = std::chrono::minutes(1),
                    std::chrono::milliseconds wake = std::chrono::seconds(1)) {
    const QDeadlineTimer deadline(limit);
    QTimer waker;
    waker.start(wake);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// An executor without children, every tweak at its recommended value: the engine's and the view
// model's work alone.
inline std::shared_ptr<test_support::FakeDefaultsExecutor> instantExecutor() {
    auto executor = std::make_shared<test_support::FakeDefaultsExecutor>();
    for (const auto& tweak : dovrel::TweakCatalog::executableTweaks()) {
        executor->set(tweak.domain, tweak.key, tweak.recommendedValue, tweak.useCurrentHost);
    }
    return executor;
}

// The Studio's own dependencies with the engine over `executor`. The login window's text is not
// read: only the reload's own reads go through the executor.
inline dovrel::StudioDependencies studioDependenciesOver(
    std::shared_ptr<const dovrel::DefaultsExecuting> executor) {
    auto dependencies = dovrel::TweakStudioViewModel::systemDependencies();
    dependencies.engine = std::make_shared<dovrel::TweakEngine>(
        dovrel::TweakCatalog::sharedAllTweaks(), std::move(executor), dependencies.store);
    dependencies.readLoginWindowText = [] { return std::optional<std::string>(); };
    return dependencies;
}
