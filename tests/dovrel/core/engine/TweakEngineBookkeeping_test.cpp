// Changes under faults of their bookkeeping, over the fake executor: a history that cannot be
// written (as on a full disk), a folder of changes under way that cannot be used, changes of one
// tweak asked for at once (in one process or two), what an ended process left behind, and the
// baseline's writes.

#include "dovrel/core/engine/TweakEngine.h"

#include "dovrel/core/engine/DefaultsFailureText.h"
#include "dovrel/core/engine/TweakBookkeepingError.h"
#include "dovrel/core/store/TweakSnapshotStore.h"
#include "tests/dovrel/core/engine/JournalledEngineTest.h"
#include "tests/support/FileLockWaiters.h"
#include "tests/support/ImmutableFile.h"
#include "tests/support/TextFiles.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dovrel {
namespace {

using namespace testing;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Far above any real wait: only a broken engine comes near it.
constexpr auto kGenerousLimit = 60s;

class BookkeepingTest : public JournalledEngineTest {
  protected:
    // No record can be added to history.json while a folder stands in its place, as on a full
    // disk; removing the folder frees the way.
    void blockHistory() const { fs::create_directories(storeFile("history.json")); }
    void unblockHistory() const { fs::remove_all(storeFile("history.json")); }
    // The same fault where no look before a change sees it: history.json is fit to replace, but
    // the store's own lock cannot be taken, so no record is added.
    void blockStoreWrites() const {
        fs::remove(storeFile(".lock"));
        fs::create_directories(storeFile(".lock"));
    }
    void unblockStoreWrites() const { fs::remove(storeFile(".lock")); }
    // The change of `tweakId` whose disk fills while its value is written: what it threw.
    std::string changeWhileStoreFills(const TweakValue& value, const std::string& tweakId) {
        watched_->beforeWrite = [this](const std::string&) { blockStoreWrites(); };
        const std::string failure = failureOf([&] { engine().apply(value, tweakId, "manual"); });
        watched_->beforeWrite = {};
        return failure;
    }

    // What a change threw, as the front ends show it.
    static std::string failureOf(const std::function<void()>& change) {
        try {
            change();
        } catch (const std::exception& failure) {
            return failure.what();
        }
        ADD_FAILURE() << "the change was reported as done";
        return {};
    }
    fs::path tweakLock(const std::string& tweakId) const {
        return journalFolder() / (tweakId + ".lock");
    }
};

TEST_F(BookkeepingTest, AChangeWhoseRecordCannotBeStoredIsReportedAndRecordedLater) {
    struct Case {
        const char* name;
        bool processEnds;  // the engine ends before the history can be written again
    };
    const Case cases[] = {{"by the same engine", false}, {"by the next engine", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine_.reset();
        fs::remove_all(storeFile(""));
        setLive("dock.tilesize", I(36));
        // The disk fills while the value is written, after the history was found fit to write.
        watched_->beforeWrite = [this](const std::string&) { blockHistory(); };

        const std::string failure =
            failureOf([this] { engine().apply(I(64), "dock.tilesize", "manual"); });
        watched_->beforeWrite = {};

        EXPECT_NE(failure.find("'dock.tilesize' was changed"), std::string::npos) << failure;
        EXPECT_NE(failure.find("could not be added to the history"), std::string::npos) << failure;
        EXPECT_NE(failure.find(journalFolder().string()), std::string::npos) << failure;
        EXPECT_EQ(live("dock.tilesize"), I(64)) << "the value was written";
        EXPECT_NE(journalText().find("\"begin\""), std::string::npos)
            << "the change stays under way";

        if (c.processEnds) {
            engine_.reset();
        }
        unblockHistory();
        engine().loadAllLiveStates(false);

        const auto history = store().loadHistory();
        ASSERT_EQ(history.size(), 1u);
        EXPECT_EQ(history[0].previousValue, I(36));
        EXPECT_EQ(history[0].newValue, I(64));
        EXPECT_EQ(journalText(), "") << "nothing left under way";
    }
}

TEST_F(BookkeepingTest, ABatchStopsAtTheFirstRecordThatCannotBeStored) {
    watched_->beforeWrite = [this](const std::string&) { blockHistory(); };

    const std::string failure = failureOf([this] {
        engine().applyValuesBatchDetailed({{"dock.autohide", B(true)},
                                           {"dock.tilesize", I(64)},
                                           {"finder.show-pathbar", B(true)}},
                                          "profile:test", true, true);
    });

    EXPECT_NE(failure.find("'dock.autohide' was changed"), std::string::npos) << failure;
    EXPECT_EQ(fake().calls(Op::write).size(), 1u) << "nothing after the change without a record";
    EXPECT_EQ(live("dock.autohide"), B(true));
    EXPECT_FALSE(live("dock.tilesize"));
    EXPECT_TRUE(fake().calls(Op::restartService).empty());

    engine_.reset();
    unblockHistory();
    engine().loadAllLiveStates(false);
    EXPECT_EQ(historyIds(), std::vector<std::string>{"dock.autohide"});
    EXPECT_EQ(journalFiles(), 0u);
}

// Nothing a change could not be recorded in is worked around: a folder or FIFO where history.json
// belongs is found before the first change, and nothing is changed. The change used to be written
// and then fail for want of its record, one more value each time.
TEST_F(BookkeepingTest, NothingIsChangedWhileTheHistoryCanTakeNoRecord) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& history)> spoil;
        std::string why;
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& history) { fs::create_directories(history); },
         "(Is a directory)"},
        {"a FIFO", [](const fs::path& history) { ASSERT_EQ(::mkfifo(history.c_str(), 0600), 0); },
         "(Not a regular file)"},
    };
    setLive("dock.tilesize", I(36));
    store().saveOriginalBaseline({{"dock.tilesize", I(36)}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(storeFile("history.json"));
        c.spoil(storeFile("history.json"));
        const std::function<void()> changes[] = {
            [this] { engine().apply(I(64), "dock.tilesize", "manual"); },
            [this] { engine().rollbackTweak("dock.tilesize"); },
            [this] {
                engine().applyValuesBatchDetailed({{"dock.tilesize", I(64)}}, "profile:test", false,
                                                  true);
            },
        };
        for (const auto& change : changes) {
            const std::string failure = failureOf(change);
            EXPECT_NE(failure.find("Nothing was changed"), std::string::npos) << failure;
            EXPECT_NE(failure.find(storeFile("history.json").string() + "' " + c.why),
                      std::string::npos)
                << failure;
        }
    }
    EXPECT_TRUE(fake().calls(Op::write).empty());
    EXPECT_TRUE(fake().calls(Op::deleteKey).empty());
    EXPECT_EQ(live("dock.tilesize"), I(36));
}

// Readable is not enough: a record is added by renaming a new file over history.json, which an
// immutable file or an immutable (or, for anyone but root, read-only) folder refuses. The check
// used to open the file for reading only, and each change then wrote one more value and failed.
TEST_F(BookkeepingTest, NothingIsChangedWhileTheHistoryCannotBeReplaced) {
    setLive("dock.tilesize", I(36));
    store().saveOriginalBaseline({{"dock.tilesize", I(36)}});
    test_support::writeFile(storeFile("history.json"), "[]");
    fs::create_directories(journalFolder());
    struct Case {
        const char* name;
        fs::path frozen;
        std::string advice;
    };
    const Case cases[] = {
        {"an immutable history.json", storeFile("history.json"),
         "The file may not be changed: check its attributes (immutable, append-only) and its "
         "permissions."},
        {"an immutable data folder", storeFile(""),
         "Its folder '" + storeFile("").parent_path().string() + "' may not be changed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::ScopedImmutable frozen(c.frozen);
        if (!frozen.applied()) {
            GTEST_SKIP() << "this process cannot mark files immutable";
        }
        const std::function<void()> changes[] = {
            [this] { engine().apply(I(64), "dock.tilesize", "manual"); },
            [this] { engine().rollbackTweak("dock.tilesize"); },
            [this] {
                engine().applyValuesBatchDetailed({{"dock.tilesize", I(64)}}, "profile:test", false,
                                                  true);
            },
        };
        for (const auto& change : changes) {
            const std::string failure = failureOf(change);
            EXPECT_NE(failure.find("Nothing was changed"), std::string::npos) << failure;
            EXPECT_NE(
                failure.find(storeFile("history.json").string() + "' (Operation not permitted)"),
                std::string::npos)
                << failure;
            // Moving the file out of the way, the advice this used to give, fails here too.
            EXPECT_EQ(failure.find("Move it out of the way"), std::string::npos) << failure;
            EXPECT_NE(failure.find(c.advice), std::string::npos) << failure;
        }
    }
    EXPECT_TRUE(fake().calls(Op::write).empty());
    EXPECT_TRUE(fake().calls(Op::deleteKey).empty());
    EXPECT_EQ(live("dock.tilesize"), I(36));

    // Writable again: the change goes through.
    engine().apply(I(64), "dock.tilesize", "manual");
    EXPECT_EQ(historyIds(), std::vector<std::string>{"dock.tilesize"});
}

// The disk fills while a value is written, and no look before a change can tell: the change's
// record waits in the journal. Until the history takes it nothing further is changed, since a
// change made meanwhile would be recorded before it or, once it replaced the value, make the
// waiting change look as if its value never arrived, and lose it. Once the history can be written
// the waiting record is stored first, whatever the tweak's value is by then.
TEST_F(BookkeepingTest, WhileARecordWaitsNothingFurtherIsChangedAndItIsStoredFirst) {
    struct Case {
        const char* name;
        bool processEnds;  // the engine that made the change ends before the next one
    };
    const Case cases[] = {{"by the same engine", false}, {"by the next engine", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine_.reset();
        fs::remove_all(storeFile(""));
        setLive("dock.autohide", B(false));
        setLive("dock.tilesize", I(36));
        const std::string first = changeWhileStoreFills(B(true), "dock.autohide");
        EXPECT_NE(first.find("'dock.autohide' was changed"), std::string::npos) << first;
        if (c.processEnds) {
            engine_.reset();
        }

        const std::size_t writes = fake().calls(Op::write).size();
        const std::function<void()> changes[] = {
            [this] { engine().apply(B(false), "dock.autohide", "manual"); },
            [this] { engine().rollbackTweak("dock.autohide"); },
            [this] { engine().apply(I(64), "dock.tilesize", "manual"); },
            [this] {
                engine().applyValuesBatchDetailed(
                    {{"dock.autohide", B(false)}, {"dock.tilesize", I(64)}}, "profile:test", false,
                    true);
            },
        };
        for (const auto& change : changes) {
            const std::string refused = failureOf(change);
            EXPECT_NE(refused.find("Nothing was changed: the changes of 'dock.autohide' are "
                                   "waiting for their records"),
                      std::string::npos)
                << refused;
            EXPECT_NE(refused.find(storeFile("history.json").string() + "' (" +
                                   storeFile(".lock").string() +
                                   ": A folder stands where the lock file should be)"),
                      std::string::npos)
                << refused;
        }
        EXPECT_EQ(fake().calls(Op::write).size(), writes) << "nothing further was written";
        EXPECT_TRUE(fake().calls(Op::deleteKey).empty());
        EXPECT_EQ(live("dock.autohide"), B(true));
        EXPECT_EQ(live("dock.tilesize"), I(36));

        // Someone else changes the value meanwhile; the change still happened.
        setLive("dock.autohide", U());
        unblockStoreWrites();
        engine().loadAllLiveStates(false);
        auto history = store().loadHistory();
        ASSERT_EQ(history.size(), 1u);
        EXPECT_EQ(history[0].previousValue, B(false));
        EXPECT_EQ(history[0].newValue, B(true));
        EXPECT_EQ(journalText(), "") << "nothing left under way";

        engine().apply(B(false), "dock.autohide", "manual");
        history = store().loadHistory();
        ASSERT_EQ(history.size(), 2u);
        EXPECT_EQ(history[0].newValue, B(false)) << "the later change is recorded after it";
        EXPECT_EQ(history[1].newValue, B(true));
    }
}

// A change that waits for another change of its tweak (here another process's, holding the
// tweak's lock) says so once after a moment, and goes on waiting until that change ends; one
// that does not wait says nothing.
TEST_F(BookkeepingTest, AChangeThatWaitsForAnotherChangeOfItsTweakSaysSoOnce) {
    setLive("dock.autohide", B(false));
    std::mutex noticed;
    std::vector<std::string> notices;
    engine().setWaitNotice([&](const std::string& tweakId) {
        std::lock_guard lock(noticed);
        notices.push_back(tweakId);
    });
    const auto noticeCount = [&] {
        std::lock_guard lock(noticed);
        return notices.size();
    };
    engine().apply(B(true), "dock.autohide", "manual");
    EXPECT_EQ(noticeCount(), 0u);

    const int other = ::open(tweakLock("dock.autohide").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    auto waiting = std::async(std::launch::async,
                              [this] { engine().apply(B(false), "dock.autohide", "manual"); });
    ASSERT_TRUE(test_support::waitUntil([&] { return noticeCount() > 0; }, kGenerousLimit));
    EXPECT_EQ(waiting.wait_for(0s), std::future_status::timeout) << "it went on waiting";
    ::close(other);
    waiting.get();

    EXPECT_EQ(notices, std::vector<std::string>{"dock.autohide"});
    EXPECT_EQ(live("dock.autohide"), B(false));
}

// A tweak lock that cannot be opened (a folder in its place, a link to itself) is refused as an
// unusable folder of changes under way is, naming the lock; the failure used to leave the engine
// as an exception nobody expected and end the command-line tool by SIGABRT.
TEST_F(BookkeepingTest, NothingIsChangedWhileATweakLockCannotBeOpened) {
    setLive("dock.tilesize", I(36));
    fs::create_directories(journalFolder());
    // A link is never followed: as root, the lock's open would make an empty file wherever it
    // points.
    const fs::path planted = storeFile("") / ".." / "planted";
    const std::function<void(const fs::path&)> spoilers[] = {
        [](const fs::path& lock) { fs::create_directory(lock); },
        [](const fs::path& lock) { fs::create_symlink(lock.filename(), lock); },
        [&planted](const fs::path& lock) { fs::create_symlink(planted, lock); },
    };
    for (const auto& spoil : spoilers) {
        fs::remove_all(tweakLock("dock.tilesize"));
        spoil(tweakLock("dock.tilesize"));
        const std::function<void()> changes[] = {
            [this] { engine().apply(I(64), "dock.tilesize", "manual"); },
            [this] { engine().rollbackTweak("dock.tilesize"); },
            [this] {
                engine().applyValuesBatchDetailed(
                    {{"dock.autohide", B(true)}, {"dock.tilesize", I(64)}}, "profile:test", false,
                    true);
            },
        };
        for (const auto& change : changes) {
            try {
                change();
                ADD_FAILURE() << "the change was made";
            } catch (const TweakBookkeepingError& failure) {
                EXPECT_EQ(failure.errorCase(), TweakBookkeepingError::Case::journalUnusable);
                EXPECT_NE(std::string(failure.what()).find(tweakLock("dock.tilesize").string()),
                          std::string::npos)
                    << failure.what();
            }
        }
    }
    EXPECT_TRUE(fake().calls(Op::write).empty());
    EXPECT_FALSE(fs::exists(storeFile("baseline.json")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(planted))) << "made where the link pointed";
}

// A write or delete whose `defaults` was given up on may have changed the value or not: the
// change stays under way, the failure says the value may have been written, and the next look,
// by this engine or the next, records it when its value is in place and forgets it otherwise.
TEST_F(BookkeepingTest, AChangeWhoseWriteTimedOutIsSettledByItsValue) {
    struct Case {
        const char* name;
        TweakValue value;  // `unset`: a delete
        bool lands;        // the value arrived before `defaults` was given up on
        bool processEnds;  // the engine ends before the next look
        std::size_t records;
    };
    const Case cases[] = {
        {"written, found by the same engine", I(64), true, false, 1},
        {"written, found by the next engine", I(64), true, true, 1},
        {"never written", I(64), false, false, 0},
        {"deleted, found by the next engine", U(), true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine_.reset();
        fs::remove_all(storeFile(""));
        setLive("dock.tilesize", I(36));
        const auto givenUp = [&](const std::string& command) {
            if (c.lands) {
                setLive("dock.tilesize", c.value);
            }
            throw DefaultsFailureText::timedOut("com.apple.dock", "tilesize", command);
        };
        watched_->beforeWrite = [&](const std::string&) {
            givenUp("defaults write com.apple.dock tilesize");
        };
        watched_->beforeDelete = [&](const std::string&) {
            givenUp("defaults delete com.apple.dock tilesize");
        };

        const std::string failure =
            failureOf([&] { engine().apply(c.value, "dock.tilesize", "manual"); });
        watched_->beforeWrite = {};
        watched_->beforeDelete = {};

        EXPECT_NE(failure.find("The new value of 'dock.tilesize' may have been written: defaults "),
                  std::string::npos)
            << failure;
        EXPECT_NE(failure.find("Timed out waiting for macOS defaults."), std::string::npos)
            << failure;
        EXPECT_NE(failure.find(journalFolder().string()), std::string::npos) << failure;
        EXPECT_NE(journalText().find("\"begin\""), std::string::npos)
            << "the change stays under way";
        EXPECT_TRUE(store().loadHistory().empty());

        if (c.processEnds) {
            engine_.reset();
        }
        engine().loadAllLiveStates(false);

        const auto history = store().loadHistory();
        ASSERT_EQ(history.size(), c.records);
        if (c.records == 1) {
            EXPECT_EQ(history[0].previousValue, I(36));
            EXPECT_EQ(history[0].newValue, c.value);
        }
        EXPECT_EQ(journalText(), "") << "nothing left under way";
        EXPECT_EQ(store().loadOriginalBaseline().at("dock.tilesize"), I(36));
    }
}

TEST_F(BookkeepingTest, ABatchStopsAtAChangeWhoseWriteTimedOut) {
    watched_->beforeWrite = [this](const std::string& key) {
        if (key == "tilesize") {
            setLive("dock.tilesize", I(64));
            throw DefaultsFailureText::timedOut("com.apple.dock", "tilesize",
                                                "defaults write com.apple.dock tilesize");
        }
    };

    const std::string failure = failureOf([this] {
        engine().applyValuesBatchDetailed({{"dock.autohide", B(true)},
                                           {"dock.tilesize", I(64)},
                                           {"finder.show-pathbar", B(true)}},
                                          "profile:test", true, true);
    });
    watched_->beforeWrite = {};

    EXPECT_NE(failure.find("'dock.tilesize' may have been written"), std::string::npos) << failure;
    EXPECT_FALSE(live("finder.show-pathbar")) << "nothing after the change of unknown outcome";
    EXPECT_TRUE(fake().calls(Op::restartService).empty());
    EXPECT_EQ(historyIds(), std::vector<std::string>{"dock.autohide"});

    engine().applyValuesBatchDetailed({{"finder.show-pathbar", B(true)}}, "profile:test", false,
                                      true);
    EXPECT_EQ(historyIds(),
              (std::vector<std::string>{"finder.show-pathbar", "dock.tilesize", "dock.autohide"}));
    EXPECT_EQ(journalText(), "") << "nothing left under way";
}

TEST_F(BookkeepingTest, NothingIsChangedWhileTheJournalCannotBeWritten) {
    fs::create_directories(storeFile(""));
    test_support::writeFile(journalFolder(), "a file where the folder belongs");
    setLive("dock.tilesize", I(36));
    const std::function<void()> changes[] = {
        [this] { engine().apply(I(64), "dock.tilesize", "manual"); },
        [this] { engine().rollbackTweak("dock.tilesize"); },
        [this] {
            engine().applyValuesBatchDetailed({{"dock.tilesize", I(64)}}, "profile:test", false,
                                              true);
        },
    };
    for (const auto& change : changes) {
        const std::string failure = failureOf(change);
        EXPECT_NE(failure.find("Nothing was changed"), std::string::npos) << failure;
        EXPECT_NE(failure.find(journalFolder().string()), std::string::npos) << failure;
    }
    EXPECT_TRUE(fake().calls(Op::write).empty());
    EXPECT_TRUE(fake().calls(Op::deleteKey).empty());
    EXPECT_FALSE(fs::exists(storeFile("baseline.json")));
}

// An ended process's `defaults` child may finish its write after the process is gone: a rollback
// that judged the value before that write would find it "at its original" and let the late write
// stand.
TEST_F(BookkeepingTest, ARollbackSettlesWhatAnEndedProcessLeftBeforeItJudges) {
    setLive("dock.tilesize", I(48));
    store().saveOriginalBaseline({{"dock.tilesize", I(48)}});
    engine();
    // Another engine began the change a moment ago, within the time its write may still take,
    // and is gone.
    const auto now = std::chrono::system_clock::now();
    const TweakChangeRecord killed{Uuid::random(), "dock.tilesize", I(48), I(64), now, "cli"};
    TweakChangeJournal(journalFolder()).begin({killed, now});
    bool arrived = false;
    watched_->afterRead = [&] {
        if (!arrived) {
            arrived = true;  // the late write lands just after the first look
            setLive("dock.tilesize", I(64));
        }
    };

    const TweakChangeRecord rollback = engine().rollbackTweak("dock.tilesize");

    EXPECT_EQ(rollback.previousValue, I(64));
    EXPECT_EQ(rollback.newValue, I(48));
    EXPECT_EQ(live("dock.tilesize"), I(48));
    const auto history = store().loadHistory();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[1].id, killed.id) << "the ended process's change has its record";
    EXPECT_EQ(history[0].id, rollback.id);
}

TEST_F(BookkeepingTest, TwoChangesOfOneTweakRunOneAfterTheOther) {
    setLive("dock.autohide", B(false));
    engine().loadAllLiveStates(false);
    std::promise<void> firstWriting;
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<int> writes{0};
    watched_->beforeWrite = [&](const std::string&) {
        if (++writes == 1) {
            firstWriting.set_value();
            released.wait();
        }
    };

    std::thread first([this] { engine().apply(B(true), "dock.autohide", "manual"); });
    firstWriting.get_future().wait();
    std::atomic<bool> secondDone{false};
    std::thread second([&] {
        engine().apply(B(true), "dock.autohide", "manual");
        secondDone = true;
    });
    // The second change either waits for the first, as it must, or gets as far as its own write.
    EXPECT_TRUE(test_support::waitUntil(
        [&] {
            return writes >= 2 || secondDone ||
                   test_support::someoneWaitsForLock(tweakLock("dock.autohide"));
        },
        kGenerousLimit));
    release.set_value();
    first.join();
    second.join();

    EXPECT_EQ(writes, 1) << "the second change found the value in place";
    EXPECT_EQ(historyIds(), std::vector<std::string>{"dock.autohide"});
}

// Another process (an engine of its own over the same folder and user defaults) changes a tweak
// that a long batch has still to come to.
TEST_F(BookkeepingTest, AChangeElsewhereWaitsForTheBatchThatHoldsItsTweak) {
    setLive("dock.tilesize", I(36));
    engine();
    TweakEngine other(catalog_, executor_,
                      std::make_shared<TweakSnapshotStore>(folder_.path() / "store"));
    std::promise<void> batchWriting;
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    watched_->beforeWrite = [&](const std::string& key) {
        if (key == "autohide") {
            batchWriting.set_value();
            released.wait();
        }
    };

    std::thread batch([this] {
        engine().applyValuesBatchDetailed({{"dock.autohide", B(true)}, {"dock.tilesize", I(64)}},
                                          "profile:test", false, true);
    });
    batchWriting.get_future().wait();
    std::atomic<bool> otherDone{false};
    std::thread elsewhere([&] {
        other.apply(I(100), "dock.tilesize", "cli");
        otherDone = true;
    });
    EXPECT_TRUE(test_support::waitUntil(
        [&] { return otherDone || test_support::someoneWaitsForLock(tweakLock("dock.tilesize")); },
        kGenerousLimit));
    release.set_value();
    batch.join();
    elsewhere.join();

    // Oldest first, each record of the tweak starts from the value the one before it left.
    auto history = store().loadHistory();
    std::erase_if(history, [](const auto& record) { return record.tweakId != "dock.tilesize"; });
    ASSERT_EQ(history.size(), 2u);
    TweakValue before = I(36);
    for (auto record = history.rbegin(); record != history.rend(); ++record) {
        EXPECT_EQ(record->previousValue, before) << record->source;
        before = record->newValue;
    }
    EXPECT_EQ(live("dock.tilesize"), before);
}

TEST_F(BookkeepingTest, AChangeDatedInTheFutureIsPastItsGrace) {
    setLive("dock.tilesize", I(36));  // its value never arrived
    const auto later = std::chrono::system_clock::now() + 1h;
    leaveInterruptedChange({{Uuid::random(), "dock.tilesize", I(36), I(64), later, "cli"}, later});

    engine().loadAllLiveStates(false);

    EXPECT_EQ(fake().calls(Op::read).size(), 1u) << "one look decides; no write is waited for";
    EXPECT_TRUE(store().loadHistory().empty());
    EXPECT_EQ(journalFiles(), 0u);
}

TEST_F(BookkeepingTest, ABatchSavesAllItsOriginalsInOneWriteBeforeItsFirstChange) {
    setLive("dock.tilesize", I(36));
    std::vector<std::size_t> originalsAtWrite;
    watched_->beforeWrite = [&](const std::string&) {
        originalsAtWrite.push_back(store().loadOriginalBaseline().size());
    };
    const std::uint64_t revision = store().revision();

    const TweakBatchReport report = engine().applyValuesBatchDetailed(
        {{"dock.autohide", B(true)}, {"dock.tilesize", I(64)}, {"finder.show-pathbar", B(true)}},
        "profile:test", false, true);

    ASSERT_EQ(report.applied.size(), 3u);
    EXPECT_EQ(originalsAtWrite, (std::vector<std::size_t>{3, 3, 3}));
    EXPECT_EQ(store().revision() - revision, 1u + 3u) << "one baseline, one record per change";
    EXPECT_EQ(store().loadOriginalBaseline().at("dock.tilesize"), I(36));
}

// The advice that ends a refusal fits its cause: moving a file out of the way frees no disk and
// does nothing for a file or folder the system keeps from being changed. It used to be "Move it
// out of the way and try again." whatever the cause.
TEST(BookkeepingErrorTest, ARefusalAdvisesWhatFitsItsCause) {
    const fs::path history = "/data/Dovrel/history.json";
    const auto failure = [&](std::errc code, const fs::path& folder = {}) {
        return fs::filesystem_error("Could not replace file", history, folder,
                                    std::make_error_code(code));
    };
    struct Case {
        const char* name;
        fs::filesystem_error failure;
        std::string advice;
    };
    const Case cases[] = {
        {"a folder in its place", failure(std::errc::is_a_directory),
         "(Is a directory). Move it out of the way and try again."},
        {"a full disk", failure(std::errc::no_space_on_device),
         "(No space left on device). Free some space on its disk and try again."},
        {"an immutable file", failure(std::errc::operation_not_permitted),
         "(Operation not permitted). The file may not be changed: check its attributes"},
        {"a file without permission", failure(std::errc::permission_denied),
         "(Permission denied). The file may not be changed"},
        {"an immutable folder", failure(std::errc::operation_not_permitted, "/data/Dovrel"),
         "(Operation not permitted). Its folder '/data/Dovrel' may not be changed"},
        {"a read-only folder", failure(std::errc::permission_denied, "/data/Dovrel"),
         "(Permission denied). Its folder '/data/Dovrel' may not be changed"},
        {"a read-only disk", failure(std::errc::read_only_file_system),
         "(Read-only file system). Its folder '/data/Dovrel' may not be changed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto remedy = TweakBookkeepingError::remedyFor(c.failure);
        const std::string reason = TweakBookkeepingError::reasonOf(c.failure, history);
        const std::string history_ =
            TweakBookkeepingError::historyUnusable(history, reason, remedy).what();
        EXPECT_NE(history_.find("Nothing was changed: Dovrel cannot add records to its history '" +
                                history.string() + "' " + c.advice),
                  std::string::npos)
            << history_;
        const std::string baseline =
            TweakBookkeepingError::baselineUnusable("/data/Dovrel/baseline.json", reason, remedy)
                .what();
        EXPECT_NE(baseline.find("Nothing was changed: Dovrel cannot save the original values to "
                                "'/data/Dovrel/baseline.json' " +
                                c.advice),
                  std::string::npos)
            << baseline;
    }
}

// A baseline.json that cannot be replaced stops a change before its write, as it must (no change
// without its original on disk), but the tool said only "Error: Operation not permitted: <path>",
// as if something had failed half way. It is a refusal of the same kind as the history's.
TEST_F(BookkeepingTest, NothingIsChangedWhileTheBaselineCannotBeSaved) {
    setLive("dock.tilesize", I(36));
    struct Case {
        const char* name;
        std::function<bool()> spoil;  // false when this process cannot
        std::string says;
    };
    std::unique_ptr<test_support::ScopedImmutable> frozen;
    const Case cases[] = {
        {"a folder in its place",
         [this] { return fs::create_directories(storeFile("baseline.json") / "x"); },
         "(Not a regular file). Move it out of the way and try again."},
        {"an immutable baseline.json",
         [&] {
             test_support::writeFile(storeFile("baseline.json"), "{}");
             frozen = std::make_unique<test_support::ScopedImmutable>(storeFile("baseline.json"));
             return frozen->applied();
         },
         "(Operation not permitted). The file may not be changed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(storeFile("baseline.json"));
        if (!c.spoil()) {
            continue;
        }
        const std::function<void()> changes[] = {
            [this] { engine().apply(I(64), "dock.tilesize", "manual"); },
            [this] {
                engine().applyValuesBatchDetailed({{"dock.tilesize", I(64)}}, "profile:test", false,
                                                  true);
            },
        };
        for (const auto& change : changes) {
            try {
                change();
                ADD_FAILURE() << "the change was made";
            } catch (const TweakBookkeepingError& failure) {
                EXPECT_EQ(failure.errorCase(), TweakBookkeepingError::Case::baselineUnusable);
                const std::string said = failure.what();
                EXPECT_NE(said.find("Nothing was changed: Dovrel cannot save the original values "
                                    "to '" +
                                    storeFile("baseline.json").string() + "' " + c.says),
                          std::string::npos)
                    << said;
            }
        }
        frozen.reset();
    }
    EXPECT_TRUE(fake().calls(Op::write).empty());
    EXPECT_EQ(live("dock.tilesize"), I(36));
    EXPECT_TRUE(store().loadHistory().empty());
}

// A batch that stops because a record could not be added named only the change it stopped at:
// a user took it for a batch that did nothing. It says how many values it changed and recorded
// before.
TEST_F(BookkeepingTest, ABatchThatStopsForARecordSaysWhatItDidBefore) {
    struct Case {
        int blockedWrite;  // the write during which the disk fills
        std::string stoppedAt;
        std::string before;
    };
    const Case cases[] = {
        {1, "'dock.autohide' was changed", "Before it, 0 values were changed and recorded."},
        {2, "'dock.tilesize' was changed", "Before it, 1 value was changed and recorded."},
        {3, "'finder.show-pathbar' was changed", "Before it, 2 values were changed and recorded."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blockedWrite);
        engine_.reset();
        fs::remove_all(storeFile(""));
        setLive("dock.autohide", B(false));
        setLive("dock.tilesize", I(36));
        setLive("finder.show-pathbar", B(false));
        int writes = 0;
        watched_->beforeWrite = [&](const std::string&) {
            if (++writes == c.blockedWrite) {
                blockStoreWrites();
            }
        };
        const std::string failure = failureOf([this] {
            engine().applyValuesBatchDetailed({{"dock.autohide", B(true)},
                                               {"dock.tilesize", I(64)},
                                               {"finder.show-pathbar", B(true)}},
                                              "profile:test", false, true);
        });
        watched_->beforeWrite = {};
        unblockStoreWrites();
        EXPECT_NE(failure.find(c.stoppedAt), std::string::npos) << failure;
        EXPECT_NE(failure.find(c.before), std::string::npos) << failure;
        EXPECT_EQ(store().loadHistory().size(), static_cast<std::size_t>(c.blockedWrite - 1));
    }
    // A single change is no batch: nothing is said of changes before it.
    engine_.reset();
    fs::remove_all(storeFile(""));
    setLive("dock.autohide", B(true));
    const std::string single = changeWhileStoreFills(B(false), "dock.autohide");
    EXPECT_EQ(single.find("Before it"), std::string::npos) << single;
}

// Another process (a Studio, say) changed a tweak while the history could take no record, so the
// record waits in that process's own journal, which it keeps locked while it runs. Once the
// history can be written again, a change of the same tweak by the tool went ahead, and the
// Studio's record, stored later, landed after it: the newest record said Default -> ON while the
// value was OFF. Now the change is refused, with nothing changed, until that process has stored
// the record; other tweaks change freely. A process that ends meanwhile leaves its journal to
// the next change, which records it first and goes ahead.
TEST_F(BookkeepingTest, AChangeIsRefusedWhileAnotherRunningEngineHoldsItsTweaksRecord) {
    struct Case {
        const char* name;
        bool ownerEnds;  // the engine that made the change ends before storing its record
    };
    const Case cases[] = {{"the owner stores it", false}, {"the owner ends", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine_.reset();
        fs::remove_all(storeFile(""));
        setLive("dock.autohide", U());
        setLive("dock.tilesize", I(36));
        // The tool beside the Studio: an engine of its own over the same folder and defaults.
        auto tool = std::make_unique<TweakEngine>(
            catalog_, executor_, std::make_shared<TweakSnapshotStore>(folder_.path() / "store"));

        const std::string first = changeWhileStoreFills(B(true), "dock.autohide");
        EXPECT_NE(first.find("'dock.autohide' was changed"), std::string::npos) << first;
        unblockStoreWrites();

        const std::size_t writes = fake().calls(Op::write).size();
        const std::function<void()> refused[] = {
            [&] { tool->apply(B(false), "dock.autohide", "cli"); },
            [&] { tool->rollbackTweak("dock.autohide"); },
            [&] {
                tool->applyValuesBatchDetailed(
                    {{"dock.autohide", B(false)}, {"dock.tilesize", I(64)}}, "profile:test", false,
                    true);
            },
        };
        for (const auto& change : refused) {
            try {
                change();
                ADD_FAILURE() << "the change was made";
            } catch (const TweakBookkeepingError& failure) {
                EXPECT_EQ(failure.errorCase(),
                          TweakBookkeepingError::Case::recordsWaitingElsewhere);
                const std::string said = failure.what();
                EXPECT_NE(said.find("Nothing was changed: another running Dovrel holds changes of "
                                    "'dock.autohide' whose records are not in the history"),
                          std::string::npos)
                    << said;
                EXPECT_EQ(said.find('\n'), std::string::npos) << said;
            }
        }
        EXPECT_EQ(fake().calls(Op::write).size(), writes) << "nothing further was written";
        EXPECT_EQ(live("dock.autohide"), B(true));
        EXPECT_EQ(live("dock.tilesize"), I(36));
        // A tweak of no waiting record is not held up.
        tool->apply(I(48), "dock.tilesize", "cli");

        if (c.ownerEnds) {
            engine_.reset();
        } else {
            engine().settleInterruptedChanges();  // its next look
        }
        tool->apply(B(false), "dock.autohide", "cli");

        std::vector<std::string> autohide;
        for (const auto& record : store().loadHistory()) {
            if (record.tweakId == "dock.autohide") {
                autohide.push_back(record.previousValue.compactDisplay() + " -> " +
                                   record.newValue.compactDisplay());
            }
        }
        EXPECT_EQ(autohide, (std::vector<std::string>{"ON -> OFF", "Default -> ON"}));
        EXPECT_EQ(live("dock.autohide"), B(false));
    }
}

}  // namespace
}  // namespace dovrel
