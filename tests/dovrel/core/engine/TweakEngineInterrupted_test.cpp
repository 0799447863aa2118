// Changes a process does not live to finish, over the fake executor: each change's record is
// stored right after its write (batches too), each change is journalled while it is made, a
// stopped engine ends a batch between two changes, and what an ended process left half done is
// settled by the next engine.

#include "dovrel/core/engine/TweakEngine.h"

#include "dovrel/core/engine/TweakEngineStopped.h"
#include "dovrel/core/store/TweakChangeJournal.h"
#include "tests/dovrel/core/engine/JournalledEngineTest.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dovrel {
namespace {

using namespace testing;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

using InterruptedChangeTest = JournalledEngineTest;

TEST_F(InterruptedChangeTest, ABatchStoresEachRecordRightAfterItsWriteAndJournalsTheChange) {
    struct Seen {
        std::string key;
        std::size_t recordsBefore = 0;
        std::string journal;
    };
    std::vector<Seen> seen;
    watched_->beforeWrite = [&](const std::string& key) {
        seen.push_back({key, store().loadHistory().size(), journalText()});
    };

    const TweakBatchReport report = engine().applyValuesBatchDetailed(
        {{"dock.autohide", B(true)}, {"dock.tilesize", I(64)}, {"finder.show-pathbar", B(true)}},
        "profile:test", false, true);

    ASSERT_EQ(report.applied.size(), 3u);
    ASSERT_EQ(seen.size(), 3u);
    for (std::size_t index = 0; index < seen.size(); ++index) {
        SCOPED_TRACE(seen[index].key);
        EXPECT_EQ(seen[index].recordsBefore, index) << "the records of the changes before it";
        // The change about to be written is on disk, and only that one.
        EXPECT_EQ(test_support::linesOf(seen[index].journal).size(), 1u) << seen[index].journal;
        EXPECT_NE(seen[index].journal.find(report.applied[index].id.toString()), std::string::npos);
    }
    EXPECT_EQ(historyIds(),
              (std::vector<std::string>{"finder.show-pathbar", "dock.tilesize", "dock.autohide"}));
    EXPECT_EQ(journalText(), "") << "every change finished";
}

TEST_F(InterruptedChangeTest, AStoppedEngineEndsTheBatchBetweenTwoChangesWithTheirRecords) {
    int writes = 0;
    watched_->beforeWrite = [&](const std::string&) {
        if (++writes == 2) {
            engine().stopChanges();  // the program begins to end while the second is written
        }
    };

    EXPECT_THROW(engine().applyValuesBatchDetailed({{"dock.autohide", B(true)},
                                                    {"dock.tilesize", I(64)},
                                                    {"finder.show-pathbar", B(true)}},
                                                   "profile:test", true, true),
                 TweakEngineStopped);

    EXPECT_EQ(writes, 2) << "the change being written is finished, the next one never begins";
    EXPECT_EQ(live("dock.tilesize"), I(64));
    EXPECT_FALSE(live("finder.show-pathbar"));
    EXPECT_EQ(historyIds(), (std::vector<std::string>{"dock.tilesize", "dock.autohide"}));
    EXPECT_TRUE(fake().calls(Op::restartService).empty()) << "a stopped batch restarts nothing";
    EXPECT_TRUE(engine().waitForChangesToEnd(0ms));
    EXPECT_THROW(engine().apply(B(true), "finder.show-pathbar", "manual"), TweakEngineStopped);
    EXPECT_THROW(engine().applyValuesBatchDetailed({{"finder.show-pathbar", B(true)}}, "manual",
                                                   false, true),
                 TweakEngineStopped);
    EXPECT_FALSE(live("finder.show-pathbar"));
}

TEST_F(InterruptedChangeTest, TheNextEngineSettlesWhatAnEndedProcessLeftHalfDone) {
    struct Case {
        const char* name;
        std::optional<TweakValue> onDisk;  // what user defaults hold when the next engine looks
        bool unreadable = false;
        bool recordedAlready = false;  // the ended process stored the record, then ended
        bool begunLongAgo = true;
        bool arrivesOnFirstRead = false;  // its `defaults` child finishes a moment later
        std::size_t records = 0;
        bool entryKept = false;
    };
    const Case cases[] = {
        {.name = "the value is in place: recorded", .onDisk = I(64), .records = 1},
        {.name = "never written: forgotten", .onDisk = I(36), .records = 0},
        {.name = "recorded before the end: not twice",
         .onDisk = I(64),
         .recordedAlready = true,
         .records = 1},
        {.name = "cannot be read now: kept for later",
         .onDisk = I(64),
         .unreadable = true,
         .records = 0,
         .entryKept = true},
        {.name = "still on its way: waited for",
         .onDisk = I(36),
         .begunLongAgo = false,
         .arrivesOnFirstRead = true,
         .records = 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(storeFile(""));
        engine_.reset();
        watched_ = std::make_shared<WatchedExecutor>();
        executor_ = watched_;
        setLive("dock.tilesize", *c.onDisk);
        if (c.unreadable) {
            fake().makeUnreadable("com.apple.dock", "tilesize");
        }
        const TweakChangeRecord record{
            Uuid::random(), "dock.tilesize", I(36), I(64), std::chrono::system_clock::now(),
            "profile:test"};
        if (c.recordedAlready) {
            store().appendHistory({record});
        }
        leaveInterruptedChange(
            {record, std::chrono::system_clock::now() - (c.begunLongAgo ? 1h : 0h)});
        if (c.arrivesOnFirstRead) {
            watched_->afterRead = [this] { setLive("dock.tilesize", I(64)); };
        }

        engine().loadAllLiveStates(false);

        const auto history = store().loadHistory();
        ASSERT_EQ(history.size(), c.records);
        if (c.records == 1) {
            EXPECT_EQ(history[0].id, record.id);
            EXPECT_EQ(history[0].previousValue, I(36));
            EXPECT_EQ(history[0].newValue, I(64));
            EXPECT_EQ(store().loadOriginalBaseline().at("dock.tilesize"), I(36))
                << "a value changed without its original would lose it";
        }
        if (c.entryKept) {
            EXPECT_EQ(journalFiles(), 1u);
            EXPECT_NE(journalText().find(record.id.toString()), std::string::npos);
        } else {
            EXPECT_EQ(journalFiles(), 0u) << "the ended journal is gone";
        }
    }
}

TEST_F(InterruptedChangeTest, ARunningProcesssChangeIsNotSettled) {
    // Another process's change under way looks just like an ended one, but for its lock.
    TweakChangeJournal other(journalFolder());
    const TweakChangeRecord record{
        Uuid::random(), "dock.tilesize", I(36), I(64), std::chrono::system_clock::now() - 1h,
        "cli"};
    other.begin({record, record.timestamp});
    setLive("dock.tilesize", I(64));

    engine().loadAllLiveStates(false);

    EXPECT_TRUE(store().loadHistory().empty());
    EXPECT_NE(journalText().find(record.id.toString()), std::string::npos);
    other.end(record.id);
}

}  // namespace
}  // namespace dovrel
