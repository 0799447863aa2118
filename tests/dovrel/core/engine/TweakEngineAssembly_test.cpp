// The parts both front ends build: one store over the default folder, one executor and one engine
// over the whole catalog, all sharing the folder and the warning sink they were given.

#include "dovrel/core/engine/TweakEngineAssembly.h"

#include "dovrel/core/catalog/TweakCatalog.h"
#include "tests/support/ScopedTestHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace dovrel {
namespace {

using test_support::ScopedTestHome;

TEST(TweakEngineAssemblyTest, EachPartIsMadeOnceAndSharesTheDefaultFolder) {
    const ScopedTestHome home;
    TweakEngineAssembly assembly;

    EXPECT_EQ(assembly.store()->baseDirectory(), home.root() / "data" / "Fennimor" / "Dovrel");
    EXPECT_EQ(assembly.store(), assembly.store());
    EXPECT_EQ(assembly.executor(), assembly.executor());
    EXPECT_EQ(assembly.engine(), assembly.engine());
    EXPECT_EQ(assembly.engine()->catalog().size(), TweakCatalog::allTweaks().size());
}

TEST(TweakEngineAssemblyTest, TheEngineKeepsItsBaselineInTheAssemblysStore) {
    const ScopedTestHome home;
    TweakEngineAssembly assembly;
    const TweakSnapshotStore::Baseline baseline = {{"dock.autohide", TweakValue::makeBool(false)}};

    assembly.store()->saveOriginalBaseline(baseline);

    EXPECT_EQ(assembly.engine()->currentState().originalBaseline, baseline);
}

TEST(TweakEngineAssemblyTest, HistoryKeepsTheNewest500Records) {
    const ScopedTestHome home;
    TweakEngineAssembly assembly;
    std::vector<TweakChangeRecord> records;
    for (int index = 0; index < 501; ++index) {
        records.push_back(TweakChangeRecord{
            Uuid::random(), "dock.tilesize", TweakValue::makeInt(index),
            TweakValue::makeInt(index + 1), std::chrono::system_clock::now(), "test"});
    }

    assembly.store()->appendHistory(records);

    const std::vector<TweakChangeRecord> history = assembly.store()->loadHistory();
    ASSERT_EQ(history.size(), 500U);
    EXPECT_EQ(history.front().id, records.back().id);
    EXPECT_EQ(history.back().id, records[1].id);
}

TEST(TweakEngineAssemblyTest, TheStoresWarningsReachTheGivenSink) {
    const ScopedTestHome home;
    std::vector<std::string> warnings;
    TweakEngineAssembly assembly(
        [&warnings](const std::string& message) { warnings.push_back(message); });
    const std::filesystem::path folder = assembly.store()->baseDirectory();
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "history.json") << "not json";

    assembly.store()->clearHistory();

    ASSERT_EQ(warnings.size(), 1U);
    EXPECT_EQ(warnings.front().rfind("Dovrel could not read history.json (", 0), 0U)
        << warnings.front();
}

}  // namespace
}  // namespace dovrel
