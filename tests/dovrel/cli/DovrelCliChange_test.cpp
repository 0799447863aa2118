// The commands that change tweaks (set, rollback, mode/apply-profile), run as a user runs them:
// what they write to the live defaults and the store, what they print, and the data-changed
// signal they post.
#include "tests/dovrel/cli/CliWorld.h"

#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/store/TweakSnapshotStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace dovrel_cli_test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Fixture for the tests of the commands that change tweaks. Google Test builds a new fixture for
// each TEST_F, so each test starts with its own CliWorld and no values or history carried over
// from another test.
class CliChangeTest : public ::testing::Test {
  protected:
    // Every call below goes through this one world: run executes the tool, readDefault and
    // readDataFile inspect what it left behind, and recordRestarts or setEnvironment shape later
    // runs.
    CliWorld world;
};

// Every row sets one typed value on a fresh Mac and checks the result line and what the
// `defaults` stand-in holds afterwards (nullopt: the key is absent).
TEST_F(CliChangeTest, SetParsesTheTypedValueForTheTweaksType) {
    // id and typed are the arguments passed to set; domain and key locate the value that was
    // written; line is the expected standard output without its newline.
    struct Case {
        std::string id;
        std::string typed;
        std::string domain;
        std::string key;
        std::string line;
        std::optional<std::string> stored;
    };
    // Worked parses: "YES" becomes ON and stores "1"; "+5" is an integer 5; "1e-1" is 0.1; hex
    // float "0x1p-2" is 1×2⁻² = 0.25; "SCALE" is lowered to the option "scale"; an empty string is
    // stored empty and printed quoted; "  Delete " is trimmed and read case-insensitively as an
    // unset word.
    const std::vector<Case> cases = {
        {"dock.autohide", "YES", "com.apple.dock", "autohide",
         "Applied dock.autohide: Default -> ON.", "1"},
        {"dock.showhidden", "Off", "com.apple.dock", "showhidden",
         "Applied dock.showhidden: Default -> OFF.", "0"},
        {"screenshots.capture-delay", "+5", "com.apple.screencapture", "captureDelay",
         "Applied screenshots.capture-delay: Default -> 5.", "5"},
        {"dock.autohide-delay", "1e-1", "com.apple.dock", "autohide-delay",
         "Applied dock.autohide-delay: Default -> 0.1.", "0.1"},
        {"dock.autohide-time-modifier", "0x1p-2", "com.apple.dock", "autohide-time-modifier",
         "Applied dock.autohide-time-modifier: Default -> 0.25.", "0.25"},
        {"dock.mineffect", "SCALE", "com.apple.dock", "mineffect",
         "Applied dock.mineffect: Default -> scale.", "scale"},
        {"finder.sidebar-icon-size", "3", "NSGlobalDomain", "NSTableViewDefaultSizeMode",
         "Applied finder.sidebar-icon-size: Default -> 3.", "3"},
        // A negative number is a value, not an option: Graphite is reachable.
        {"appearance.accent-color", "-1", "NSGlobalDomain", "AppleAccentColor",
         "Applied appearance.accent-color: Default -> -1.", "-1"},
        {"screenshots.name", "", "com.apple.screencapture", "name",
         "Applied screenshots.name: Default -> \"\".", ""},
        // The unset words delete the key, for a text tweak too.
        {"screenshots.location", "  Delete ", "com.apple.screencapture", "location",
         "Applied screenshots.location: Default -> Default.", std::nullopt},
    };
    // The rows share one world but every id is distinct, so each set starts from an absent value
    // and every result line reads "Default -> ...".
    for (const Case& row : cases) {
        SCOPED_TRACE(row.id + " " + row.typed);
        // If status is nonzero, the streamed err text appears in the failure message.
        const RunResult result = world.run({"set", row.id, row.typed});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, row.line + "\n");
        EXPECT_EQ(result.err, "");
        // Each successful set posts exactly one data-changed signal.
        EXPECT_EQ(result.dataChanged, 1);
        EXPECT_EQ(world.readDefault(row.domain, row.key), row.stored);
    }
}

// Status 2 marks usage and parse failures caught by the tool. Status 1 marks values the tool
// parsed but the engine refused.
TEST_F(CliChangeTest, SetRefusals) {
    const std::string usage =
        "Error: Usage: dovrel set <tweak-id> <value|unset> [--restart] [--json]\n";
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string err;  // empty: only the prefix "Error: " is checked
    };
    // Ids are case-sensitive, so "Dock.Autohide" is a usage error. Integer values are not trimmed
    // (" 5"), may not carry a fraction ("5.0") and may not overflow (twenty digits). The "11" row
    // pins only the prefix, because the exact message is not part of this table.
    const std::vector<Case> cases = {
        {{"set"}, 2, usage},
        {{"set", "dock.autohide"}, 2, usage},
        {{"set", "Dock.Autohide", "on"}, 2, usage},
        {{"set", "dock.nothing", "on"}, 2, usage},
        {{"set", "dock.autohide", "maybe"},
         2,
         "Error: Invalid value 'maybe' for tweak 'dock.autohide'.\n"},
        {{"set", "screenshots.capture-delay", " 5"},
         2,
         "Error: Invalid value ' 5' for tweak 'screenshots.capture-delay'.\n"},
        {{"set", "screenshots.capture-delay", "5.0"},
         2,
         "Error: Invalid value '5.0' for tweak 'screenshots.capture-delay'.\n"},
        {{"set", "screenshots.capture-delay", "99999999999999999999"},
         2,
         "Error: Invalid value '99999999999999999999' for tweak 'screenshots.capture-delay'.\n"},
        {{"set", "dock.autohide-delay", "1.5x"},
         2,
         "Error: Invalid value '1.5x' for tweak 'dock.autohide-delay'.\n"},
        // Parsed here, refused by the engine.
        {{"set", "dock.autohide-delay", "nan"},
         1,
         "Error: Value for 'dock.autohide-delay' does not match expected type (float).\n"},
        {{"set", "dock.mineffect", "sideways"},
         1,
         "Error: Selected option is not valid for 'dock.mineffect'.\n"},
        {{"set", "privacy.guided-firewall", "on"},
         1,
         "Error: 'privacy.guided-firewall' is a guided manual recommendation and is never "
         "applied automatically for security.\n"},
        {{"set", "screenshots.capture-delay", "11"}, 1, ""},
    };
    // The same world runs every refusal, so the checks after the loop cover all of them together.
    for (const Case& row : cases) {
        SCOPED_TRACE(::testing::PrintToString(row.arguments));
        const RunResult result = world.run(row.arguments);
        EXPECT_EQ(result.status, row.status);
        // A refusal in text mode writes nothing to standard output.
        EXPECT_EQ(result.out, "");
        if (row.err.empty()) {
            EXPECT_THAT(result.err, StartsWith("Error: "));
        } else {
            EXPECT_EQ(result.err, row.err);
        }
        // A refusal never posts the data-changed signal.
        EXPECT_EQ(result.dataChanged, 0);
    }
    // Nothing was written and nothing was recorded.
    EXPECT_EQ(world.readDefault("com.apple.dock", "autohide"), std::nullopt);
    // No history was recorded, so reading history.json yields null JSON.
    EXPECT_TRUE(world.readDataFile("history.json").is_null());

    // In JSON mode the error moves to standard output as one object with sorted keys. error and
    // summary carry the same text.
    const RunResult json = world.run({"set", "dock.autohide", "maybe", "--json"});
    EXPECT_EQ(json.out,
              "{\"error\":\"Invalid value 'maybe' for tweak 'dock.autohide'.\",\"ok\":false,"
              "\"summary\":\"Invalid value 'maybe' for tweak 'dock.autohide'.\"}\n");
}

TEST_F(CliChangeTest, SetRecordsBaselineAndHistoryAndAnswersInJSON) {
    // Seeding false first means the baseline captures OFF instead of absence. That is why previous
    // reads "OFF" and rollback later restores it.
    world.defaults({"write", "com.apple.dock", "autohide", "-bool", "false"});
    RunResult result = world.run({"set", "dock.autohide", "on", "--json"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "{\"current\":\"ON\",\"id\":\"dock.autohide\",\"ok\":true,\"previous\":\"OFF\","
              "\"summary\":\"Applied dock.autohide: OFF -> ON.\"}\n");
    EXPECT_EQ(result.dataChanged, 1);

    // The set adds exactly one history entry, tagged with source "cli".
    const nlohmann::json history = world.readDataFile("history.json");
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0]["tweakId"], "dock.autohide");
    EXPECT_EQ(history[0]["source"], "cli");
    // The original baseline keeps the value from before the first change, here bool false.
    EXPECT_EQ(
        dovrel::TweakSnapshotStore(world.dataFolder()).loadOriginalBaseline().at("dock.autohide"),
        dovrel::TweakValue::makeBool(false));

    // rollback returns to the recorded original, not to absent.
    result = world.run({"rollback", "dock.autohide", "--json"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "{\"id\":\"dock.autohide\",\"ok\":true,\"summary\":\"Rolled back dock.autohide -> "
              "OFF.\",\"value\":\"OFF\"}\n");
    EXPECT_EQ(result.dataChanged, 1);
    // Rollback writes false back as "0" instead of deleting the key.
    EXPECT_EQ(world.readDefault("com.apple.dock", "autohide"), "0");
    // Index 0 now holds the rollback entry, so the newest history entry comes first.
    EXPECT_EQ(world.readDataFile("history.json")[0]["source"], "rollback");
}

// finder.show-pathbar had no value before the set, so there is no baseline to restore and rollback
// removes the key.
TEST_F(CliChangeTest, RollbackWithoutBaselineDeletesTheKey) {
    world.run({"set", "finder.show-pathbar", "true"});
    const RunResult result = world.run({"rollback", "finder.show-pathbar", "--restart"});
    EXPECT_EQ(result.status, 0) << result.err;
    // In text mode an absent value is printed as "Default".
    EXPECT_EQ(result.out, "Rolled back finder.show-pathbar -> Default.\n");
    EXPECT_EQ(world.readDefault("com.apple.finder", "ShowPathbar"), std::nullopt);
}

TEST_F(CliChangeTest, RollbackRefusals) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string err;
    };
    // Unlike set, rollback leaves the id to the engine. An unknown id therefore gives status 1,
    // not 2.
    const std::vector<Case> cases = {
        {{"rollback"}, 2, "Error: Usage: dovrel rollback <tweak-id> [--json]\n"},
        // The engine judges the id, so an unknown one is a runtime failure.
        {{"rollback", "dock.nothing"}, 1, "Error: Unknown tweak identifier: 'dock.nothing'.\n"},
        {{"rollback", "privacy.guided-firewall"},
         1,
         "Error: 'privacy.guided-firewall' is a guided manual recommendation and is never "
         "applied automatically for security.\n"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(::testing::PrintToString(row.arguments));
        const RunResult result = world.run(row.arguments);
        EXPECT_EQ(result.status, row.status);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, row.err);
        EXPECT_EQ(result.dataChanged, 0);
    }
}

// The restart flag is exact; a failed restart leaves the applied value standing, the status 0,
// and a warning on standard error.
TEST_F(CliChangeTest, SetRestartsTheTweaksServiceOnlyWhenAsked) {
    // From here on, restart requests are recorded, and restarts() lists the service names asked
    // for.
    world.recordRestarts();
    RunResult result = world.run({"set", "dock.autohide", "on"});
    EXPECT_TRUE(world.restarts().empty());
    // "--Restart" does not match the exact flag, so no restart is requested.
    result = world.run({"set", "dock.autohide", "off", "--Restart"});
    EXPECT_TRUE(world.restarts().empty());
    result = world.run({"set", "dock.autohide", "on", "--restart"});
    EXPECT_EQ(result.status, 0) << result.err;
    // One restart, of Dock, for a dock tweak.
    EXPECT_EQ(world.restarts(), std::vector<std::string>{"Dock"});

    // With failing set to true, the recorded restarts now fail.
    world.recordRestarts(/*failing=*/true);
    result = world.run({"set", "dock.autohide", "off", "--restart", "--json"});
    EXPECT_EQ(result.status, 0);
    // The summary reads ON -> OFF because the previous run set the value on.
    EXPECT_EQ(parseJSONLine(result.out)["summary"], "Applied dock.autohide: ON -> OFF.");
    EXPECT_THAT(result.err, StartsWith("Warning: The value was applied, but restarting"));
    EXPECT_THAT(result.err, HasSubstr("Operation not permitted"));
    // The restart failure becomes one warning line, while the status stays 0.
    EXPECT_EQ(linesOf(result.err).size(), 1u);
    EXPECT_EQ(result.dataChanged, 1);
    EXPECT_EQ(world.readDefault("com.apple.dock", "autohide"), "0");
}

TEST_F(CliChangeTest, ModeAppliesBuiltInProfilesByIdOrAlias) {
    // Dereferencing assumes the built-in catalog holds "minimal".
    const dovrel::TweakProfile& minimal = *dovrel::TweakCatalog::profile("minimal");
    // " Zen " is trimmed and matched as an alias of the minimal profile.
    RunResult result = world.run({"mode", " Zen ", "--json"});
    ASSERT_EQ(result.status, 0) << result.err;
    const nlohmann::json payload = parseJSONLine(result.out);
    EXPECT_EQ(payload["profileID"], "minimal");
    EXPECT_EQ(payload["restarted"], false);
    EXPECT_EQ(result.dataChanged, 1);
    // Without Full Disk Access the protected applications' tweaks are skipped and named.
    const int updated = payload["updatedCount"];
    const int skipped = payload["skippedCount"];
    EXPECT_GT(updated, 0);
    EXPECT_GT(skipped, 0);
    // Each value of the profile is counted once, either as updated or as skipped.
    EXPECT_EQ(static_cast<std::size_t>(updated + skipped), minimal.values.size());
    const std::vector<std::string> domains = payload["fdaBlockedDomains"];
    // Blocked domains are reported in sorted order.
    EXPECT_TRUE(std::is_sorted(domains.begin(), domains.end()));
    EXPECT_THAT(domains, ::testing::Contains("com.apple.Music"));
    EXPECT_EQ(payload["summary"], "Applied '" + minimal.nameEN + "' (" + std::to_string(updated) +
                                      " tweak(s) updated) (" + std::to_string(skipped) +
                                      " sandboxed app tweak(s) require Full Disk Access).");
    // Profile applies are recorded with source "profile:<id>".
    EXPECT_EQ(world.readDataFile("history.json")[0]["source"], "profile:minimal");

    // Everything in place already: nothing updated, still signalled; with Full Disk Access
    // nothing is skipped.
    world.setEnvironment("DOVREL_FULL_DISK_ACCESS", "1");
    // The first apply brings every value into place. The second, spelled in capitals, shows the
    // command word is case-insensitive and finds nothing left to change.
    world.run({"apply-profile", "minimal"});
    result = world.run({"APPLY-PROFILE", "minimal"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "Applied '" + minimal.nameEN + "' (0 tweak(s) updated).\n");
    // The signal is posted even when zero tweaks were updated.
    EXPECT_EQ(result.dataChanged, 1);
}

TEST_F(CliChangeTest, ModeRestartsOnlyWithTheFlagAndFindsCustomProfiles) {
    world.recordRestarts();
    // The store writes into the same data folder the tool reads, so the next run sees the saved
    // custom profile.
    dovrel::TweakSnapshotStore store(world.dataFolder());
    // A custom profile that claims a built-in alias never shadows the built-in one.
    store.saveCustomProfile(dovrel::TweakProfile::make(
        "custom-dock-1a2b", "Dock Only", "Yalnız Dock", std::nullopt, std::nullopt, "CUSTOM",
        "ÖZEL", "", "", "star", dovrel::TweakProfileTier::custom, {"clean"},
        {{"dock.autohide", dovrel::TweakValue::makeBool(true)}}));

    // Custom profile ids also match without regard to case.
    RunResult result = world.run({"mode", "CUSTOM-DOCK-1A2B", "--json"});
    ASSERT_EQ(result.status, 0) << result.err;
    // Full payload: an empty fdaBlockedDomains array, one update, no skips, and no restart without
    // the flag.
    EXPECT_EQ(parseJSONLine(result.out),
              (nlohmann::json{{"fdaBlockedDomains", nlohmann::json::array()},
                              {"ok", true},
                              {"profileID", "custom-dock-1a2b"},
                              {"restarted", false},
                              {"skippedCount", 0},
                              {"summary", "Applied 'Dock Only' (1 tweak(s) updated)."},
                              {"updatedCount", 1}}));
    EXPECT_TRUE(world.restarts().empty());

    // "clean" resolves to the built-in minimal profile even though the custom profile lists it
    // too.
    result = world.run({"mode", "clean", "--restart", "--json"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(parseJSONLine(result.out)["profileID"], "minimal");
    // With --restart the payload reports restarted true, and Dock is among the restarted services.
    EXPECT_EQ(parseJSONLine(result.out)["restarted"], true);
    EXPECT_THAT(world.restarts(), ::testing::Contains("Dock"));
}

TEST_F(CliChangeTest, ModeWithoutAKnownProfileIsAUsageError) {
    const std::string message =
        "Unknown mode/profile. Run `dovrel profiles` to list valid built-in and custom IDs.";
    // "--restart" is read as an option, so apply-profile is left without a profile id, just like a
    // bare mode.
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"mode"}, {"mode", "nothing"}, {"apply-profile", "--restart"}}) {
        const RunResult result = world.run(arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, "Error: " + message + "\n");
        EXPECT_EQ(result.dataChanged, 0);
    }
    // In JSON mode the same message is printed on standard output as error and summary, with ok
    // false.
    const RunResult json = world.run({"mode", "--json"});
    EXPECT_EQ(parseJSONLine(json.out),
              (nlohmann::json{{"error", message}, {"ok", false}, {"summary", message}}));
}

}  // namespace
}  // namespace dovrel_cli_test
