// The snapshots and history of the engine's state copy: after the engine's own writes, after
// another writer of the same folder once the engine has reloaded, and after a failed write; the
// lists shared between copies, and the values the copy marks as not read.

#include "dovrel/core/engine/TweakEngine.h"

#include "tests/dovrel/core/engine/TweakEngineTestSupport.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>

namespace dovrel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class StateCopyTest : public EngineTest {
  protected:
    // A store object of its own over the same folder: a fresh read of the files, or the
    // command-line tool writing them from its own process.
    std::unique_ptr<TweakSnapshotStore> otherStore() const {
        return std::make_unique<TweakSnapshotStore>(folder_.path() / "store", 500);
    }

    void expectStateEqualsTheFiles() {
        const TweakEngineStateSnapshot state = engine().currentState();
        const auto fresh = otherStore();
        EXPECT_EQ(state.snapshots, fresh->loadSnapshots());
        EXPECT_EQ(state.history, fresh->loadHistory());
    }
};

TEST_F(StateCopyTest, AfterEveryWriteTheStateEqualsAFreshReadOfTheFiles) {
    engine().loadAllLiveStates(true);
    Uuid first;
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    const Step steps[] = {
        {"nothing written yet", [] {}},
        {"a first change", [&] { engine().apply(I(64), "dock.tilesize", "manual"); }},
        {"a second change", [&] { engine().apply(I(70), "dock.tilesize", "manual"); }},
        {"a batch", [&] { engine().applyCategoryRecommended(TweakCategory::finder, false); }},
        {"a rollback", [&] { engine().rollbackTweak("dock.tilesize"); }},
        {"a snapshot", [&] { first = engine().createSnapshot("First").id; }},
        {"another snapshot", [&] { engine().createSnapshot("Second"); }},
        {"a deleted snapshot", [&] { engine().deleteSnapshot(first); }},
        {"an import through the engine's store",
         [&] {
             const TweakSnapshot shown = engine().currentState().snapshots.front();
             store().importSnapshotData(store().exportSnapshotData(shown));
         }},
        {"a cleared history", [&] { engine().clearHistory(); }},
        {"a change after the clear", [&] { engine().apply(B(true), "dock.autohide", "manual"); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        expectStateEqualsTheFiles();
    }
    EXPECT_EQ(engine().currentState().snapshots.size(), 2u);
    EXPECT_EQ(engine().currentState().history.size(), 1u);
}

TEST_F(StateCopyTest, AnotherWritersRecordsShowAfterTheReload) {
    engine().apply(B(true), "dock.autohide", "manual");
    ASSERT_EQ(engine().currentState().history.size(), 1u);

    const auto tool = otherStore();
    tool->appendHistory({TweakChangeRecord{Uuid::random(), "finder.show-pathbar", B(false), B(true),
                                           std::chrono::system_clock::now(), "cli"}});
    tool->saveSnapshot(TweakSnapshot{Uuid::random(),
                                     "From the tool",
                                     std::chrono::system_clock::now(),
                                     std::nullopt,
                                     {{"dock.autohide", B(true)}}});
    // What the tool's data-changed signal leads to in the application.
    engine().loadAllLiveStates(false);

    const TweakEngineStateSnapshot state = engine().currentState();
    ASSERT_EQ(state.history.size(), 2u);
    EXPECT_EQ(state.history.front().source, "cli");
    ASSERT_EQ(state.snapshots.size(), 1u);
    EXPECT_EQ(state.snapshots.front().name, "From the tool");

    // The engine's next write goes on top of the file, the tool's record included.
    engine().apply(B(false), "dock.autohide", "manual");
    expectStateEqualsTheFiles();
    EXPECT_EQ(engine().currentState().history.size(), 3u);
}

// Rewrites a document in place with one name swapped for another of the same length, and gives
// it back its modification time: the same file, to the byte count and the nanosecond, with
// different content. Only a read of the file can tell.
void swapNameKeepingTheStamp(const fs::path& file, const std::string& from, const std::string& to) {
    ASSERT_EQ(from.size(), to.size());
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const auto at = bytes.find(from);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, from.size(), to);
    {
        std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    ASSERT_EQ(after.st_ino, before.st_ino);
    ASSERT_EQ(after.st_size, before.st_size);
}

// A reload learns of what other processes wrote; it reads a list again only when its file's bytes
// are other than the ones it was read from, since a store of thousands of snapshots takes seconds
// and hundreds of megabytes to read. A file rewritten to the same inode, size and modification
// time is still another file. A list the engine's own write gave back is read again at the next
// reload whatever its file looks like.
TEST_F(StateCopyTest, AReloadReadsAgainOnlyTheFilesThatChanged) {
    const auto tool = otherStore();
    struct Case {
        const char* name;
        // Run after the engine has shown the snapshot "Alpha" and before its reload.
        std::function<void()> meanwhile;
        std::string shown;
    };
    const Case cases[] = {
        {"the same file", [] {}, "Alpha"},
        {"the file rewritten in place to the same inode, size and time",
         [&] { swapNameKeepingTheStamp(storeFile("snapshots.json"), "Alpha", "Omega"); }, "Omega"},
        {"the file replaced by another process",
         [&] {
             TweakSnapshot renamed = tool->loadSnapshots().front();
             renamed.name = "Omega";
             tool->saveSnapshot(renamed);
         },
         "Omega"},
        {"the file rewritten in place, its time changed",
         [&] {
             swapNameKeepingTheStamp(storeFile("snapshots.json"), "Alpha", "Omega");
             fs::last_write_time(
                 storeFile("snapshots.json"),
                 fs::last_write_time(storeFile("snapshots.json")) + std::chrono::seconds(2));
         },
         "Omega"},
        {"the file gone", [&] { fs::remove(storeFile("snapshots.json")); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(storeFile("snapshots.json"));
        tool->saveSnapshot(TweakSnapshot{
            Uuid::random(), "Alpha", std::chrono::system_clock::now(), std::nullopt, {}});
        engine().loadAllLiveStates(false);
        ASSERT_EQ(engine().currentState().snapshots.size(), 1u);
        ASSERT_EQ(engine().currentState().snapshots.front().name, "Alpha");

        c.meanwhile();
        engine().loadAllLiveStates(false);
        const auto snapshots = engine().currentState().snapshots;
        EXPECT_EQ(snapshots.empty() ? std::string() : snapshots.front().name, c.shown);
    }

    // After the engine's own write the file is read again at the next reload, even unchanged
    // to its stamp.
    fs::remove(storeFile("snapshots.json"));
    engine().loadAllLiveStates(false);
    engine().createSnapshot("Alpha");
    swapNameKeepingTheStamp(storeFile("snapshots.json"), "Alpha", "Omega");
    engine().loadAllLiveStates(false);
    ASSERT_EQ(engine().currentState().snapshots.size(), 1u);
    EXPECT_EQ(engine().currentState().snapshots.front().name, "Omega");
}

TEST_F(StateCopyTest, AFailedWriteLeavesNoStaleCopy) {
    struct Case {
        const char* document;
        std::function<void()> failingWrite;
        TweakValue autohide;  // a change that leaves a record before the document goes
    };
    const Case cases[] = {
        // The change stands and fails; its record waits for the history to be writable again.
        {"history.json",
         [&] { EXPECT_ANY_THROW(engine().apply(I(40), "dock.tilesize", "manual")); }, B(true)},
        {"snapshots.json", [&] { EXPECT_ANY_THROW(engine().createSnapshot("Blocked")); }, B(false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        engine().apply(c.autohide, "dock.autohide", "manual");
        engine().createSnapshot("Kept");
        ASSERT_FALSE(engine().currentState().history.empty());
        // Meanwhile something outside this process leaves no document where one was (a folder
        // in its place reads as empty and fails every write).
        fs::remove(storeFile(c.document));
        fs::create_directory(storeFile(c.document));

        c.failingWrite();
        expectStateEqualsTheFiles();
        fs::remove(storeFile(c.document));
    }
    EXPECT_TRUE(warnings().empty());
}

// The window takes a copy after every change: with thousands of snapshots, copying them each time
// cost hundreds of milliseconds a flip. Copies share the lists the engine keeps; a write hands on
// a new list, shared by the copies after it.
TEST_F(StateCopyTest, CopiesShareTheStoredListsInsteadOfCopyingThem) {
    engine().createSnapshot("Kept");
    engine().apply(B(true), "dock.autohide", "manual");
    const TweakEngineStateSnapshot first = engine().currentState();
    engine().apply(B(false), "dock.autohide", "manual");
    const TweakEngineStateSnapshot second = engine().currentState();
    const TweakEngineStateSnapshot third = engine().currentState();
    ASSERT_EQ(second.snapshots.size(), 1u);
    ASSERT_EQ(second.history.size(), 2u);
    EXPECT_EQ(&first.snapshots.front(), &second.snapshots.front());
    EXPECT_NE(&first.history.front(), &second.history.front());
    EXPECT_EQ(&second.history.front(), &third.history.front());
    expectStateEqualsTheFiles();
}

// What stands in liveValues for a value that was not read (an `unset`) is named as such, so that
// a front end shows it as unknown rather than as unset: a protected container the reload left
// out, a read that failed, a guided tweak. A change gives its tweak a real value.
TEST_F(StateCopyTest, TheCopyNamesTheValuesThatWereNotRead) {
    fake().makeUnreadable("com.apple.finder", "ShowPathbar");
    engine().loadAllLiveStates(false);
    const std::set<std::string> notRead{"apps.safari-develop", "apps.safari-status-bar",
                                        "finder.show-pathbar", "privacy.guided"};
    EXPECT_EQ(engine().currentState().placeholderTweakIds, notRead);

    engine().apply(B(true), "apps.safari-develop", "manual");
    std::set<std::string> afterTheChange = notRead;
    afterTheChange.erase("apps.safari-develop");
    EXPECT_EQ(engine().currentState().placeholderTweakIds, afterTheChange);

    engine().loadAllLiveStates(true);
    EXPECT_EQ(engine().currentState().placeholderTweakIds,
              (std::set<std::string>{"finder.show-pathbar", "privacy.guided"}));
}

}  // namespace
}  // namespace dovrel
