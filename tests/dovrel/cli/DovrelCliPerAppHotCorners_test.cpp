// per-app and hot-corners, run as a user runs them: the order of their writes, what a failure
// leaves behind, the Dock restart, and the state they read back.
#include "tests/dovrel/cli/CliWorld.h"

#include "dovrel/core/engine/DefaultsPrograms.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dovrel_cli_test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The application domain that every per-app case writes to and reads from. seedAllOverrides fills
// it with the same four overrides, so each row starts from one known state.
const std::string kApp = "com.example.Editor";
// Hot-corner keys live in this domain. The tests read the wvous-*-corner and wvous-*-modifier
// values straight from it to check what hot-corners wrote.
const std::string kDock = "com.apple.dock";

// Builds the exact line that per-app prints, with its trailing newline. In the expected lines,
// "default" stands for an override that is absent from the domain.
std::string perAppLine(const std::string& lang, const std::string& pressAndHold,
                       const std::string& appNap, const std::string& keepWindows) {
    return "Per-app overrides for " + kApp + ": lang=" + lang + ", pressAndHold=" + pressAndHold +
           ", appNapDisabled=" + appNap + ", keepWindows=" + keepWindows + "\n";
}

// Each TEST_F gets a fresh CliWorld, so nothing carries from one test to another. Within one test,
// every run shares the same world, and state does carry from row to row.
class CliPerAppHotCornersTest : public ::testing::Test {
  protected:
    // Writes all four keys per-app manages. For no options, the expected line is lang=de,
    // pressAndHold=true, appNapDisabled=true, keepWindows=false.
    void seedAllOverrides() {
        world.defaults({"write", kApp, "AppleLanguages", "-array", "de"});
        world.defaults({"write", kApp, "ApplePressAndHoldEnabled", "-bool", "true"});
        world.defaults({"write", kApp, "NSAppSleepDisabled", "-bool", "true"});
        world.defaults({"write", kApp, "NSQuitAlwaysKeepsWindows", "-bool", "false"});
    }

    // Puts a script in front of the `defaults` stand-in that answers every read and export of
    // `domain` with `answer` (shell lines) and lets everything else through.
    void answerReadsOf(const std::string& domain, const std::string& answer) {
        // The wrapper always has the same path, so a second call overwrites the first wrapper.
        const std::filesystem::path script = world.home() / "defaults-unread";
        world.writeFile(script,
                        "#!/bin/sh\n"
                        "case \"$1\" in read|export)\n"
                        "  if [ \"$2\" = '" +
                            domain + "' ]; then\n" + answer +
                            "\n  fi;;\nesac\n"
                            "exec '" +
                            defaultsStandinPath() + "' \"$@\"\n");
        // Without execute permission the wrapper could not be run as the defaults program.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        // Set in the world's environment, so the runs that follow in this test use the wrapper.
        world.setEnvironment("DOVREL_DEFAULTS_EXECUTABLE", script.string());
    }

    CliWorld world;
};

TEST_F(CliPerAppHotCornersTest, PerAppRunsItsStepsInOrderAndReadsTheStateBack) {
    struct Case {
        std::vector<std::string> options;
        std::string line;
    };
    // Rows trace the mapping. "--reset" clears all four overrides and then "--lang tr" writes,
    // giving tr and three defaults. "OFF" is taken in upper case. In the sixth row, "yes" turns
    // keepWindows true, "0" turns appNapDisabled false, and "UNSET" removes the language, as
    // "Default" does in the last row.
    const std::vector<Case> cases = {
        // Only the identifier: nothing changes.
        {{}, perAppLine("de", "true", "true", "false")},
        // The reset runs first, so the language set with it survives.
        {{"--lang", "tr", "--reset"}, perAppLine("tr", "default", "default", "default")},
        // Key repeat on means press-and-hold off.
        {{"--key-repeat", "on"}, perAppLine("de", "false", "true", "false")},
        {{"--key-repeat", "OFF"}, perAppLine("de", "true", "true", "false")},
        // Anything but on/off removes an override.
        {{"--key-repeat", "maybe", "--no-app-nap", "default"},
         perAppLine("de", "default", "default", "false")},
        {{"--lang", "UNSET", "--keep-windows", "yes", "--no-app-nap", "0"},
         perAppLine("default", "true", "false", "true")},
        {{"--lang", "Default"}, perAppLine("default", "true", "true", "false")},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(::testing::PrintToString(row.options));
        // Each row changes the overrides, so they are written again before the next row runs.
        seedAllOverrides();
        std::vector<std::string> arguments = {"per-app", kApp};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        const RunResult result = world.run(arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, row.line);
        EXPECT_EQ(result.err, "");
        // per-app changes only the application's defaults, so the run must report no data change.
        EXPECT_EQ(result.dataChanged, 0);
    }
}

// The upper-case command word "PERAPP" is still accepted, and so is the code pt-BR. The count 2 is
// the language plus NSAppSleepDisabled. pressAndHold and keepWindows are absent, so their fields
// are left out of the JSON.
TEST_F(CliPerAppHotCornersTest, PerAppJSONLeavesOutAbsentOverrides) {
    world.defaults({"write", kApp, "NSAppSleepDisabled", "-bool", "true"});
    RunResult result = world.run({"PERAPP", kApp, "--lang", "pt-BR", "--json"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(parseJSONLine(result.out),
              (nlohmann::json{{"activeOverrideCount", 2},
                              {"appNapDisabled", true},
                              {"bundleIdentifier", kApp},
                              {"languageCode", "pt-BR"},
                              {"ok", true},
                              {"summary", "Per-app overrides for " + kApp +
                                              ": lang=pt-BR, pressAndHold=default, "
                                              "appNapDisabled=true, keepWindows=default"}}));

    // Compared as a string, so the compact form and the alphabetical key order are checked too.
    // After the reset, no override field remains and the count is 0.
    result = world.run({"per-app", kApp, "--reset", "--json"});
    EXPECT_EQ(result.out, "{\"activeOverrideCount\":0,\"bundleIdentifier\":\"" + kApp +
                              "\",\"ok\":true,\"summary\":\"Per-app overrides for " + kApp +
                              ": lang=default, pressAndHold=default, appNapDisabled=default, "
                              "keepWindows=default\"}\n");
}

// A failing step ends the command; the steps before it stay done, the later ones never run.
TEST_F(CliPerAppHotCornersTest, PerAppFailures) {
    const std::string usage =
        "Error: Usage: dovrel per-app <bundle-id> [--lang <en|tr|default>] [--key-repeat "
        "<on|off|default>] [--no-app-nap <on|off|default>] [--keep-windows <on|off|default>] "
        "[--reset] [--json]\n";
    // None of these rows has a bundle identifier. In the second row "--lang" is not taken as one,
    // and each row fails as usage with status 2 and no output.
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"per-app"}, {"per-app", "--lang", "tr"}, {"perapp", "--reset"}}) {
        const RunResult result = world.run(arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, usage);
        EXPECT_EQ(result.out, "");
    }

    // A failing step gives status 1, which sets it apart from usage errors.
    seedAllOverrides();
    // The steps run in order: reset, then the language, then key repeat. The language "not a
    // code!" fails, so the reset stays done and "--key-repeat on" never writes press-and-hold.
    const RunResult result =
        world.run({"per-app", kApp, "--reset", "--lang", "not a code!", "--key-repeat", "on"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_THAT(result.err, StartsWith("Error: "));
    EXPECT_THAT(result.err, ::testing::HasSubstr("not a code!"));
    EXPECT_EQ(world.readDefault(kApp, "NSAppSleepDisabled"), std::nullopt);        // reset ran
    EXPECT_EQ(world.readDefault(kApp, "ApplePressAndHoldEnabled"), std::nullopt);  // never set
}

// System Settings' window restoration is the tweak `system.resume-apps`: written by per-app it
// had no baseline and no record, and a later rollback of the tweak landed on per-app's value.
// Every step that would touch it is refused before any step runs; the other overrides of the
// same application stay per-app's.
TEST_F(CliPerAppHotCornersTest, PerAppRefusesAKeyThatIsACatalogTweak) {
    // Window restoration for this domain is the catalog tweak that per-app must refuse to touch.
    const std::string settings = "com.apple.systempreferences";
    world.setEnvironment("DOVREL_FULL_DISK_ACCESS", "1");
    world.defaults({"write", settings, "NSQuitAlwaysKeepsWindows", "-bool", "true"});
    // The second row would be fine on its own language, but its "--keep-windows default" step
    // refuses the whole command. The third row is refused because the reset would remove the key.
    const std::vector<std::vector<std::string>> refused = {
        {"per-app", settings, "--keep-windows", "off"},
        {"per-app", settings, "--lang", "tr", "--keep-windows", "default"},
        {"perapp", settings, "--reset"},
    };
    for (const auto& arguments : refused) {
        SCOPED_TRACE(arguments.back());
        const RunResult result = world.run(arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "Error: Nothing was changed: '" + settings +
                                  " NSQuitAlwaysKeepsWindows' is the tweak 'system.resume-apps'. "
                                  "Change it with `dovrel set system.resume-apps <value>` (or on "
                                  "its card), which keeps its original value and a record of the "
                                  "change.\n");
    }
    EXPECT_EQ(world.readDefault(settings, "NSQuitAlwaysKeepsWindows"), "1");
    // The language from the second refused row was never written, which proves that the check
    // comes before any step.
    EXPECT_EQ(world.readDefault(settings, "AppleLanguages"), std::nullopt);

    // A command that does not touch the tweak key still runs for the same application.
    const RunResult language = world.run({"per-app", settings, "--lang", "tr"});
    EXPECT_EQ(language.status, 0) << language.err;
    EXPECT_THAT(language.out, HasSubstr("lang=tr"));
    EXPECT_EQ(world.readDefault(settings, "NSQuitAlwaysKeepsWindows"), "1");
}

TEST_F(CliPerAppHotCornersTest, HotCornersSetsClearsAndReadsBack) {
    world.recordRestarts();
    struct Case {
        std::vector<std::string> options;
        std::string line;
    };
    // Rows share one world, so each one starts from the corners left by the row before it.
    // "lock-screen:" takes an empty modifier, and "99" leaves BL off. "--clear" empties TR before
    // Desktop is written lower-cased. With "--tl" given twice, the row expects desktop, the first
    // value.
    const std::vector<Case> cases = {
        {{}, "Hot Corners (0/4 active): TL=off, TR=off, BL=off, BR=off\n"},
        {{"--tr", "mission-control:cmd", "--br", "lock-screen:", "--bl", "99"},
         "Hot Corners (2/4 active): TL=off, TR=mission-control, BL=off, BR=lock-screen\n"},
        {{"--clear", "--tl", "Desktop"},
         "Hot Corners (1/4 active): TL=desktop, TR=off, BL=off, BR=off\n"},
        {{"--tl", "desktop", "--tl", "launchpad"},
         "Hot Corners (1/4 active): TL=desktop, TR=off, BL=off, BR=off\n"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(::testing::PrintToString(row.options));
        std::vector<std::string> arguments = {"hot-corners"};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        const RunResult result = world.run(arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, row.line);
        EXPECT_EQ(result.dataChanged, 0);
    }
    // Without --restart no process is restarted.
    EXPECT_TRUE(world.restarts().empty());

    // "hotcorners" is accepted as the command word. In the JSON summary, the slash in 1/4 is
    // written as "\/".
    const RunResult json =
        world.run({"hotcorners", "--clear", "--tr", "app-windows:opt", "--json"});
    EXPECT_EQ(json.out,
              "{\"activeCount\":1,\"bottomLeft\":{\"action\":\"off\",\"modifier\":\"none\"},"
              "\"bottomRight\":{\"action\":\"off\",\"modifier\":\"none\"},\"ok\":true,"
              "\"summary\":\"Hot Corners (1\\/4 active): TL=off, TR=app-windows, BL=off, "
              "BR=off\",\"topLeft\":{\"action\":\"off\",\"modifier\":\"none\"},\"topRight\":{"
              "\"action\":\"app-windows\",\"modifier\":\"opt\"}}\n");
    // The test expects TR with the opt modifier stored as corner 3 and modifier 524288. The
    // cleared TL is stored as 1.
    EXPECT_EQ(world.readDefault(kDock, "wvous-tr-corner"), "3");
    EXPECT_EQ(world.readDefault(kDock, "wvous-tr-modifier"), "524288");
    EXPECT_EQ(world.readDefault(kDock, "wvous-tl-corner"), "1");
}

TEST_F(CliPerAppHotCornersTest, HotCornersRestartsTheDockOnceAndOnlyAfterAWrite) {
    world.recordRestarts();
    struct Case {
        std::vector<std::string> options;
        std::size_t restarts;
    };
    // "--restart" with no corner option writes nothing and restarts nothing. Any run that writes
    // restarts once, however many corners it sets.
    const std::vector<Case> cases = {
        {{"--restart"}, 0},
        {{"--tl", "desktop"}, 0},
        {{"--clear", "--restart"}, 1},
        {{"--tl", "desktop", "--br", "sleep-display", "--restart"}, 1},
        {{"--clear", "--tl", "desktop", "--tr", "launchpad", "--restart"}, 1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(::testing::PrintToString(row.options));
        // Restarts pile up across rows, so each row counts only what it added after this mark.
        const std::size_t before = world.restarts().size();
        std::vector<std::string> arguments = {"hot-corners"};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        const RunResult result = world.run(arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        const std::vector<std::string> restarts = world.restarts();
        EXPECT_EQ(restarts.size() - before, row.restarts);
        for (std::size_t index = before; index < restarts.size(); ++index) {
            EXPECT_EQ(restarts[index], "Dock");
        }
    }
    // A Dock that cannot be restarted fails the command after the corners were written.
    world.recordRestarts(/*failing=*/true);
    // The corner is written before the restart fails, so BL holds 12 even though the command
    // returns status 1.
    const RunResult result = world.run({"hot-corners", "--bl", "notifications", "--restart"});
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.err, StartsWith("Error: "));
    EXPECT_EQ(world.readDefault(kDock, "wvous-bl-corner"), "12");
}

// Every corner option is checked before anything is written, so one bad word leaves all four
// corners (and a requested clear) undone.
TEST_F(CliPerAppHotCornersTest, HotCornersRefusesBadWordsBeforeWritingAnything) {
    world.recordRestarts();
    // TR=launchpad is the state that every refused row must leave unchanged.
    world.run({"hot-corners", "--tr", "launchpad"});
    struct Case {
        std::vector<std::string> options;
        std::string err;
    };
    const std::string examples =
        "'. Examples: off, mission-control, desktop, lock-screen, sleep-display, quick-note.\n";
    // ":" and "" both give an empty action. ":cmd" is reported with cmd as the action. A modifier
    // is everything after the first colon, so "desktop:cmd:opt" reports 'cmd:opt'.
    const std::vector<Case> cases = {
        {{"--tl", "desktop", "--br", "teleport"},
         "Error: Invalid Hot Corner action 'teleport" + examples},
        {{"--clear", "--bl", ":"}, "Error: Invalid Hot Corner action '" + examples},
        {{"--tl", ""}, "Error: Invalid Hot Corner action '" + examples},
        {{"--tl", ":cmd"}, "Error: Invalid Hot Corner action 'cmd" + examples},
        {{"--tl", "desktop:hyper", "--restart"},
         "Error: Invalid modifier 'hyper'. Use none, cmd, opt, ctrl, or shift.\n"},
        {{"--tl", "desktop:cmd:opt"},
         "Error: Invalid modifier 'cmd:opt'. Use none, cmd, opt, ctrl, or shift.\n"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(::testing::PrintToString(row.options));
        std::vector<std::string> arguments = {"hot-corners"};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        const RunResult result = world.run(arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, row.err);
        // Reading the state back after each refusal shows that neither the clear nor any earlier
        // valid corner in the same row was written.
        const RunResult state = world.run({"hot-corners"});
        EXPECT_EQ(state.out, "Hot Corners (1/4 active): TL=off, TR=launchpad, BL=off, BR=off\n");
    }
    // The refused "--restart" row never got as far as a restart.
    EXPECT_TRUE(world.restarts().empty());
}

// Reads of the domain that are refused or time out: nothing that was not read is shown as off or
// as the default. The command fails with the read's reason, and what it wrote before the read
// stays written.
TEST_F(CliPerAppHotCornersTest, ReadsThatDidNotHappenFailTheCommand) {
    const std::string refused = "  echo 'Could not read domain: Permission denied' >&2; exit 1";
    const std::string hung = "  exec sleep 600";
    struct Case {
        std::string name;
        std::string domain;
        std::string answer;
        std::vector<std::string> arguments;
        std::string errorStart;
        std::string errorCause;
        // The key the command wrote before its read, and the value it holds afterwards.
        std::optional<std::pair<std::string, std::string>> written;
    };
    // With no options, per-app fails on its export of the domain. hot-corners first fails on
    // reading wvous-tl-corner. In the JSON row the failure is reported in the payload, and the
    // empty errorStart marks that row. The "written" pairs show that writes made before the failed
    // read stay in place: "--no-app-nap off" leaves 0, and "--br launchpad" leaves 11.
    const Case cases[] = {
        {"per-app, refused",
         kApp,
         refused,
         {"per-app", kApp},
         "Error: defaults export " + kApp + " - failed (1)",
         "Permission denied",
         std::nullopt},
        {"per-app, refused after a change",
         kApp,
         refused,
         {"per-app", kApp, "--no-app-nap", "off", "--json"},
         "",
         "Permission denied",
         std::pair<std::string, std::string>{"NSAppSleepDisabled", "0"}},
        {"per-app, timed out after a change",
         kApp,
         hung,
         {"per-app", kApp, "--keep-windows", "on"},
         "Error: defaults export " + kApp + " -",
         "Timed out waiting for macOS defaults.",
         std::pair<std::string, std::string>{"NSQuitAlwaysKeepsWindows", "1"}},
        {"hot corners, refused",
         kDock,
         refused,
         {"hot-corners"},
         "Error: defaults read " + kDock + " wvous-tl-corner failed (1)",
         "Permission denied",
         std::nullopt},
        {"hot corners, timed out after a change",
         kDock,
         hung,
         {"hot-corners", "--br", "launchpad"},
         "Error: defaults",
         "Timed out waiting for macOS defaults.",
         std::pair<std::string, std::string>{"wvous-br-corner", "11"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reseeded every case so that each failing read is of a domain that holds values.
        world.defaults({"write", kApp, "AppleLanguages", "-array", "de"});
        world.defaults({"write", kDock, "wvous-tl-corner", "-int", "4"});
        // Replaces the previous case's wrapper, so only this case's domain answers badly.
        answerReadsOf(c.domain, c.answer);
        // The tool's own time-outs, so that a read that hangs ends.
        world.setEnvironment(std::string(dovrel::DefaultsPrograms::timeoutFactorVariable),
                             c.answer == hung
                                 ? std::nullopt
                                 : std::optional<std::string>(test_support::kStandinTimeoutFactor));

        const RunResult result = world.run(c.arguments);
        EXPECT_EQ(result.status, 1);
        // The JSON case keeps stderr empty and reports the failure as ok false in the one line on
        // stdout.
        if (c.errorStart.empty()) {
            EXPECT_EQ(result.err, "");
            const nlohmann::json payload = parseJSONLine(result.out);
            EXPECT_EQ(payload["ok"], false);
            EXPECT_THAT(payload["error"].get<std::string>(), HasSubstr(c.errorCause));
        } else {
            EXPECT_EQ(result.out, "");
            EXPECT_THAT(result.err, StartsWith(c.errorStart));
            EXPECT_THAT(result.err, HasSubstr(c.errorCause));
        }
        // Checked after the failure, to prove that the write made before the read was not undone.
        if (c.written) {
            EXPECT_EQ(world.readDefault(c.domain, c.written->first), c.written->second);
        }
    }
}

}  // namespace
}  // namespace dovrel_cli_test
