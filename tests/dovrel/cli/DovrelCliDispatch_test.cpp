// The frame of the `dovrel` tool, run as a user runs it: dispatch, the help and version texts,
// the error channels of both output modes, option scanning and the JSON encoding.
#include "tests/dovrel/cli/CliWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace dovrel_cli_test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

const std::string kUsage =
    "Dovrel CLI (dovrel) — Headless macOS System Defaults & Profiles CLI\n"
    "\n"
    "USAGE:\n"
    "  dovrel list [--category "
    "<dock|finder|screenshots|windows|appearance|input|menubar|performance|privacy|apps|developer|"
    "system>] [--json]\n"
    "  dovrel profiles | modes [--json]\n"
    "  dovrel get <tweak-id> [--json]\n"
    "  dovrel set <tweak-id> <value|unset> [--restart] [--json]\n"
    "  dovrel rollback <tweak-id> [--json]\n"
    "  dovrel mode <defaults|recommended|pro-performance|ultra-producer> [--restart] [--json]\n"
    "  dovrel apply-profile <profile-id> [--restart] [--json]\n"
    "  dovrel audit [--apply] [--restart] [--include-protected] [--json]\n"
    "  dovrel export-script <profile-id> [--rollback] [--json]\n"
    "  dovrel export-profile <profile-id>\n"
    "  dovrel import-profile <profile.json> [--json]\n"
    "  dovrel per-app <bundle-id> [--lang <code|default>] [--key-repeat <on|off|default>] "
    "[--no-app-nap <on|off|default>] [--keep-windows <on|off|default>] [--reset] [--json]\n"
    "  dovrel hot-corners [--tl <action[:cmd|opt|ctrl|shift]>] [--tr ...] [--bl ...] [--br ...] "
    "[--clear] [--restart] [--json]\n"
    "  dovrel --version\n";

class CliDispatchTest : public ::testing::Test {
  protected:
    CliWorld world;
};

TEST_F(CliDispatchTest, UsageTextForNoArgumentsAndEveryHelpSpellingInBothModes) {
    const std::vector<std::vector<std::string>> calls = {
        {}, {"help"}, {"HELP"}, {"Help"}, {"-h"}, {"--help"}, {"help", "--json"}, {"-H", "x"},
    };
    for (const auto& arguments : calls) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        const RunResult result = world.run(arguments);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, kUsage);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.dataChanged, 0);
    }
    // Asking for help creates nothing in the user's data folder.
    EXPECT_FALSE(std::filesystem::exists(world.dataFolder()));
}

TEST_F(CliDispatchTest, VersionLineWithoutBundleFallsBackAndIsPlainTextInJSONMode) {
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"version"}, {"-v"}, {"--version"}, {"VERSION", "--json"}}) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        const RunResult result = world.run(arguments);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, "dovrel v1.0.0 (100) (Fennimor Headless macOS Tweaks CLI)\n");
        EXPECT_EQ(result.err, "");
    }
}

// A tool inside Dovrel.app/Contents/MacOS reports the application's version, also when it is
// reached through a symbolic link; blank values fall back one by one.
TEST_F(CliDispatchTest, VersionComesFromTheApplicationBundleThatHoldsTheTool) {
    struct Case {
        std::string shortVersion;
        std::string build;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"2.5.1", "321", "dovrel v2.5.1 (321) (Fennimor Headless macOS Tweaks CLI)\n"},
        {" 3.0 ", "  ", "dovrel v3.0 (100) (Fennimor Headless macOS Tweaks CLI)\n"},
    };
    const std::filesystem::path bundle = world.home() / "Applications" / "Dovrel.app";
    const std::filesystem::path tool = bundle / "Contents" / "MacOS" / "dovrel";
    std::filesystem::create_directories(tool.parent_path());
    std::filesystem::copy_file(dovrelPath(), tool);
    const std::filesystem::path link = world.home() / "bin" / "dovrel";
    std::filesystem::create_directories(link.parent_path());
    std::filesystem::create_symlink(tool, link);

    for (const Case& row : cases) {
        SCOPED_TRACE(row.expected);
        world.writeFile(bundle / "Contents" / "Info.plist",
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<plist version=\"1.0\"><dict>\n"
                        "<key>CFBundleShortVersionString</key><string>" +
                            row.shortVersion +
                            "</string>\n"
                            "<key>CFBundleVersion</key><string>" +
                            row.build + "</string>\n</dict></plist>\n");
        for (const std::filesystem::path& program : {tool, link}) {
            const RunResult result = world.runProgram(program.string(), {"--version"});
            EXPECT_EQ(result.status, 0) << result.err;
            EXPECT_EQ(result.out, row.expected);
        }
    }
}

TEST_F(CliDispatchTest, UnknownCommandIsAUsageErrorOnTheChannelOfTheMode) {
    struct Case {
        std::vector<std::string> arguments;
        std::string out;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{"frobnicate"}, "", "Error: Unknown command 'frobnicate'. Run `dovrel --help`.\n"},
        {{"FROB", "list"}, "", "Error: Unknown command 'frob'. Run `dovrel --help`.\n"},
        // Only the exact "--json" switches the mode: here it is the command word itself.
        {{"--json"},
         "{\"error\":\"Unknown command '--json'. Run `dovrel --help`.\",\"ok\":false,"
         "\"summary\":\"Unknown command '--json'. Run `dovrel --help`.\"}\n",
         ""},
        {{"--JSON"}, "", "Error: Unknown command '--json'. Run `dovrel --help`.\n"},
        {{"nope", "--json"},
         "{\"error\":\"Unknown command 'nope'. Run `dovrel --help`.\",\"ok\":false,"
         "\"summary\":\"Unknown command 'nope'. Run `dovrel --help`.\"}\n",
         ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(::testing::PrintToString(row.arguments));
        const RunResult result = world.run(row.arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, row.out);
        EXPECT_EQ(result.err, row.err);
        EXPECT_EQ(result.dataChanged, 0);
    }
}

// Options are exact and case-sensitive, the first of a repeated option wins, an option at the
// end without a value is absent, and "--" ends the options.
TEST_F(CliDispatchTest, OptionScanning) {
    RunResult result = world.run({"get", "dock.autohide", "--JSON"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "dock.autohide = Default (Automatically Hide & Show Dock)\n");

    result = world.run({"list", "--category", "screenshots", "--category", "dock", "--json"});
    const nlohmann::json payload = parseJSONLine(result.out);
    for (const auto& row : payload["tweaks"]) {
        EXPECT_EQ(row["category"], "screenshots");
    }

    const RunResult bare = world.run({"list"});
    result = world.run({"list", "--category"});
    EXPECT_EQ(result.out, bare.out);

    // After "--" nothing is an option: the text "--json" becomes the value, in text mode.
    result = world.run({"set", "screenshots.name", "--", "--json"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "Applied screenshots.name: Default -> --json.\n");
    EXPECT_EQ(world.readDefault("com.apple.screencapture", "name"), "--json");
}

// JSON is one line, keys sorted at every level, every slash written "\/"; text that is not
// UTF-8 never makes the output fail: it is replaced, and the line still parses.
TEST_F(CliDispatchTest, JSONEncodingOfSlashesAndInvalidText) {
    RunResult result = world.run({"set", "screenshots.location", "~/Pictures/Shots", "--json"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "{\"current\":\"~\\/Pictures\\/Shots\",\"id\":\"screenshots.location\",\"ok\":true,"
              "\"previous\":\"Default\",\"summary\":\"Applied screenshots.location: Default -> "
              "~\\/Pictures\\/Shots.\"}\n");

    const std::string invalid = "bad\xff\xfe";
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {invalid, "--json"}, {"rollback", invalid, "--json"}}) {
        result = world.run(arguments);
        EXPECT_NE(result.status, 0);
        EXPECT_EQ(result.err, "");
        const nlohmann::json record = parseJSONLine(result.out);
        EXPECT_EQ(record["ok"], false);
        EXPECT_THAT(record["error"].get<std::string>(), HasSubstr("bad\xef\xbf\xbd"));
    }
}

// Output that never arrives is a failure, not a silent success.
TEST_F(CliDispatchTest, OutputThatCannotBeWrittenIsAFailure) {
    for (const auto& arguments :
         std::vector<std::vector<std::string>>{{"list", "--json"}, {"profiles"}, {"--help"}}) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        const RunResult result = world.runWithStandardOutput("/dev/full", arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "Error: Could not write to standard output.\n");
    }
}

TEST_F(CliDispatchTest, ErrorDescriptionsOfTheCoreFollowTheInterfaceLanguage) {
    world.setEnvironment("LANG", "tr_TR.UTF-8");
    RunResult result = world.run({"rollback", "nope"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Error: Bilinmeyen ayar kimliği: 'nope'.\n");
    // The tool's own texts stay English.
    result = world.run({"get"});
    EXPECT_EQ(result.err, "Error: Usage: dovrel get <tweak-id> [--json]\n");
}

}  // namespace
}  // namespace dovrel_cli_test
