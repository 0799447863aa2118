// Snapshots, history and service restarts, over the fake executor.

#include "dovrel/core/engine/TweakEngine.h"

#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "dovrel/core/store/TweakSnapshotStoreError.h"
#include "tests/dovrel/core/engine/TweakEngineTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace dovrel {
namespace {

using namespace testing;

class SnapshotTest : public EngineTest {};

TEST_F(SnapshotTest, FreshEngineReadsEverythingFirstContainersIncluded) {
    setLive("dock.tilesize", I(64));
    setLive("apps.safari-develop", B(true));
    const TweakSnapshot snapshot = engine().createSnapshot("  Before upgrade \n", "  ");

    EXPECT_EQ(snapshot.name, "Before upgrade");
    EXPECT_EQ(snapshot.notes, std::optional<std::string>(""));
    EXPECT_EQ(fake().calls(Op::readDomain).size(), 7u);
    // Every tweak that is not guided, absent keys as `unset`.
    EXPECT_EQ(snapshot.entries.size(), catalog_.size() - 1);
    EXPECT_FALSE(snapshot.entries.contains("privacy.guided"));
    EXPECT_EQ(snapshot.entries.at("dock.tilesize"), I(64));
    EXPECT_EQ(snapshot.entries.at("apps.safari-develop"), B(true));
    EXPECT_EQ(snapshot.entries.at("finder.show-pathbar"), U());

    const auto stored = store().loadSnapshots();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].id, snapshot.id);
    EXPECT_EQ(stored[0].entries, snapshot.entries);
}

TEST_F(SnapshotTest, LaterSnapshotUsesTheCacheAndLeavesOutWhatWasNeverRead) {
    setLive("dock.tilesize", I(64));
    setLive("apps.safari-develop", B(true));
    engine().loadAllLiveStates(false);  // the container is a placeholder now
    setLive("dock.tilesize", I(30));
    fake().clearCalls();

    const TweakSnapshot snapshot = engine().createSnapshot("Later");
    EXPECT_TRUE(fake().calls().empty());
    EXPECT_FALSE(snapshot.notes.has_value());
    EXPECT_EQ(snapshot.entries.at("dock.tilesize"), I(64));
    // Restored later, an `unset` stand-in would delete the user's real Safari setting.
    EXPECT_FALSE(snapshot.entries.contains("apps.safari-develop"));
    EXPECT_FALSE(snapshot.entries.contains("apps.safari-status-bar"));
}

TEST_F(SnapshotTest, ValuesThatCouldNotBeReadAreLeftOut) {
    fake().denyDomain("com.apple.Safari");
    fake().makeUnreadable("com.apple.dock", "tilesize");
    const TweakSnapshot snapshot = engine().createSnapshot("Partial");
    EXPECT_FALSE(snapshot.entries.contains("apps.safari-develop"));
    EXPECT_FALSE(snapshot.entries.contains("dock.tilesize"));
    EXPECT_TRUE(snapshot.entries.contains("dock.autohide"));
}

TEST_F(SnapshotTest, BlankNameIsRefusedAndNothingIsSaved) {
    try {
        engine().createSnapshot(" \n ");
        FAIL() << "expected emptySnapshotName";
    } catch (const TweakSnapshotStoreError& error) {
        EXPECT_EQ(error, TweakSnapshotStoreError::emptySnapshotName());
    }
    EXPECT_TRUE(store().loadSnapshots().empty());
    // The reload made on the way stays.
    EXPECT_EQ(engine().currentState().liveValues.size(), catalog_.size());
}

TEST_F(SnapshotTest, DeleteAndClearTouchOnlyTheirFile) {
    const TweakSnapshot keep = engine().createSnapshot("Keep");
    const TweakSnapshot drop = engine().createSnapshot("Drop");
    engine().apply(B(true), "dock.autohide", "manual");

    engine().deleteSnapshot(drop.id);
    engine().deleteSnapshot(Uuid::random());  // unknown: rewrites, removes nothing
    TweakEngineStateSnapshot state = engine().currentState();
    ASSERT_EQ(state.snapshots.size(), 1u);
    EXPECT_EQ(state.snapshots[0].id, keep.id);
    EXPECT_EQ(state.history.size(), 1u);

    engine().clearHistory();
    state = engine().currentState();
    EXPECT_TRUE(state.history.empty());
    EXPECT_EQ(state.snapshots.size(), 1u);
    EXPECT_EQ(state.originalBaseline.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(storeFile("history.json")));
}

class RestartTest : public EngineTest {
  protected:
    void makePending(const std::vector<std::string>& tweakIds) {
        for (const std::string& id : tweakIds) {
            engine().apply(
                tweak(id).recommendedValue.isUnset() ? B(true) : tweak(id).recommendedValue, id,
                "manual");
        }
        fake().clearCalls();
    }
    std::vector<TweakServiceTarget> restartCalls() const {
        std::vector<TweakServiceTarget> targets;
        for (const auto& call : executor_->calls(Op::restartService)) {
            targets.push_back(call.target);
        }
        return targets;
    }
};

TEST_F(RestartTest, PendingServicesRestartInRawValueOrder) {
    makePending({"finder.show-pathbar", "dock.autohide", "system.flush"});
    const std::vector<TweakServiceTarget> expected = {
        TweakServiceTarget::cfprefsd, TweakServiceTarget::dock, TweakServiceTarget::finder};
    EXPECT_EQ(engine().restartPendingServices(), expected);
    EXPECT_EQ(restartCalls(), expected);
    EXPECT_TRUE(engine().currentState().pendingRestartTargets.empty());
}

TEST_F(RestartTest, FailedRestartStopsAndLeavesTheRestPending) {
    makePending({"finder.show-pathbar", "dock.autohide", "system.flush"});
    const auto failure = DefaultsExecutorError::commandFailed("killall Dock", 1, "boom");
    fake().failRestart(TweakServiceTarget::dock, failure);
    try {
        engine().restartPendingServices();
        FAIL() << "expected the restart failure";
    } catch (const DefaultsExecutorError& error) {
        EXPECT_EQ(error, failure);
    }
    EXPECT_EQ(restartCalls(),
              (std::vector{TweakServiceTarget::cfprefsd, TweakServiceTarget::dock}));
    EXPECT_EQ(engine().currentState().pendingRestartTargets,
              (std::set{TweakServiceTarget::dock, TweakServiceTarget::finder}));
}

TEST_F(RestartTest, SingleRestart) {
    makePending({"dock.autohide"});
    engine().restartService(TweakServiceTarget::none);
    EXPECT_TRUE(restartCalls().empty());

    engine().restartService(TweakServiceTarget::finder);  // not pending: restarted all the same
    EXPECT_EQ(restartCalls(), std::vector{TweakServiceTarget::finder});
    EXPECT_EQ(engine().currentState().pendingRestartTargets, std::set{TweakServiceTarget::dock});

    fake().failRestart(TweakServiceTarget::dock, DefaultsExecutorError::disallowedProcess("Dock"));
    EXPECT_THROW(engine().restartService(TweakServiceTarget::dock), DefaultsExecutorError);
    EXPECT_EQ(engine().currentState().pendingRestartTargets, std::set{TweakServiceTarget::dock});
}

TEST_F(RestartTest, DismissForgetsWithoutRestarting) {
    makePending({"dock.autohide", "screenshots.name"});
    engine().dismissPendingRestarts();
    EXPECT_TRUE(engine().currentState().pendingRestartTargets.empty());
    EXPECT_TRUE(engine().restartPendingServices().empty());
    EXPECT_TRUE(fake().calls().empty());
}

}  // namespace
}  // namespace dovrel
