// What the tool reads, run as a user runs it: a value it could not read is an error, never the
// macOS default, and a string comes back exactly as the Mac holds it.
#include "tests/dovrel/cli/CliWorld.h"

#include "dovrel/core/engine/DefaultsPrograms.h"
#include "dovrel/core/models/TweakValue.h"
#include "dovrel/core/store/TweakSnapshotStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dovrel_cli_test {
namespace {

const std::string kRefusal =
    "macOS protected container 'com.apple.Safari' requires Full Disk Access. Enable Dovrel in "
    "System Settings → Privacy & Security → Full Disk Access.";

// A refused container and a `defaults` that runs out of time: both read nothing, and the
// reason is the answer, through the usual error road of each mode.
TEST(CliReadsTest, GetReportsAReadThatDidNotHappen) {
    struct Case {
        std::string name;
        std::optional<std::string> standinDelay;
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        {"refused container", std::nullopt, {"get", "privacy.safari-dnt"}, kRefusal},
        {"timed out",
         "20000",
         {"get", "dock.autohide"},
         "defaults read com.apple.dock autohide failed (-1): Timed out waiting for macOS "
         "defaults."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CliWorld world;
        world.setEnvironment("DOVREL_DEFAULTS_STANDIN_DELAY_MS", c.standinDelay);
        if (c.standinDelay) {
            // The tool's own time-out, not the world's roomy one.
            world.setEnvironment(std::string(dovrel::DefaultsPrograms::timeoutFactorVariable),
                                 std::nullopt);
        }
        RunResult result = world.run(c.arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "Error: " + c.message + "\n");
        if (c.standinDelay) {
            continue;  // one wait for the time-out is enough
        }
        std::vector<std::string> json = c.arguments;
        json.push_back("--json");
        result = world.run(json);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(parseJSONLine(result.out),
                  (nlohmann::json{{"error", c.message}, {"ok", false}, {"summary", c.message}}));
    }
}

// A change whose value cannot be read first is not made, and says why: the time-out, not a raw
// "(-1)" in its place.
TEST(CliReadsTest, AChangeRefusedForAReadThatTimedOutTellsTheTimeOut) {
    CliWorld world;
    world.setEnvironment("DOVREL_DEFAULTS_STANDIN_DELAY_MS", "20000");
    world.setEnvironment(std::string(dovrel::DefaultsPrograms::timeoutFactorVariable),
                         std::nullopt);
    const std::string cause =
        " failed: Timed out waiting for macOS defaults. The current value "
        "could not be read, so nothing was changed.\n";
    struct Case {
        std::vector<std::string> arguments;
        std::string err;  // without the command whose read failed: empty
    };
    const Case cases[] = {
        {{"set", "dock.tilesize", "40"}, "Error: defaults read com.apple.dock tilesize" + cause},
        {{"rollback", "dock.tilesize"}, "Error: defaults read com.apple.dock tilesize" + cause},
        {{"mode", "minimal"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        const RunResult result = world.run(c.arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        if (c.err.empty()) {
            EXPECT_THAT(result.err, ::testing::StartsWith("Error: defaults read "));
            EXPECT_THAT(result.err, ::testing::EndsWith(cause));
        } else {
            EXPECT_EQ(result.err, c.err);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(world.dataFolder() / "baseline.json"));
}

// Written with `defaults` itself, a padded and an empty string are read, recorded as the
// baseline of a change and restored by a rollback without losing a character.
TEST(CliReadsTest, StringValuesKeepTheirExactText) {
    for (const std::string text : {"  padded  ", ""}) {
        SCOPED_TRACE("'" + text + "'");
        CliWorld world;
        world.defaults({"write", "com.apple.screencapture", "name", "-string", text});
        const dovrel::TweakValue value = dovrel::TweakValue::makeString(text);

        RunResult result = world.run({"get", "screenshots.name", "--json"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(parseJSONLine(result.out)["value"], value.compactDisplay());

        result = world.run({"set", "screenshots.name", "Capture"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(dovrel::TweakSnapshotStore(world.dataFolder())
                      .loadOriginalBaseline()
                      .at("screenshots.name"),
                  value);

        result = world.run({"rollback", "screenshots.name"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(world.readDefault("com.apple.screencapture", "name"), text);
    }
}

}  // namespace
}  // namespace dovrel_cli_test
