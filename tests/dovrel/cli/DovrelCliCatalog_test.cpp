// The read-only commands list, profiles and get, run as a user runs them. What they print is
// checked against the catalog itself, so the tests pin the formats, not the catalog's contents.
#include "tests/dovrel/cli/CliWorld.h"

#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/store/TweakSnapshotStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace dovrel_cli_test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The expected text row of `list`, for example "[dock] dock.tilesize — Dock Icon Size (Tile
// Height) (recommended: 56)".
std::string listRow(const dovrel::TweakDescriptor& tweak) {
    return "[" + std::string(dovrel::rawValue(tweak.category)) + "] " + tweak.id + " — " +
           tweak.titleEN + " (recommended: " + tweak.recommendedValue.compactDisplay() + ")";
}

// Keeps catalog order, so comparing the vectors checks the order of the output as well as its
// members.
std::vector<std::string> idsOf(const std::vector<dovrel::TweakDescriptor>& tweaks) {
    std::vector<std::string> ids;
    for (const auto& tweak : tweaks) {
        ids.push_back(tweak.id);
    }
    return ids;
}

// A custom-tier profile with two values. The "(2 tweaks)" row and the tweakCount of 2 expected
// below come from these two entries.
dovrel::TweakProfile customProfile(const std::string& id, const std::string& name) {
    return dovrel::TweakProfile::make(
        id, name, name + " TR", std::nullopt, std::nullopt, "CUSTOM", "ÖZEL", "Mine", "Benim",
        "star", dovrel::TweakProfileTier::custom, {},
        {{"dock.autohide", dovrel::TweakValue::makeBool(true)},
         {"finder.show-pathbar", dovrel::TweakValue::makeBool(true)}});
}

class CliCatalogTest : public ::testing::Test {
  protected:
    // Each test gets a fresh world, so no preferences, data files or signals carry over between
    // tests.
    CliWorld world;
};

TEST_F(CliCatalogTest, ListSelectsTweaksByCategory) {
    const std::vector<std::string> executable = idsOf(dovrel::TweakCatalog::executableTweaks());
    const std::vector<std::string> dock =
        idsOf(dovrel::TweakCatalog::tweaks(dovrel::TweakCategory::dock));
    const std::vector<std::string> privacy =
        idsOf(dovrel::TweakCatalog::tweaks(dovrel::TweakCategory::privacy));
    // These counts are pinned: a change to the catalog's size has to update them.
    ASSERT_EQ(executable.size(), 193u);
    ASSERT_EQ(dock.size(), 26u);

    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> expectedIds;
    };
    // Command names and category values match regardless of case ("LS", "DOCK"). An unknown
    // category, or --category with no value after it, lists every executable tweak.
    const std::vector<Case> cases = {
        {{"list", "--json"}, executable},
        {{"LS", "--json"}, executable},
        {{"list", "--category", "DOCK", "--json"}, dock},
        {{"list", "--category", "privacy", "--json"}, privacy},  // guided ones included
        {{"list", "--category", "nothing", "--json"}, executable},
        {{"list", "--json", "--category"}, executable},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(::testing::PrintToString(row.arguments));
        const RunResult result = world.run(row.arguments);
        ASSERT_EQ(result.status, 0) << result.err;
        const nlohmann::json payload = parseJSONLine(result.out);
        std::vector<std::string> ids;
        for (const auto& tweak : payload["tweaks"]) {
            ids.push_back(tweak["id"]);
        }
        EXPECT_EQ(ids, row.expectedIds);
        // Count and summary follow the number of ids. For the dock case, 26 gives "26 macOS
        // tweak(s) available."
        EXPECT_EQ(payload["count"], row.expectedIds.size());
        EXPECT_EQ(payload["summary"],
                  std::to_string(row.expectedIds.size()) + " macOS tweak(s) available.");
        // A read-only command must post no data-changed signal.
        EXPECT_EQ(result.dataChanged, 0);
    }
}

TEST_F(CliCatalogTest, ListRecordsAndRows) {
    const RunResult json = world.run({"list", "--category", "privacy", "--json"});
    const nlohmann::json payload = parseJSONLine(json.out);
    EXPECT_EQ(payload["ok"], true);
    std::set<std::string> keys;
    for (const auto& [key, value] : payload.items()) {
        keys.insert(key);
    }
    // Exactly these four top-level keys, with nothing extra.
    EXPECT_EQ(keys, (std::set<std::string>{"count", "ok", "summary", "tweaks"}));
    // Keys are written in sorted order, the rows' too.
    EXPECT_THAT(json.out, StartsWith("{\"count\":"));
    const dovrel::TweakDescriptor& guided = *dovrel::TweakCatalog::tweak("privacy.guided-firewall");
    bool sawGuided = false;
    for (const auto& row : payload["tweaks"]) {
        // Every row has seven fields, including rows for guided tweaks.
        EXPECT_EQ(row.size(), 7u);
        if (row["id"] == guided.id) {
            sawGuided = true;
            EXPECT_EQ(row["safety"], "guidedManual");
            EXPECT_EQ(row["category"], "privacy");
            EXPECT_EQ(row["title"], guided.titleEN);
            EXPECT_EQ(row["domain"], guided.domain);
            EXPECT_EQ(row["key"], guided.key);
            EXPECT_EQ(row["recommended"], guided.recommendedValue.compactDisplay());
        }
    }
    // The guided firewall tweak must appear in the privacy listing even though it is guidedManual.
    EXPECT_TRUE(sawGuided);

    // Text mode writes the rows and nothing else.
    const RunResult text = world.run({"list"});
    std::string expected;
    for (const auto& tweak : dovrel::TweakCatalog::executableTweaks()) {
        expected += listRow(tweak) + "\n";
    }
    // One row per executable tweak in catalog order, with no header or summary line.
    EXPECT_EQ(text.out, expected);
    EXPECT_THAT(linesOf(text.out).front(),
                ::testing::Eq("[dock] dock.tilesize — Dock Icon Size (Tile Height) "
                              "(recommended: 56)"));
}

TEST_F(CliCatalogTest, ProfilesListsBuiltInsThenCustomProfiles) {
    std::vector<std::string> expectedRows;
    for (const auto& profile : dovrel::TweakCatalog::profiles()) {
        // Quick modes are tagged [MODE] and all other built-ins [WORKFLOW]; the id is followed by
        // a tab.
        const std::string tag = profile.isQuickMode() ? "[MODE]" : "[WORKFLOW]";
        expectedRows.push_back(tag + " " + profile.id + "\t" + profile.nameEN + " (" +
                               std::to_string(profile.values.size()) + " tweaks)");
    }
    RunResult result = world.run({"profiles"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(linesOf(result.out), expectedRows);

    // Saving through the store into the world's data folder makes the profile visible to the next
    // run. Custom rows come after every built-in.
    dovrel::TweakSnapshotStore store(world.dataFolder());
    store.saveCustomProfile(customProfile("custom-mine-ab12", "Mine"));
    result = world.run({"MODES"});
    expectedRows.push_back("[CUSTOM] custom-mine-ab12\tMine (2 tweaks)");
    EXPECT_EQ(linesOf(result.out), expectedRows);

    result = world.run({"profiles", "--json"});
    const nlohmann::json payload = parseJSONLine(result.out);
    // Eight means the seven built-ins plus the one custom profile saved above; the custom profile
    // is last, at index 7.
    EXPECT_EQ(payload["count"], 8);
    EXPECT_EQ(payload["summary"], "8 tweak profile(s)/mode(s) available.");
    EXPECT_EQ(payload["profiles"][0]["id"], "defaults");
    EXPECT_EQ(payload["profiles"][0]["tier"], "quickMode");
    EXPECT_EQ(payload["profiles"][4]["tier"], "workflow");
    EXPECT_EQ(payload["profiles"][7], (nlohmann::json{{"description", "Mine"},
                                                      {"id", "custom-mine-ab12"},
                                                      {"name", "Mine"},
                                                      {"tier", "custom"},
                                                      {"tweakCount", 2}}));
}

// A custom-profiles file that cannot be read lists the built-ins, and `profiles` and `mode` with a
// custom id say why on standard error (one warning naming the file) instead of silently showing
// no custom profile; a read-only command leaves the file exactly as it was.
TEST_F(CliCatalogTest, ProfilesWithADamagedCustomProfilesFile) {
    // The file the store keeps custom profiles in. Each case below puts a different damaged thing
    // at this path.
    const std::filesystem::path file = world.dataFolder() / "custom-profiles.json";
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* cause;  // what the warning names besides the file
        std::function<bool()> leftAsItWas;
    };
    const Case cases[] = {
        {"not JSON", [&] { world.writeFile(file, "{ not json"); }, "not valid JSON",
         [&] { return readFile(file) == "{ not json"; }},
        {"a folder in its place", [&] { std::filesystem::create_directories(file / "inside"); },
         "Not a regular file", [&] { return std::filesystem::is_directory(file / "inside"); }},
        {"a FIFO in its place",
         [&] {
             std::filesystem::create_directories(world.dataFolder());
             // An ASSERT inside this void lambda returns only from the lambda; the loop still runs
             // the checks that follow.
             ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
         },
         "Not a regular file", [&] { return std::filesystem::is_fifo(file); }},
        {"larger than the store reads",
         [&] {
             world.writeFile(file, "[]");
             // One byte over the store's limit; resize_file pads the file with zero bytes.
             std::filesystem::resize_file(file,
                                          dovrel::TweakSnapshotStore::kMaximumDocumentSize + 1);
         },
         "larger",
         [&] {
             return std::filesystem::file_size(file) ==
                    dovrel::TweakSnapshotStore::kMaximumDocumentSize + 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears whatever the previous case left, including a folder tree or a FIFO.
        std::filesystem::remove_all(file);
        c.arrange();

        RunResult result = world.run({"profiles", "--json"});
        EXPECT_EQ(result.status, 0);
        // Only the seven built-ins are listed; the damaged file adds no profile and does not fail
        // the command.
        EXPECT_EQ(parseJSONLine(result.out)["count"], 7);
        ASSERT_EQ(linesOf(result.err).size(), 1u) << result.err;
        EXPECT_THAT(result.err, StartsWith("Warning: "));
        EXPECT_THAT(result.err, HasSubstr(file.string()));
        EXPECT_THAT(result.err, HasSubstr(c.cause));

        // Looking up a custom id reads the file. The run warns once, then fails as a usage error
        // (status 2) with nothing on standard output.
        result = world.run({"mode", "custom-mine-ab12"});
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        const std::vector<std::string> lines = linesOf(result.err);
        ASSERT_EQ(lines.size(), 2u) << result.err;
        EXPECT_THAT(lines[0], StartsWith("Warning: "));
        EXPECT_THAT(lines[0], HasSubstr(file.string()));
        EXPECT_THAT(lines[1], StartsWith("Error: Unknown mode/profile."));
        EXPECT_EQ(result.dataChanged, 0);

        // A built-in profile is found without reading the file at all.
        result = world.run({"export-script", "minimal"});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        // The file must be left unchanged after the three read-only runs.
        EXPECT_TRUE(c.leftAsItWas());
    }
}

TEST_F(CliCatalogTest, GetReadsTheLiveValue) {
    world.defaults({"write", "com.apple.dock", "autohide", "-bool", "true"});
    struct Case {
        std::string id;
        std::string value;
    };
    const std::vector<Case> cases = {
        {"dock.autohide", "ON"},
        {"dock.tilesize", "Default"},            // absent key
        {"privacy.guided-firewall", "Default"},  // guided: never read
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.id);
        const dovrel::TweakDescriptor& tweak = *dovrel::TweakCatalog::tweak(row.id);
        // Built as "id = value (title)", for example "dock.autohide = ON (" followed by the title
        // and ")".
        const std::string summary = row.id + " = " + row.value + " (" + tweak.titleEN + ")";
        RunResult result = world.run({"get", row.id});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, summary + "\n");
        EXPECT_EQ(result.dataChanged, 0);

        result = world.run({"get", row.id, "--json"});
        // The JSON form carries the same summary and value, with the keys written in sorted order.
        EXPECT_EQ(parseJSONLine(result.out),
                  (nlohmann::json{{"id", row.id},
                                  {"ok", true},
                                  {"recommended", tweak.recommendedValue.compactDisplay()},
                                  {"summary", summary},
                                  {"title", tweak.titleEN},
                                  {"value", row.value}}));
    }
}

TEST_F(CliCatalogTest, GetErrors) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string err;
    };
    const std::string usage = "Error: Usage: dovrel get <tweak-id> [--json]\n";
    // Wrong-case and unknown ids are usage errors with status 2. An unknown flag is skipped, so
    // the next argument is still taken as the id.
    const std::vector<Case> cases = {
        {{"get"}, 2, usage},
        {{"get", "DOCK.AUTOHIDE"}, 2, usage},
        {{"get", "dock.nothing"}, 2, usage},
        {{"get", "--category", "dock.autohide"}, 0, ""},  // an unknown flag is skipped alone
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(::testing::PrintToString(row.arguments));
        const RunResult result = world.run(row.arguments);
        EXPECT_EQ(result.status, row.status);
        EXPECT_EQ(result.err, row.err);
        if (row.status != 0) {
            EXPECT_EQ(result.out, "");
        }
    }
    const RunResult json = world.run({"get", "--json"});
    // In JSON mode the error goes to standard output as one line. Its error and summary fields
    // hold the message without the "Error: " prefix, and standard error stays empty.
    EXPECT_EQ(json.out,
              "{\"error\":\"Usage: dovrel get <tweak-id> [--json]\",\"ok\":false,"
              "\"summary\":\"Usage: dovrel get <tweak-id> [--json]\"}\n");
    EXPECT_EQ(json.err, "");
}

TEST_F(CliCatalogTest, GetReportsAReadThatCannotRunAsARuntimeFailure) {
    // Pointing at an executable that does not exist makes the read impossible to run. That is a
    // runtime failure (status 1), not a usage error (status 2).
    world.setEnvironment("DOVREL_DEFAULTS_EXECUTABLE",
                         (world.home() / "no-such-defaults").string());
    RunResult result = world.run({"get", "dock.autohide"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_THAT(result.err, StartsWith("Error: "));
    // A guided tweak runs no program, so it still works.
    result = world.run({"get", "system.guided-touchid-sudo"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, StartsWith("system.guided-touchid-sudo = Default ("));
}

}  // namespace
}  // namespace dovrel_cli_test
