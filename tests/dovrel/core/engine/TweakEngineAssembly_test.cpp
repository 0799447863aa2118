// The parts both front ends build: one store over the default folder, one executor and one engine
// over the whole catalog, all sharing the folder and the warning sink they were given.

#include "dovrel/core/engine/TweakEngineAssembly.h"

#include "dovrel/core/catalog/TweakCatalog.h"
#include "tests/support/ScopedStandins.h"
#include "tests/support/ScopedTestHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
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

// The windowed application makes its engine before the view that shows warnings exists; the
// warnings it cannot show would otherwise go to a standard error nobody reads, and the window
// would call a change whose history write failed a success.
TEST(TweakEngineAssemblyTest, WarningsGoToTheSinkSetLaterFromThenOn) {
    const ScopedTestHome home;
    const test_support::ScopedStandins standins;
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& folder)> spoil;
        std::function<void(TweakEngineAssembly&)> act;
        std::string warning;
    };
    const Case cases[] = {
        {"a damaged history set aside by the store",
         [](const std::filesystem::path& folder) {
             std::ofstream(folder / "history.json") << "not json";
         },
         [](TweakEngineAssembly& assembly) { assembly.store()->clearHistory(); },
         "Dovrel could not read history.json ("},
        {"a damaged journal of changes set aside by the engine",
         [](const std::filesystem::path& folder) {
             std::filesystem::create_directories(folder / "changes-in-progress");
             std::ofstream(folder / "changes-in-progress" / "ended.journal")
                 << std::string(2 * 1024 * 1024, 'x') << "\n";
         },
         [](TweakEngineAssembly& assembly) { assembly.engine()->loadAllLiveStates(false); },
         "A journal of changes under way in "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> early;
        std::vector<std::string> late;
        TweakEngineAssembly assembly(
            [&early](const std::string& message) { early.push_back(message); });
        const std::filesystem::path folder = assembly.store()->baseDirectory();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        assembly.engine();  // made before the sink is set, as the application makes it
        c.spoil(folder);

        assembly.setWarningSink([&late](const std::string& message) { late.push_back(message); });
        c.act(assembly);

        EXPECT_TRUE(early.empty());
        ASSERT_EQ(late.size(), 1U);
        EXPECT_EQ(late.front().rfind(c.warning, 0), 0U) << late.front();
        std::filesystem::remove(folder / "history.json");
    }
}

}  // namespace
}  // namespace dovrel
