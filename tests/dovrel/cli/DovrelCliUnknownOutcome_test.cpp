// A `defaults` that writes and then never answers: the tool gives up on it, so whether the value
// changed is not known. The change stays under way, the message says the value may have been
// written, and the next command that looks records it, since its value is in place.
#include "tests/dovrel/cli/CliWorld.h"

#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/store/TweakSnapshotStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace dovrel_cli_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Far above the tool's write time-out, widened as CliWorld widens it, and its stop.
constexpr auto kPatience = 5min;

// The stand-in, except that a write or delete of the Dock's magnification makes its change, says
// so in `ready` and then ignores the polite end and never answers.
void installHangingDefaults(CliWorld& world) {
    const fs::path script = world.home() / "hanging-defaults";
    const fs::path ready = world.home() / "written-then-hung";
    world.writeFile(script,
                    "#!/bin/sh\n"
                    "case \" $* \" in\n"
                    "  *' write com.apple.dock magnification '* | \\\n"
                    "  *' delete com.apple.dock magnification '*)\n"
                    "    '" +
                        defaultsStandinPath() +
                        "' \"$@\"\n"
                        "    : > '" +
                        ready.string() +
                        "'\n"
                        "    trap '' TERM\n"
                        "    while :; do sleep 1; done ;;\n"
                        "esac\n"
                        "exec '" +
                        defaultsStandinPath() + "' \"$@\"\n");
    fs::permissions(script, fs::perms::owner_all);
    world.setEnvironment("DOVREL_DEFAULTS_EXECUTABLE", script.string());
}

std::multiset<std::string> recordedChanges(const CliWorld& world) {
    std::multiset<std::string> changes;
    for (const auto& record : dovrel::TweakSnapshotStore(world.dataFolder()).loadHistory()) {
        changes.insert(record.tweakId + " " + record.source + " " +
                       record.newValue.compactDisplay());
    }
    return changes;
}

std::size_t journals(const CliWorld& world) {
    std::size_t count = 0;
    for (const fs::path& file : test_support::filesIn(world.dataFolder() / "changes-in-progress")) {
        count += file.extension() == ".journal" ? 1 : 0;
    }
    return count;
}

// The value arrived although `defaults` was given up on: the change used to be reported failed,
// its entry dropped, and no later command recorded it.
TEST(CliUnknownOutcomeTest, AChangeWhoseDefaultsNeverAnsweredIsRecordedOnceItsValueIsFound) {
    CliWorld single;
    CliWorld batch;
    installHangingDefaults(single);
    installHangingDefaults(batch);
    // Both wait out the time-out at the same time.
    const auto set = single.start({"set", "dock.magnification", "on"});
    const auto mode = batch.start({"mode", "ultra-producer", "--json"});
    const test_support::ProcessResult setEnded = set->waitWithin(kPatience);
    const test_support::ProcessResult modeEnded = mode->waitWithin(kPatience);

    const std::string lead =
        "The new value of 'dock.magnification' may have been written: "
        "defaults write com.apple.dock magnification failed: Timed out "
        "waiting for macOS defaults. ";
    ASSERT_FALSE(setEnded.timedOut);
    EXPECT_EQ(setEnded.exitStatus, 1);
    EXPECT_EQ(setEnded.out, "");
    EXPECT_THAT(setEnded.err, StartsWith("Error: " + lead));
    EXPECT_THAT(setEnded.err, HasSubstr((single.dataFolder() / "changes-in-progress").string()));
    ASSERT_FALSE(modeEnded.timedOut);
    EXPECT_EQ(modeEnded.exitStatus, 1);
    const nlohmann::json failure = parseJSONLine(modeEnded.out);
    EXPECT_EQ(failure["ok"], false);
    EXPECT_THAT(failure["error"].get<std::string>(), StartsWith(lead));

    for (CliWorld* world : {&single, &batch}) {
        EXPECT_TRUE(fs::exists(world->home() / "written-then-hung"));
        EXPECT_EQ(journals(*world), 1u) << "the change stays under way";
    }
    EXPECT_EQ(single.readDefault("com.apple.dock", "magnification"), "1");
    EXPECT_EQ(batch.readDefault("com.apple.dock", "magnification"), "0");
    EXPECT_TRUE(recordedChanges(single).empty());
    const std::multiset<std::string> beforeTheHang = recordedChanges(batch);
    EXPECT_FALSE(beforeTheHang.empty()) << "the batch's earlier changes have their records";
    EXPECT_EQ(beforeTheHang.count("dock.magnification profile:ultra-producer OFF"), 0u);

    // The next change settles it in the one world, the next reload in the other.
    RunResult next = single.run({"set", "dock.autohide", "on"});
    ASSERT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(recordedChanges(single),
              (std::multiset<std::string>{"dock.magnification cli ON", "dock.autohide cli ON"}));
    next = batch.run({"audit"});
    ASSERT_EQ(next.status, 0) << next.err;
    std::multiset<std::string> expected = beforeTheHang;
    expected.insert("dock.magnification profile:ultra-producer OFF");
    EXPECT_EQ(recordedChanges(batch), expected);
    for (CliWorld* world : {&single, &batch}) {
        EXPECT_EQ(journals(*world), 0u) << "nothing left under way";
        EXPECT_TRUE(dovrel::TweakSnapshotStore(world->dataFolder())
                        .loadOriginalBaseline()
                        .contains("dock.magnification"));
    }
}

}  // namespace
}  // namespace dovrel_cli_test
