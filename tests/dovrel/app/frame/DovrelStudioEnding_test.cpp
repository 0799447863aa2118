// How the running Dovrel ends when it is not quit from its menu: its X server goes away, the
// session sends SIGTERM, SIGINT or SIGHUP, or an exception nothing caught reaches its entry. The
// program runs as a user starts it (a temporary home, the stand-ins, a bus and an X server of the
// test's own), with a 100-value profile being applied when the end comes. Whatever ends it, it must
// not crash, and every value the batch changed must have its record.
#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/engine/SystemDefaultsExecutor.h"
#include "dovrel/core/store/TweakSnapshotStore.h"
#include "tests/dovrel/app/frame/StudioProcessWorld.h"
#include "tests/support/BatchProfile.h"
#include "tests/support/PrivateXServer.h"
#include "tests/support/TextFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::size_t kBatchSize = 100;
// Long enough for any step of a loaded machine; a program that hangs fails the test here.
constexpr auto kPatience = 120s;

dovrel::TweakProfile hundredValueProfile() {
    return test_support::profileOfRecommendedValues("ending", "Ending", "Bitiş", kBatchSize);
}

bool waitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

class DovrelStudioEndingTest : public ::testing::Test {
  protected:
    DovrelStudioEndingTest() {
        dovrel::TweakSnapshotStore(world_.dataFolder()).saveCustomProfile(profile_);
    }

    fs::path dataFolder() const { return world_.dataFolder(); }
    fs::path liveTiles() const { return world_.liveTiles(); }

    // Dovrel applying the profile, each `defaults` of it taking `delay` first.
    std::unique_ptr<test_support::ChildProcess> startApplying(std::chrono::milliseconds delay,
                                                              std::vector<std::string> variables) {
        variables.push_back("DOVREL_DEFAULTS_STANDIN_DELAY_MS=" + std::to_string(delay.count()));
        variables.push_back("DOVREL_TEST_APPLY_PROFILE=" + profile_.id);
        return world_.start(DOVREL_STUDIO_APPLYING_PROFILE_PATH, {}, variables);
    }

    std::size_t records() const {
        return dovrel::TweakSnapshotStore(dataFolder()).loadHistory().size();
    }
    // What the journals of changes under way still hold: empty once every change is finished.
    std::string unfinishedChanges() const {
        std::string text;
        for (const fs::path& file : test_support::filesIn(dataFolder() / "changes-in-progress")) {
            text += test_support::readFile(file);
        }
        return text;
    }

    // Every value the batch changed has its record and its original; returns how many it changed.
    std::size_t expectEveryChangeRecorded() const {
        const dovrel::TweakSnapshotStore store(dataFolder());
        std::map<std::string, dovrel::TweakValue> recorded;
        for (const dovrel::TweakChangeRecord& record : store.loadHistory()) {
            recorded.emplace(record.tweakId, record.newValue);
        }
        const auto originals = store.loadOriginalBaseline();
        const dovrel::SystemDefaultsExecutor executor;
        std::size_t changed = 0;
        for (const auto& [tweakId, value] : profile_.values) {
            const dovrel::TweakDescriptor& tweak = *dovrel::TweakCatalog::tweak(tweakId);
            const auto live =
                executor.read(tweak.domain, tweak.key, tweak.valueType, tweak.useCurrentHost);
            EXPECT_TRUE(live.wasRead) << tweakId;
            if (live.value.isUnset()) {
                continue;
            }
            ++changed;
            EXPECT_TRUE(recorded.contains(tweakId) && recorded.at(tweakId).matches(live.value))
                << tweakId << " changed without its record";
            EXPECT_TRUE(originals.contains(tweakId)) << tweakId << " changed without its original";
        }
        EXPECT_EQ(recorded.size(), changed) << "a record of a change that never happened";
        return changed;
    }

    test_support::StudioProcessWorld world_;
    const dovrel::TweakProfile profile_ = hundredValueProfile();
};

// Qt ends the program with exit(1) when its X connection breaks; the program must end there
// without crashing in the teardown that exit() runs, and the batch must end between two changes
// with every record written.
TEST_F(DovrelStudioEndingTest, LosingTheDisplayEndsDovrelWithoutACrashAndKeepsTheRecords) {
    ASSERT_EQ(profile_.values.size(), kBatchSize);
    test_support::PrivateXServer display;
    auto dovrel = startApplying(20ms, {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display.display()});
    ASSERT_TRUE(waitUntil([&] { return records() > 0 || !dovrel->isRunning(); }));
    ASSERT_TRUE(dovrel->isRunning()) << "the batch is under way";

    display.kill();
    const test_support::ProcessResult ended = dovrel->waitWithin(kPatience);

    EXPECT_FALSE(ended.timedOut);
    EXPECT_EQ(ended.signal, 0) << "ended by a signal: " << ended.err;
    EXPECT_EQ(ended.exitStatus, 1) << ended.err;
    EXPECT_EQ(unfinishedChanges(), "") << "a change was cut short";
    const std::size_t changed = expectEveryChangeRecorded();
    EXPECT_GT(changed, 0u);
    EXPECT_LT(changed, kBatchSize) << "the batch went on after the display was gone";
}

// A logout's SIGTERM, a closed terminal's SIGHUP and Control-C quit as the Quit entry does: the
// batch stops between two changes with its records written, the live tile goes, and the program
// ends normally.
TEST_F(DovrelStudioEndingTest, QuitSignalsEndDovrelAsTheQuitEntryDoes) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        fs::remove_all(world_.home().preferences());
        fs::remove(dataFolder() / "history.json");
        fs::remove(dataFolder() / "baseline.json");
        auto dovrel = startApplying(20ms, {"QT_QPA_PLATFORM=offscreen"});
        ASSERT_TRUE(waitUntil([&] {
            return (records() > 0 && !test_support::filesIn(liveTiles()).empty()) ||
                   !dovrel->isRunning();
        }));
        ASSERT_TRUE(dovrel->isRunning()) << "the batch is under way";

        dovrel->sendSignal(signal);
        const test_support::ProcessResult ended = dovrel->waitWithin(kPatience);

        EXPECT_FALSE(ended.timedOut);
        EXPECT_EQ(ended.signal, 0) << "ended by a signal: " << ended.err;
        EXPECT_EQ(ended.exitStatus, 0) << ended.err;
        EXPECT_TRUE(test_support::filesIn(liveTiles()).empty())
            << "the live tile names a program that ended";
        EXPECT_EQ(unfinishedChanges(), "");
        const std::size_t changed = expectEveryChangeRecorded();
        EXPECT_LT(changed, kBatchSize) << "the batch held the end back";
    }
}

// An exception that nothing caught left the program's entry and ended it by SIGABRT, without a
// word: it ends with an error line and status 1.
TEST_F(DovrelStudioEndingTest, AnExceptionNothingCaughtEndsWithAnErrorLine) {
    struct Case {
        const char* kind;
        std::string line;
    };
    const Case cases[] = {
        {"std", "Error: a failure nobody caught\n"},
        {"other", "Error: Dovrel ended with an unexpected failure.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const test_support::ProcessResult ended =
            world_
                .start(DOVREL_STUDIO_APPLYING_PROFILE_PATH, {},
                       {"QT_QPA_PLATFORM=offscreen",
                        std::string("DOVREL_TEST_FAIL_AT_LAUNCH=") + c.kind})
                ->waitWithin(kPatience);

        EXPECT_FALSE(ended.timedOut);
        EXPECT_EQ(ended.signal, 0) << "ended by a signal: " << ended.err;
        EXPECT_EQ(ended.exitStatus, 1);
        EXPECT_THAT(ended.err, ::testing::HasSubstr(c.line));
    }
}

}  // namespace
