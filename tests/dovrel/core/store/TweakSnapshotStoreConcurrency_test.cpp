// Two writers on one data folder: the windowed application and the command-line tool are two
// processes with a store each, and nothing either of them writes may be lost.

#include "dovrel/core/store/TweakSnapshotStore.h"

#include "tests/dovrel/core/store/StoreTestSupport.h"
#include "tests/support/ScopedTestHome.h"
#include "tests/support/TextFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace dovrel {
namespace {

using namespace store_testing;
using test_support::readFile;
using test_support::ScopedTestHome;
using test_support::writeFile;

// With the index % 10 test below, each writer saves six snapshots and six profiles, at indices 0,
// 10, 20, 30, 40 and 50.
constexpr int kWritesPerWriter = 60;

// Each writer appends its records one by one, records one baseline entry per record (all under
// ids of its own plus one id both want), saves snapshots and profiles.
void runWriter(const fs::path& folder, const std::string& name) {
    TweakSnapshotStore::Options options;
    // Silences the store's warnings; the writers judge success only by what is on disk afterwards.
    options.warn = [](const std::string&) {};
    TweakSnapshotStore store(folder, 10000, options);
    for (int index = 0; index < kWritesPerWriter; ++index) {
        const std::string tag = name + "-" + std::to_string(index);
        // The record's source is the writer's unique tag, which lets a loss be traced to one
        // write.
        store.appendHistory({changeRecord("x", index, tag)});
        // The tag key is this writer's alone. "shared" is written by both writers, each with its
        // own name, so the two writers collide on it.
        store.mergeOriginalBaseline(
            {{tag, TweakValue::makeInt(index)}, {"shared", TweakValue::makeString(name)}});
        if (index % 10 == 0) {
            store.saveSnapshot(snapshot(tag, index));
            store.saveCustomProfile(customProfile(tag));
        }
    }
}

// Opens a fresh store on the folder, so only what actually reached the disk is counted.
void expectNothingLost(const fs::path& folder, const std::vector<std::string>& writers) {
    TweakSnapshotStore store(folder, 10000);
    std::set<std::string> sources;
    for (const TweakChangeRecord& record : store.loadHistory()) {
        sources.insert(record.source);
    }
    const TweakSnapshotStore::Baseline baseline = store.loadOriginalBaseline();
    std::set<std::string> snapshotNames;
    for (const TweakSnapshot& saved : store.loadSnapshots()) {
        snapshotNames.insert(saved.name);
    }
    std::set<std::string> profileIds;
    for (const TweakProfile& profile : store.loadCustomProfiles()) {
        profileIds.insert(profile.id);
    }

    // Sources are unique tags, so two writers times 60 gives 120.
    EXPECT_EQ(sources.size(), writers.size() * kWritesPerWriter);
    // 120 tag entries plus the single "shared" key gives 121; a second "shared" cannot appear as a
    // separate key.
    EXPECT_EQ(baseline.size(), writers.size() * kWritesPerWriter + 1);
    for (const std::string& writer : writers) {
        for (int index = 0; index < kWritesPerWriter; ++index) {
            const std::string tag = writer + "-" + std::to_string(index);
            EXPECT_TRUE(sources.contains(tag)) << "history record " << tag << " lost";
            EXPECT_TRUE(baseline.contains(tag)) << "baseline entry " << tag << " lost";
            if (index % 10 == 0) {
                EXPECT_TRUE(snapshotNames.contains(tag)) << "snapshot " << tag << " lost";
                EXPECT_TRUE(profileIds.contains(tag)) << "profile " << tag << " lost";
            }
        }
    }
    // Whichever writer recorded "shared" first, the other one did not replace it.
    ASSERT_TRUE(baseline.contains("shared"));
    // value_or("") turns a missing or non-string value into a text that fails the check below,
    // instead of throwing.
    const std::string shared = baseline.at("shared").stringValue().value_or("");
    EXPECT_TRUE(shared == writers[0] || shared == writers[1]) << shared;
}

// Runs `child` in a forked process; the parent runs `parent` at the same time.
void runInTwoProcesses(const std::function<void()>& parent, const std::function<void()>& child) {
    // The child gets a copy of the address space but no other threads; both processes then write
    // through their own store objects.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // In the child, any exception becomes exit status 1. _exit leaves without running atexit
    // handlers or the test framework's teardown in the child.
    if (pid == 0) {
        int status = 0;
        try {
            child();
        } catch (...) {
            status = 1;
        }
        ::_exit(status);
    }
    // The parent's writes run while the child is still writing, so the two genuinely overlap.
    parent();
    int status = -1;
    // Reaps the child. WIFEXITED fails the test if the child died from a signal rather than
    // returning.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child process failed";
}

// Two store objects inside one process: whatever guards a single object cannot protect them, so
// only the store's file coordination can.
TEST(TweakSnapshotStoreConcurrencyTest, TwoStoreObjectsWritingAtOnceLoseNothing) {
    ScopedTestHome home;
    const fs::path folder = home.root() / "Dovrel";
    std::thread first([&] { runWriter(folder, "app"); });
    std::thread second([&] { runWriter(folder, "cli"); });
    first.join();
    second.join();
    expectNothingLost(folder, {"app", "cli"});
}

// Separate processes share nothing in memory, so nothing is lost only if the on-disk locking and
// merging hold.
TEST(TweakSnapshotStoreConcurrencyTest, TwoProcessesWritingAtOnceLoseNothing) {
    ScopedTestHome home;
    const fs::path folder = home.root() / "Dovrel";
    runInTwoProcesses([&] { runWriter(folder, "app"); }, [&] { runWriter(folder, "cli"); });
    expectNothingLost(folder, {"app", "cli"});
}

TEST(TweakSnapshotStoreConcurrencyTest, ThreadsSharingOneStoreLoseNothing) {
    ScopedTestHome home;
    const fs::path folder = home.root() / "Dovrel";
    TweakSnapshotStore store(folder, 10000);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread) {
        // `thread` is captured by value so each lambda keeps its own number; `store` is shared by
        // reference across all four.
        threads.emplace_back([&store, thread] {
            for (int index = 0; index < 25; ++index) {
                store.appendHistory({changeRecord("x", index, std::to_string(thread))});
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Four threads times 25 appends gives 100 records.
    EXPECT_EQ(store.loadHistory().size(), 100u);
}

TEST(TweakSnapshotStoreConcurrencyTest, ADamagedFileMetByTwoProcessesIsKeptOnceAndNothingIsLost) {
    ScopedTestHome home;
    const fs::path folder = home.root() / "Dovrel";
    // An unparseable history file exists before either writer starts, so both processes meet the
    // damage.
    writeFile(folder / "history.json", "damaged history");
    runInTwoProcesses([&] { runWriter(folder, "app"); }, [&] { runWriter(folder, "cli"); });

    std::vector<std::string> kept;
    for (const std::string& name : fileNames(folder)) {
        // A damaged file is set aside under a name beginning "history.json.corrupt-"; the test
        // expects exactly one such copy even though two processes found the damage.
        if (name.starts_with("history.json.corrupt-")) {
            kept.push_back(name);
        }
    }
    ASSERT_EQ(kept.size(), 1u);
    // The kept copy holds the original bytes unchanged, and the writers' later records are still
    // all present.
    EXPECT_EQ(readFile(folder / kept[0]), "damaged history");
    expectNothingLost(folder, {"app", "cli"});
}

}  // namespace
}  // namespace dovrel
