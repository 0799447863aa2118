// export-script, export-profile and import-profile, run as a user runs them.
#include "tests/dovrel/cli/CliWorld.h"

#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/scripts/TweakScriptExporter.h"
#include "dovrel/core/store/TweakSnapshotStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dovrel_cli_test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Dereferences what the catalog returns with no check, so callers pass only ids the catalog holds,
// such as developer, minimal, creator and pro-performance below.
const dovrel::TweakProfile& builtIn(const std::string& id) {
    return *dovrel::TweakCatalog::profile(id);
}

// A custom profile answering to a built-in id: export-profile prefers it, the others do not.
dovrel::TweakProfile shadowingProfile() {
    // The custom profile carries one value, dock.autohide set to true, and lists "minimal" among
    // its aliases, which is how it competes with the built-in id.
    return dovrel::TweakProfile::make("custom-minimal-0f0f", "My Minimal", "Benim Sade",
                                      std::nullopt, std::nullopt, "CUSTOM", "ÖZEL", "Mine", "Benim",
                                      "star", dovrel::TweakProfileTier::custom, {"minimal"},
                                      {{"dock.autohide", dovrel::TweakValue::makeBool(true)}});
}

// Takes the envelope by value, so the caller's copy keeps its date. Two runs stamp different times
// in exportedAt, so it is dropped before the rest of the text and --json outputs are compared.
nlohmann::json withoutExportDate(nlohmann::json envelope) {
    envelope.erase("exportedAt");
    return envelope;
}

// Each test gets a fresh CliWorld, so stored profiles, baselines and defaults from one test never
// reach another.
class CliExportImportTest : public ::testing::Test {
  protected:
    CliWorld world;
};

// Each row gives a way of naming a profile. Standard output must equal, byte for byte, what the
// exporter makes for the profile that row resolves to.
TEST_F(CliExportImportTest, ExportScriptWritesTheExportersScriptExactly) {
    // Saved first so that the "MINIMAL" row has a custom alias to compete with, and shows that
    // export-script still picks the built-in.
    dovrel::TweakSnapshotStore(world.dataFolder()).saveCustomProfile(shadowingProfile());
    struct Case {
        std::vector<std::string> arguments;
        std::string profileId;
    };
    // Rows, in order: a plain id; an id in another case; --profile overriding a positional id
    // (minimal with --profile creator gives creator); and an alias resolved through --profile
    // ("turbo" gives pro-performance).
    const std::vector<Case> cases = {
        {{"export-script", "developer"}, "developer"},
        {{"export-script", "MINIMAL"}, "minimal"},  // the built-in wins here
        {{"export-script", "minimal", "--profile", "creator"}, "creator"},
        {{"export-script", "--profile", "turbo"}, "pro-performance"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(::testing::PrintToString(row.arguments));
        const RunResult result = world.run(row.arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out,
                  dovrel::TweakScriptExporter::exportProfileScript(builtIn(row.profileId)));
        // Exporting a script only reads, so no data file may change in any row.
        EXPECT_EQ(result.dataChanged, 0);
    }

    // Naming the custom profile by its own id still exports it, even though the "minimal" alias
    // lost to the built-in above.
    const RunResult custom = world.run({"export-script", "custom-minimal-0f0f"});
    EXPECT_EQ(custom.out, dovrel::TweakScriptExporter::exportProfileScript(shadowingProfile()));
}

TEST_F(CliExportImportTest, ExportScriptInJSONAndAsRollback) {
    const dovrel::TweakProfile& developer = builtIn("developer");
    RunResult result = world.run({"export-script", "developer", "--json"});
    ASSERT_EQ(result.status, 0) << result.err;
    // Checked on the raw text because parsing would undo the escaping: the JSON output writes each
    // "/" as "\/".
    EXPECT_THAT(result.out, HasSubstr("\\/usr\\/bin\\/defaults write"));
    // The whole payload is compared, so an extra or missing key fails too. rollback is false
    // because --rollback was not given.
    EXPECT_EQ(
        parseJSONLine(result.out),
        (nlohmann::json{{"ok", true},
                        {"profileID", "developer"},
                        {"rollback", false},
                        {"script", dovrel::TweakScriptExporter::exportProfileScript(developer)},
                        {"summary", "Generated bash script for 'Developer Speed'."}}));

    // Without any stored baseline the rollback returns every tweak to its macOS default; with
    // one it uses the recorded originals.
    result = world.run({"export-script", "developer", "--rollback"});
    // An empty baseline map stands for "nothing recorded", matching a data folder that no set has
    // touched yet.
    EXPECT_EQ(result.out, dovrel::TweakScriptExporter::exportProfileRollbackScript(
                              developer, {}, dovrel::TweakCatalog::allTweaks()));
    // Writes autohide as true first, so that the following set has a real original to record in
    // the baseline.
    world.defaults({"write", "com.apple.dock", "autohide", "-bool", "true"});
    world.run({"set", "dock.autohide", "off"});
    const auto baseline = dovrel::TweakSnapshotStore(world.dataFolder()).loadOriginalBaseline();
    // Confirms the set recorded exactly one original for dock.autohide before the rollback is
    // built from it.
    ASSERT_EQ(baseline.count("dock.autohide"), 1u);
    result = world.run({"export-script", "developer", "--rollback", "--json"});
    const nlohmann::json payload = parseJSONLine(result.out);
    EXPECT_EQ(payload["rollback"], true);
    // The summary names rollback.sh rather than a bash script whenever --rollback is given.
    EXPECT_EQ(payload["summary"], "Generated rollback.sh script for 'Developer Speed'.");
    EXPECT_EQ(payload["script"], dovrel::TweakScriptExporter::exportProfileRollbackScript(
                                     developer, baseline, dovrel::TweakCatalog::allTweaks()));
}

TEST_F(CliExportImportTest, ExportProfileWritesThePrettyEnvelopeInEveryMode) {
    dovrel::TweakSnapshotStore(world.dataFolder()).saveCustomProfile(shadowingProfile());
    const RunResult text = world.run({"export-profile", "minimal"});
    ASSERT_EQ(text.status, 0) << text.err;
    // A pretty-printed envelope spans many lines; more than three rules out a single-line dump.
    EXPECT_GT(linesOf(text.out).size(), 3u);  // the one multi-line output of the tool
    // Checked before parsing, since the parser would accept the text with or without the final
    // newline.
    ASSERT_EQ(text.out.back(), '\n');
    const nlohmann::json envelope = nlohmann::json::parse(text.out);
    EXPECT_EQ(envelope["schemaVersion"], 1);
    EXPECT_EQ(envelope["app"], "Dovrel");
    EXPECT_EQ(envelope["kind"], "custom-profile");
    // For export-profile the custom alias beats the built-in id, the reverse of export-script.
    EXPECT_EQ(envelope["profile"]["id"], "custom-minimal-0f0f");  // the user's own wins here
    EXPECT_TRUE(envelope["exportedAt"].is_string());

    const RunResult json = world.run({"export-profile", "minimal", "--json"});
    // With the date removed, --json prints the same envelope as the text mode.
    EXPECT_EQ(withoutExportDate(nlohmann::json::parse(json.out)), withoutExportDate(envelope));

    const RunResult builtInExport = world.run({"export-profile", "creator"});
    EXPECT_EQ(nlohmann::json::parse(builtInExport.out)["profile"]["id"], "creator");
    // A built-in profile exports under its own id, and the export writes no data.
    EXPECT_EQ(builtInExport.dataChanged, 0);
}

// Every row is a usage error: status 2, nothing on standard output, and the message on standard
// error with "Error: " and a newline. Unknown ids and a --profile with no value count as usage
// errors as well.
TEST_F(CliExportImportTest, ExportUsageErrors) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"export-script"}, "Usage: dovrel export-script <profile-id> [--rollback] [--json]"},
        {{"export-script", "nothing"},
         "Usage: dovrel export-script <profile-id> [--rollback] [--json]"},
        {{"export-script", "--profile"},
         "Usage: dovrel export-script <profile-id> [--rollback] [--json]"},
        {{"export-profile"}, "Usage: dovrel export-profile <profile-id> [--json]"},
        {{"export-profile", "nothing"}, "Usage: dovrel export-profile <profile-id> [--json]"},
        {{"import-profile"}, "Usage: dovrel import-profile <path/to/profile.json> [--json]"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(::testing::PrintToString(row.arguments));
        RunResult result = world.run(row.arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "Error: " + row.message + "\n");
        // Copies the row and appends --json, so the same arguments are checked in both modes.
        std::vector<std::string> json = row.arguments;
        json.push_back("--json");
        result = world.run(json);
        EXPECT_EQ(result.status, 2);
        // In --json mode the message moves to the JSON record on standard output, without the
        // "Error: " prefix.
        EXPECT_EQ(parseJSONLine(result.out)["error"], row.message);
    }
}

// An exported profile comes back as a new custom profile under an id of its own, every time.
TEST_F(CliExportImportTest, ImportProfileRoundTrip) {
    const std::filesystem::path file = world.home() / "exports" / "minimal.dovrel-profile.json";
    // The export's standard output is the file's whole content, so the import reads exactly what
    // export-profile printed.
    world.writeFile(file, world.run({"export-profile", "minimal"}).out);

    // Passed with a leading "~/" that the tool must expand to the home folder, because the file
    // was written under world.home().
    RunResult result = world.run({"import-profile", "~/exports/minimal.dovrel-profile.json"});
    ASSERT_EQ(result.status, 0) << result.err;
    // An import counts as one data change: the custom-profiles store.
    EXPECT_EQ(result.dataChanged, 1);
    std::vector<dovrel::TweakProfile> stored =
        dovrel::TweakSnapshotStore(world.dataFolder()).loadCustomProfiles();
    ASSERT_EQ(stored.size(), 1u);
    const dovrel::TweakProfile first = stored.front();
    EXPECT_EQ(first.tier, dovrel::TweakProfileTier::custom);
    // The import never keeps the exported id; it stores the profile under a new one.
    EXPECT_NE(first.id, "minimal");
    EXPECT_EQ(result.out, "Imported custom profile 'Clean Minimal Desktop' (id: " + first.id +
                              ", " + std::to_string(first.values.size()) + " tweaks).\n");

    // Importing the same file again, by its absolute path, adds a second profile rather than
    // replacing the first.
    result = world.run({"import-profile", file.string(), "--json"});
    ASSERT_EQ(result.status, 0) << result.err;
    stored = dovrel::TweakSnapshotStore(world.dataFolder()).loadCustomProfiles();
    ASSERT_EQ(stored.size(), 2u);
    const nlohmann::json payload = parseJSONLine(result.out);
    EXPECT_NE(payload["id"], first.id);
    // The assertions show the store lists the newer import first, so front() is the second import
    // here.
    EXPECT_EQ(payload["id"], stored.front().id);
    EXPECT_EQ(payload["name"], "Clean Minimal Desktop");
    EXPECT_EQ(payload["tweakCount"], stored.front().values.size());
    EXPECT_EQ(payload["summary"],
              "Imported custom profile 'Clean Minimal Desktop' (id: " + stored.front().id + ", " +
                  std::to_string(stored.front().values.size()) + " tweaks).");

    // The imported profiles are listed and can be applied.
    const RunResult profiles = world.run({"profiles", "--json"});
    // The listing counts the two imported profiles along with the others.
    EXPECT_EQ(parseJSONLine(profiles.out)["count"], 9);
    // Applying an imported profile by its new id must succeed.
    result = world.run({"mode", first.id});
    EXPECT_EQ(result.status, 0) << result.err;
}

TEST_F(CliExportImportTest, ImportProfileFailuresStoreAndPostNothing) {
    const std::filesystem::path notJSON = world.home() / "notes.txt";
    world.writeFile(notJSON, "just some notes");
    const std::filesystem::path onlyGuided = world.home() / "guided.json";
    // The only value is privacy.guided-firewall. The expected error shows it is not a valid tweak
    // for a custom profile, which leaves the profile with nothing.
    world.writeFile(onlyGuided,
                    R"({"id":"x","nameEN":"Guided","nameTR":"Rehber","shortLabelEN":"G",)"
                    R"("shortLabelTR":"G","descriptionEN":"","descriptionTR":"","symbolName":"s",)"
                    R"("tier":"custom","aliases":[],)"
                    R"("values":{"privacy.guided-firewall":{"type":"bool","boolValue":true}}})");
    const std::filesystem::path huge = world.home() / "huge.json";
    // One byte over the 4 MiB limit (4194304 + 1 bytes). Its size alone refuses it, before any
    // parsing.
    world.writeFile(huge, std::string(4 * 1024 * 1024 + 1, ' '));
    const std::filesystem::path exactlyFourMiB = world.home() / "four.json";
    // Exactly at the limit, so the size check lets it through; whitespace alone is not JSON, so
    // the parse fails instead.
    world.writeFile(exactlyFourMiB, std::string(4 * 1024 * 1024, ' '));
    // A FIFO would block a plain open until some writer came along.
    const std::filesystem::path fifo = world.home() / "fifo.json";
    // The "Not a regular file" error shows the tool refuses the FIFO before trying to read it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    struct Case {
        std::string path;
        std::string errStart;
    };
    // Each row checks only the start of the error, since reasons taken from the system or the
    // parser may go on differently.
    const std::vector<Case> cases = {
        {(world.home() / "missing.json").string(), "Error: Could not read '" +
                                                       (world.home() / "missing.json").string() +
                                                       "': No such file or directory."},
        {world.home().string(), "Error: Could not read '" + world.home().string() + "': "},
        {notJSON.string(), "Error: Could not import custom profile JSON: "},
        {onlyGuided.string(),
         "Error: Select a source with at least one valid tweak before saving a custom "
         "profile.\n"},
        {huge.string(), "Error: The file '" + huge.string() + "' is larger than 4 MiB"},
        {fifo.string(), "Error: Could not read '" + fifo.string() + "': Not a regular file."},
        // Within the limit the content decides.
        {exactlyFourMiB.string(), "Error: Could not import custom profile JSON: "},
    };
    // Each failure gives status 1, empty standard output, exactly one line on standard error and
    // no data change.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.path);
        const RunResult result = world.run({"import-profile", row.path});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_THAT(result.err, StartsWith(row.errStart));
        EXPECT_EQ(linesOf(result.err).size(), 1u);
        EXPECT_EQ(result.dataChanged, 0);
    }
    // No failed import may even create the store file.
    EXPECT_FALSE(std::filesystem::exists(world.dataFolder() / "custom-profiles.json"));
}

// Builds a custom profile with the given id and values and otherwise empty or absent texts. It
// differs from the exported files only in what the test puts into it.
dovrel::TweakProfile profileWith(const std::string& id, dovrel::TweakProfile::Values values) {
    return dovrel::TweakProfile::make(id, "Shots", "Çekimler", std::nullopt, std::nullopt,
                                      std::nullopt, std::nullopt, "", "", "",
                                      dovrel::TweakProfileTier::custom, {}, std::move(values));
}

// An imported value passes the checks `set` makes: a screenshot folder that `set` refuses is left
// out like any other value the tweak does not take, so that the profile applies afterwards; a
// profile left with nothing is refused.
TEST_F(CliExportImportTest, ImportKeepsOnlyValuesThatSetTakes) {
    // Folders that escape the home through "..", relative paths, and another user's "~name" form.
    const std::vector<std::string> refusedBySet = {"../../etc", "relative/folder", "/tmp/../etc",
                                                   "~someone/Shots"};
    for (std::size_t index = 0; index < refusedBySet.size(); ++index) {
        const std::string& folder = refusedBySet[index];
        SCOPED_TRACE(folder);
        const RunResult set = world.run({"set", "screenshots.location", folder});
        // Precondition: set refuses the folder. The import's rule is being compared with set's, so
        // set must refuse it first.
        ASSERT_EQ(set.status, 1) << "set takes it: " << set.out;

        // A distinct id per folder (shots-0 to shots-3), so each import lands as its own profile.
        const std::string id = "shots-" + std::to_string(index);
        const std::filesystem::path file = world.home() / (id + ".json");
        world.writeFile(
            file,
            nlohmann::json(
                profileWith(id, {{"screenshots.location", dovrel::TweakValue::makeString(folder)},
                                 {"dock.autohide", dovrel::TweakValue::makeBool(true)}}))
                .dump());
        RunResult result = world.run({"import-profile", file.string(), "--json"});
        ASSERT_EQ(result.status, 0) << result.out;
        // Two values go in and one is kept: dock.autohide stays and the refused folder is dropped.
        EXPECT_EQ(parseJSONLine(result.out)["tweakCount"], 1);
        const std::optional<dovrel::TweakProfile> stored =
            dovrel::TweakSnapshotStore(world.dataFolder()).customProfile(id);
        ASSERT_TRUE(stored.has_value());
        EXPECT_FALSE(stored->values.contains("screenshots.location"));

        // With the folder gone the profile applies, which is why the import drops it instead of
        // keeping it.
        result = world.run({"mode", id});
        EXPECT_EQ(result.status, 0) << result.err;

        // The same file is reused, now holding only the refused folder, so no valid value is left
        // after filtering.
        world.writeFile(
            file,
            nlohmann::json(profileWith(id + "-alone", {{"screenshots.location",
                                                        dovrel::TweakValue::makeString(folder)}}))
                .dump());
        result = world.run({"import-profile", file.string()});
        EXPECT_EQ(result.status, 1);
        EXPECT_THAT(result.err, StartsWith("Error: Select a source with at least one valid tweak"));
        EXPECT_FALSE(dovrel::TweakSnapshotStore(world.dataFolder())
                         .customProfile(id + "-alone")
                         .has_value());
    }
    // No run in the loop, neither set nor mode, may have written a screenshot location.
    EXPECT_FALSE(world.readDefault("com.apple.screencapture", "location").has_value());

    // A folder `set` takes is kept.
    const std::filesystem::path file = world.home() / "kept.json";
    world.writeFile(
        file,
        nlohmann::json(profileWith("kept", {{"screenshots.location",
                                             dovrel::TweakValue::makeString("~/Pictures/Shots")}}))
            .dump());
    const RunResult result = world.run({"import-profile", file.string(), "--json"});
    ASSERT_EQ(result.status, 0) << result.out;
    // A folder under "~/" passes set's checks, so the import keeps it and the count stays 1.
    EXPECT_EQ(parseJSONLine(result.out)["tweakCount"], 1);
}

// The limits on a text apply to every text of the file, its names and descriptions as much as its
// values: a NUL character, or more than 64 KiB, refuses the file, and nothing is stored.
TEST_F(CliExportImportTest, ImportRefusesTextsNoProfileHolds) {
    using namespace std::string_literals;
    const dovrel::TweakProfile::Values values = {
        {"dock.autohide", dovrel::TweakValue::makeBool(true)}};
    dovrel::TweakProfile nulName = profileWith("nul", values);
    // The "s" literal keeps the embedded NUL; a plain C string would end at it, and the name would
    // be just "Sneaky".
    nulName.nameEN = "Sneaky\0Name"s;
    dovrel::TweakProfile huge = profileWith("huge", values);
    // 500*1024 + 3*1024*1024 = 3657728 bytes, plus JSON syntax, stays below the 4194304-byte file
    // limit. So only the 64 KiB limit on each text can refuse this file.
    huge.nameEN = std::string(500 * 1024, 'n');
    huge.descriptionEN = std::string(3 * 1024 * 1024, 'd');
    struct Case {
        const char* name;
        dovrel::TweakProfile profile;
        const char* field;  // the first unfit text in the file, which the error names
        const char* problem;
    };
    // nlohmann::json keeps object keys sorted, so descriptionEN is dumped before nameEN; that is
    // why the second row expects descriptionEN.
    const Case cases[] = {
        {"NUL in the name", nulName, "nameEN", "NUL character"},
        {"500 KB name, 3 MB description", huge, "descriptionEN", "longer than 65536 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = world.home() / "hostile.json";
        // Serialised through the profile's JSON conversion, so every field except the broken text
        // is well formed.
        world.writeFile(file, nlohmann::json(c.profile).dump());
        const RunResult result = world.run({"import-profile", file.string()});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_THAT(result.err, StartsWith("Error: Could not import custom profile JSON: "));
        EXPECT_THAT(result.err, HasSubstr(c.field));
        EXPECT_THAT(result.err, HasSubstr(c.problem));
        EXPECT_EQ(result.dataChanged, 0);
    }
    EXPECT_FALSE(std::filesystem::exists(world.dataFolder() / "custom-profiles.json"));
}

// A value of the wrong type is named by its entry and its field, in an export file and in a bare
// profile alike, not by a key the file never meant to hold.
TEST_F(CliExportImportTest, AWrongTypedValueIsNamedByItsEntryAndField) {
    nlohmann::json envelope = nlohmann::json::parse(world.run({"export-profile", "minimal"}).out);
    // The first key in sorted order. Any tweak of the export would do, as long as its name can be
    // looked for in the error.
    const std::string tweakId = envelope["profile"]["values"].begin().key();
    // The entry says bool but holds the string "yes", which is the wrong type for boolValue.
    envelope["profile"]["values"][tweakId] = {{"type", "bool"}, {"boolValue", "yes"}};
    // The bare profile object, without the envelope around it, must be refused with the same kind
    // of error.
    const nlohmann::json bare = envelope["profile"];
    for (const nlohmann::json& document : {envelope, bare}) {
        const std::filesystem::path file = world.home() / "typo.json";
        world.writeFile(file, document.dump());
        const RunResult result = world.run({"import-profile", file.string()});
        EXPECT_EQ(result.status, 1);
        EXPECT_THAT(result.err, StartsWith("Error: Could not import custom profile JSON: "));
        EXPECT_THAT(result.err, HasSubstr("\"" + tweakId + "\""));
        EXPECT_THAT(result.err, HasSubstr("\"boolValue\""));
        // The error must not point at the profile's "id" key, which is well formed in both
        // documents.
        EXPECT_THAT(result.err, ::testing::Not(HasSubstr("\"id\"")));
    }
    EXPECT_FALSE(std::filesystem::exists(world.dataFolder() / "custom-profiles.json"));
}

// A damaged custom-profiles file is never emptied silently: the store keeps it aside and the
// tool says so on standard error.
TEST_F(CliExportImportTest, ImportIntoADamagedStoreKeepsTheDamagedFileAside) {
    const std::filesystem::path stored = world.dataFolder() / "custom-profiles.json";
    // Truncated JSON in the store file itself, not in the file being imported.
    world.writeFile(stored, "[{\"broken\": ");
    const std::filesystem::path file = world.home() / "creator.json";
    world.writeFile(file, world.run({"export-profile", "creator"}).out);

    const RunResult result = world.run({"import-profile", file.string()});
    // The import still succeeds; the broken store does not block it.
    ASSERT_EQ(result.status, 0) << result.err;
    // The warning goes to standard error and names the store file, so the user learns that the old
    // content was set aside.
    EXPECT_THAT(result.err, StartsWith("Warning: "));
    EXPECT_THAT(result.err, HasSubstr("custom-profiles.json"));
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(world.dataFolder())) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 is a prefix test: it matches any file named
        // custom-profiles.json.corrupt- followed by any suffix.
        if (name.rfind("custom-profiles.json.corrupt-", 0) == 0) {
            // The set-aside copy must hold the broken bytes unchanged.
            keptAside = readFile(entry.path()) == "[{\"broken\": ";
        }
    }
    EXPECT_TRUE(keptAside);
    // The store was rebuilt from empty, so it holds only the profile just imported.
    EXPECT_EQ(dovrel::TweakSnapshotStore(world.dataFolder()).loadCustomProfiles().size(), 1u);
}

}  // namespace
}  // namespace dovrel_cli_test
