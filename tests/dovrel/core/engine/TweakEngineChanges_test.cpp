// Single changes: apply, rollback and factory reset, over the fake executor.

#include "dovrel/core/engine/TweakEngine.h"

#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "tests/dovrel/core/engine/TweakEngineTestSupport.h"
#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace dovrel {
namespace {

using namespace testing;
using test_support::FakeDefaultsExecutor;
using test_support::TemporaryDirectory;

class ApplyTest : public EngineTest {};

TEST_F(ApplyTest, RefusalsChangeNothing) {
    EXPECT_THROW(engine().apply(B(true), "nope.tweak", "manual"), TweakEngineError);
    // A guided tweak is refused before its value is read, unset included.
    EXPECT_THROW(engine().apply(U(), "privacy.guided", "manual"), TweakEngineError);
    EXPECT_THROW(engine().apply(I(200), "dock.tilesize", "manual"), TweakEngineError);
    EXPECT_TRUE(fake().calls().empty());
    EXPECT_FALSE(std::filesystem::exists(storeFile("")));
}

TEST_F(ApplyTest, FirstChangeReadsRecordsTheBaselineWritesAndLogs) {
    setLive("dock.tilesize", I(36));
    const auto before = std::chrono::system_clock::now();
    const TweakChangeRecord record = engine().apply(I(64), "dock.tilesize", "manual");

    EXPECT_EQ(record.tweakId, "dock.tilesize");
    EXPECT_EQ(record.previousValue, I(36));
    EXPECT_EQ(record.newValue, I(64));
    EXPECT_EQ(record.source, "manual");
    EXPECT_GE(record.timestamp, before);
    EXPECT_EQ(live("dock.tilesize"), I(64));

    const auto calls = fake().calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].operation, Op::read);
    EXPECT_EQ(calls[1].operation, Op::write);
    EXPECT_EQ(calls[1].value, I(64));

    const TweakEngineStateSnapshot state = engine().currentState();
    EXPECT_EQ(state.liveValues.at("dock.tilesize"), I(64));
    EXPECT_EQ(state.originalBaseline.at("dock.tilesize"), I(36));
    EXPECT_EQ(store().loadOriginalBaseline().at("dock.tilesize"), I(36));
    EXPECT_EQ(state.pendingRestartTargets, std::set{TweakServiceTarget::dock});
    ASSERT_EQ(state.history.size(), 1u);
    EXPECT_EQ(state.history[0].id, record.id);

    // A second change keeps the first original and reads nothing (the value is cached).
    fake().clearCalls();
    const TweakChangeRecord second = engine().apply(I(72), "dock.tilesize", "cli");
    EXPECT_EQ(second.previousValue, I(64));
    EXPECT_EQ(second.newValue, I(72));
    EXPECT_EQ(fake().calls(Op::read).size(), 0u);
    EXPECT_EQ(fake().calls(Op::write).size(), 1u);
    EXPECT_EQ(store().loadOriginalBaseline().at("dock.tilesize"), I(36));
    EXPECT_EQ(historyIds(), (std::vector<std::string>{"dock.tilesize", "dock.tilesize"}));
    EXPECT_EQ(store().loadHistory()[0].source, "cli");
}

// A change that changes nothing is neither written nor recorded ("ON -> ON" in the history would
// be a change that never happened). The cached value alone cannot say so: another program may
// have changed the key since it was read.
TEST_F(ApplyTest, TheValueAlreadyInPlaceIsNeitherWrittenNorRecorded) {
    struct Case {
        const char* name;
        TweakValue cached;  // what the engine last saw
        TweakValue onDisk;  // what user defaults hold when the change is asked for
        TweakValue requested;
        bool written;
    };
    const Case cases[] = {
        {"cached and on disk alike", I(64), I(64), I(64), false},
        {"stale cache: changed elsewhere meanwhile", I(64), I(40), I(64), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine_.reset();
        store().clearHistory();
        setLive("dock.tilesize", c.cached);
        engine().loadAllLiveStates(false);
        setLive("dock.tilesize", c.onDisk);
        fake().clearCalls();

        const TweakChangeRecord record = engine().apply(c.requested, "dock.tilesize", "manual");

        EXPECT_EQ(record.previousValue, c.onDisk);
        EXPECT_EQ(record.newValue, c.requested);
        EXPECT_EQ(fake().calls(Op::read).size(), 1u) << "read afresh before giving up";
        EXPECT_EQ(fake().calls(Op::write).size(), c.written ? 1u : 0u);
        EXPECT_EQ(historyIds().size(), c.written ? 1u : 0u);
        EXPECT_EQ(engine().currentState().liveValues.at("dock.tilesize"), c.requested);
    }

    // The same for a float within the tolerance of the value in place.
    engine_.reset();
    store().clearHistory();
    setLive("dock.autohide-delay", F(0.5));
    engine().loadAllLiveStates(false);
    fake().clearCalls();
    engine().apply(F(0.5004), "dock.autohide-delay", "manual");
    EXPECT_EQ(fake().calls(Op::write).size(), 0u);
    EXPECT_TRUE(historyIds().empty());
}

TEST_F(ApplyTest, UnsetDeletesTheKeyAndTargetNoneQueuesNothing) {
    setLive("input.key-repeat", I(2));
    const TweakChangeRecord record = engine().apply(U(), "input.key-repeat", "manual");
    EXPECT_EQ(record.newValue, U());
    EXPECT_EQ(fake().calls(Op::deleteKey).size(), 1u);
    EXPECT_EQ(fake().calls(Op::write).size(), 0u);
    EXPECT_FALSE(live("input.key-repeat"));
    EXPECT_TRUE(engine().currentState().pendingRestartTargets.empty());
}

TEST_F(ApplyTest, CurrentHostTweaksWriteTheCurrentHostDomain) {
    engine().apply(I(0), "appearance.font-smoothing", "manual");
    ASSERT_EQ(fake().calls(Op::write).size(), 1u);
    EXPECT_TRUE(fake().calls(Op::write)[0].useCurrentHost);
    EXPECT_EQ(fake().stored("NSGlobalDomain", "AppleFontSmoothing", true), I(0));
    EXPECT_FALSE(fake().stored("NSGlobalDomain", "AppleFontSmoothing", false));
}

// A value that was not really read must not become the baseline: a later rollback would
// "restore" it by deleting the user's real value.
TEST_F(ApplyTest, PlaceholdersAreReadBeforeTheyAreRecorded) {
    setLive("apps.safari-develop", B(true));
    engine().loadAllLiveStates(false);  // the container is left out: a placeholder `unset`
    EXPECT_EQ(engine().currentState().liveValues.at("apps.safari-develop"), U());

    const TweakChangeRecord record = engine().apply(B(false), "apps.safari-develop", "manual");
    EXPECT_EQ(record.previousValue, B(true));
    EXPECT_EQ(store().loadOriginalBaseline().at("apps.safari-develop"), B(true));
}

TEST_F(ApplyTest, UnreadableValueRefusesTheChange) {
    struct Case {
        std::string tweak;
        DefaultsExecutorError::Case error;
    };
    const std::vector<Case> cases = {
        // A protected container without Full Disk Access: reported as the missing permission.
        {"apps.safari-develop", DefaultsExecutorError::Case::containerPermissionDenied},
        // A read that timed out on an ordinary domain.
        {"dock.autohide", DefaultsExecutorError::Case::commandFailed},
    };
    fake().denyDomain("com.apple.Safari");
    fake().makeUnreadable("com.apple.dock", "autohide");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tweak);
        try {
            engine().apply(B(true), c.tweak, "manual");
            ADD_FAILURE() << "expected a refusal";
        } catch (const DefaultsExecutorError& error) {
            EXPECT_EQ(error.errorCase(), c.error);
        }
    }
    EXPECT_TRUE(fake().calls(Op::write).empty());
    EXPECT_TRUE(store().loadOriginalBaseline().empty());
    EXPECT_TRUE(store().loadHistory().empty());
}

TEST_F(ApplyTest, RefusedWriteKeepsTheBaselineButRecordsNoChange) {
    setLive("dock.autohide", B(false));
    fake().failChanges(
        "com.apple.dock", "",
        DefaultsExecutorError::containerPermissionDenied("com.apple.dock", "autohide"));
    EXPECT_THROW(engine().apply(B(true), "dock.autohide", "manual"), DefaultsExecutorError);
    const TweakEngineStateSnapshot state = engine().currentState();
    EXPECT_EQ(state.originalBaseline.at("dock.autohide"), B(false));
    EXPECT_EQ(store().loadOriginalBaseline().at("dock.autohide"), B(false));
    EXPECT_TRUE(state.history.empty());
    EXPECT_FALSE(state.liveValues.contains("dock.autohide"));
    EXPECT_TRUE(state.pendingRestartTargets.empty());
}

// A record that no file can encode cannot be kept while its change is made either: the change is
// not made.
TEST_F(ApplyTest, AChangeWhoseRecordCannotBeEncodedIsNotMade) {
    const std::string unencodable = "manual\xff";  // not UTF-8
    EXPECT_ANY_THROW(engine().apply(B(true), "dock.autohide", unencodable));
    EXPECT_FALSE(live("dock.autohide"));
    EXPECT_TRUE(fake().calls(Op::write).empty());
    EXPECT_TRUE(store().loadHistory().empty());
}

// The baseline is saved before the write; when that fails, nothing is written, and the entry
// stays in memory so that neither a later save nor a reload loses it.
TEST_F(ApplyTest, FailedBaselineSaveWritesNothingAndKeepsTheEntry) {
    setLive("screenshots.name", S("Shot\xff"));  // not UTF-8: baseline.json cannot encode it
    EXPECT_ANY_THROW(engine().apply(S("Capture"), "screenshots.name", "manual"));
    EXPECT_TRUE(fake().calls(Op::write).empty());
    EXPECT_EQ(engine().currentState().originalBaseline.at("screenshots.name"), S("Shot\xff"));

    engine().loadAllLiveStates(false);
    EXPECT_EQ(engine().currentState().originalBaseline.at("screenshots.name"), S("Shot\xff"));
}

TEST_F(ApplyTest, BaselineRecordedByAnotherProcessIsKeptAndAdopted) {
    engine();  // loads an empty baseline
    TweakSnapshotStore other(storeFile(""));
    other.saveOriginalBaseline({{"dock.tilesize", I(30)}, {"input.key-repeat", I(2)}});

    setLive("dock.tilesize", I(40));
    engine().apply(I(64), "dock.tilesize", "manual");
    engine().apply(B(true), "dock.autohide", "manual");

    // The first original recorded by anyone wins, and the other process's entries survive.
    const std::map<std::string, TweakValue> expected = {
        {"dock.autohide", U()}, {"dock.tilesize", I(30)}, {"input.key-repeat", I(2)}};
    EXPECT_EQ(store().loadOriginalBaseline(), expected);
    EXPECT_EQ(engine().currentState().originalBaseline, expected);
}

TEST_F(ApplyTest, HistoryKeepsTheNewestFiveHundred) {
    std::vector<TweakChangeRecord> old;
    for (int index = 0; index < 500; ++index) {
        old.push_back(TweakChangeRecord{Uuid::random(), "old." + std::to_string(index), U(), U(),
                                        std::chrono::system_clock::now(), "manual"});
    }
    store().appendHistory(old);
    const TweakChangeRecord record = engine().apply(B(true), "dock.autohide", "manual");
    const auto history = store().loadHistory();
    ASSERT_EQ(history.size(), 500u);
    EXPECT_EQ(history.front().id, record.id);
    EXPECT_EQ(history.back().tweakId, "old.1");  // old.0, stored first, was the oldest
}

class RollbackTest : public EngineTest {};

TEST_F(RollbackTest, ChoosesItsTarget) {
    struct Case {
        std::string name;
        std::optional<TweakValue> baseline;
        TweakValue live;
        std::optional<TweakValue> stored;  // what the key holds afterwards
        bool changes;
    };
    const std::vector<Case> cases = {
        {"differs from its baseline: written back", I(30), I(64), I(30), true},
        {"no baseline: deleted", std::nullopt, I(64), std::nullopt, true},
        {"baseline unset: deleted", U(), I(64), std::nullopt, true},
        // Nothing to delete: a change that changes nothing is not made or recorded.
        {"unset at an unset baseline: unchanged", U(), U(), std::nullopt, false},
        // Already at its recorded original: nothing to undo, and deleting would lose it.
        {"at its baseline: unchanged", I(48), I(48), I(48), false},
        {"within 0.0005 of it: unchanged", std::nullopt, I(0), I(0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDirectory folder;
        auto executor = std::make_shared<FakeDefaultsExecutor>();
        auto store = std::make_shared<TweakSnapshotStore>(folder.path());
        std::string id = "dock.tilesize";
        TweakValue live = c.live;
        std::optional<TweakValue> baseline = c.baseline;
        std::optional<TweakValue> stored = c.stored;
        if (c.name.starts_with("within")) {
            id = "dock.autohide-delay";
            baseline = F(0.2);
            live = F(0.2004);
            stored = F(0.2004);
        }
        const TweakDescriptor& descriptor = tweak(id);
        if (baseline) {
            store->saveOriginalBaseline({{id, *baseline}});
        }
        executor->set(descriptor.domain, descriptor.key, live);
        TweakEngine engine(catalog_, executor, store);

        const TweakChangeRecord record = engine.rollbackTweak(id);
        EXPECT_EQ(record.source, "rollback");
        EXPECT_EQ(record.previousValue, live);
        EXPECT_EQ(executor->stored(descriptor.domain, descriptor.key), stored);
        EXPECT_EQ(executor->calls(Op::write).size() + executor->calls(Op::deleteKey).size(),
                  c.changes ? 1u : 0u);
        EXPECT_EQ(store->loadHistory().size(), c.changes ? 1u : 0u);
        EXPECT_EQ(record.newValue, stored.value_or(U()));
        // The baseline survives a rollback.
        if (baseline) {
            EXPECT_EQ(store->loadOriginalBaseline().at(id), *baseline);
        }
    }
}

// A baseline holds what this Mac had, which may lie outside the catalog's slider range.
TEST_F(RollbackTest, RestoresABaselineOutsideTheRange) {
    store().saveOriginalBaseline({{"input.key-repeat", I(120)}});
    setLive("input.key-repeat", I(2));
    const TweakChangeRecord record = engine().rollbackTweak("input.key-repeat");
    EXPECT_EQ(record.newValue, I(120));
    EXPECT_EQ(live("input.key-repeat"), I(120));
    // An ordinary change keeps the full check.
    EXPECT_THROW(engine().apply(I(120), "input.key-repeat", "manual"), TweakEngineError);
}

TEST_F(RollbackTest, Refusals) {
    EXPECT_THROW(engine().rollbackTweak("nope.tweak"), TweakEngineError);
    try {
        engine().rollbackTweak("privacy.guided");
        FAIL() << "expected guidedManualOnly";
    } catch (const TweakEngineError& error) {
        EXPECT_EQ(error.errorCase(), TweakEngineError::Case::guidedManualOnly);
    }
    EXPECT_TRUE(fake().calls().empty());
}

TEST_F(EngineTest, FactoryResetWritesTheMacOSDefault) {
    setLive("dock.tilesize", I(64));
    const TweakChangeRecord record = engine().resetToFactoryDefault("dock.tilesize");
    EXPECT_EQ(record.source, "factory-default");
    EXPECT_EQ(record.newValue, I(48));
    EXPECT_EQ(live("dock.tilesize"), I(48));

    setLive("appearance.font-smoothing", I(1));
    EXPECT_EQ(engine().resetToFactoryDefault("appearance.font-smoothing").newValue, U());
    EXPECT_FALSE(live("appearance.font-smoothing"));

    EXPECT_THROW(engine().resetToFactoryDefault("privacy.guided"), TweakEngineError);
    EXPECT_THROW(engine().resetToFactoryDefault("nope.tweak"), TweakEngineError);
}

}  // namespace
}  // namespace dovrel
