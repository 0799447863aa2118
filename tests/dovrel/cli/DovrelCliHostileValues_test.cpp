// Values that must not get through the tool, run as an attacker or an unlucky user would run
// it: texts no `defaults` argument can carry, screenshot folders outside the user's own, ids too
// long to be named again, bundle identifiers that are none, and the statuses of values that do
// not fit.
#include "tests/dovrel/cli/CliWorld.h"

#include "dovrel/core/models/DefaultsTextProblem.h"
#include "dovrel/core/models/TweakProfile.h"
#include "dovrel/core/store/TweakSnapshotStore.h"
#include "pelmkit/core/files/PelmHomeFolder.h"
#include "tests/support/ScopedCurrentDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace dovrel_cli_test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

const std::string kFolderRefusal =
    "Error: Invalid tweak value: the folder for 'screenshots.location' must be an absolute path, "
    "or begin with \"~/\", without \"..\": '";

// Every path below `folder`, so a test sees whatever a command made there.
std::set<fs::path> contentsOf(const fs::path& folder) {
    std::set<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        found.insert(entry.path());
    }
    return found;
}

dovrel::TweakProfile storedProfile(const std::string& id, dovrel::TweakProfile::Values values) {
    return dovrel::TweakProfile::make(id, "Stored", "Stored", std::nullopt, std::nullopt, "CUSTOM",
                                      "ÖZEL", "d", "d", "star.fill",
                                      dovrel::TweakProfileTier::custom, {}, std::move(values));
}

// A profile file as someone could hand it over; `valueJSON` is the JSON text of the one string
// value, so that it can hold escapes such as \u0000.
std::string profileFile(const std::string& id, const std::string& valueJSON) {
    return R"({"id": ")" + id +
           R"(", "nameEN": "Hostile", "nameTR": "Hostile", "shortLabelEN": "H",
              "shortLabelTR": "H", "descriptionEN": "", "descriptionTR": "", "symbolName": "",
              "tier": "custom", "aliases": [],
              "values": {"dock.autohide": {"type": "bool", "boolValue": true},
                         "screenshots.name": {"type": "string", "stringValue": )" +
           valueJSON + "}}}";
}

class CliHostileValuesTest : public ::testing::Test {
  protected:
    fs::path root() const { return world.home().parent_path(); }

    CliWorld world;
};

TEST_F(CliHostileValuesTest, ScreenshotFoldersOutsideTheUsersOwnAreRefusedAndNothingIsMade) {
    // The tool's children start in the test's working folder, where a relative path would show.
    const fs::path work = root() / "work";
    fs::create_directories(work);
    const test_support::ScopedCurrentDirectory inWork(work);
    const std::set<fs::path> homeBefore = contentsOf(world.home());
    const std::optional<fs::path> rootHome = pelm::homeFolderOfUser("root");
    ASSERT_TRUE(rootHome.has_value());
    const std::string leaf = root().filename().string();

    const std::vector<std::string> refused = {
        "Shots", "./Shots", "", "~root/" + leaf, "~/../..", "~/../escaped",
    };
    for (const std::string& folder : refused) {
        SCOPED_TRACE("'" + folder + "'");
        const RunResult result = world.run({"set", "screenshots.location", folder});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, kFolderRefusal + folder + "'.\n");
        EXPECT_EQ(result.dataChanged, 0);
    }
    const RunResult json = world.run({"set", "screenshots.location", "Shots", "--json"});
    EXPECT_EQ(json.status, 1);
    EXPECT_EQ(parseJSONLine(json.out)["ok"], false);

    // Nothing was made: not under the working folder, not beside or in the home, not in
    // another user's home; and nothing was written or recorded.
    EXPECT_TRUE(contentsOf(work).empty());
    EXPECT_EQ(contentsOf(world.home()), homeBefore);
    EXPECT_FALSE(fs::exists(root() / "escaped"));
    EXPECT_FALSE(fs::exists(*rootHome / leaf));
    EXPECT_EQ(world.readDefault("com.apple.screencapture", "location"), std::nullopt);
    EXPECT_TRUE(world.readDataFile("history.json").is_null());

    // A profile that carries such a folder fails as a whole, before anything is written.
    dovrel::TweakSnapshotStore(world.dataFolder())
        .saveCustomProfile(storedProfile(
            "escape", {{"dock.autohide", dovrel::TweakValue::makeBool(true)},
                       {"screenshots.location", dovrel::TweakValue::makeString("~/../escaped")}}));
    const RunResult mode = world.run({"mode", "escape"});
    EXPECT_EQ(mode.status, 1);
    EXPECT_EQ(mode.err, kFolderRefusal + "~/../escaped'.\n");
    EXPECT_FALSE(fs::exists(root() / "escaped"));
    EXPECT_EQ(world.readDefault("com.apple.dock", "autohide"), std::nullopt);
}

TEST_F(CliHostileValuesTest, ScreenshotFoldersOfTheUsersOwnAreMadeAndWritten) {
    const fs::path absolute = root() / "elsewhere" / "Shots";
    struct Case {
        std::string typed;
        fs::path folder;
    };
    const std::vector<Case> cases = {
        {"~/Pictures/Shots", world.home() / "Pictures" / "Shots"},
        {absolute.string(), absolute},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const RunResult result = world.run({"set", "screenshots.location", c.typed});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(fs::is_directory(c.folder));
        EXPECT_EQ(world.readDefault("com.apple.screencapture", "location"), c.folder.string());
    }
}

// A text that is not UTF-8 cannot be kept in the records: it failed with the JSON library's own
// words after baseline.json had been written.
TEST_F(CliHostileValuesTest, AValueThatIsNotUTF8IsRefusedBeforeAnythingIsTouched) {
    const std::vector<std::string> tweaks = {"screenshots.name", "screenshots.location"};
    for (const std::string& tweak : tweaks) {
        SCOPED_TRACE(tweak);
        const std::string message = "Invalid tweak value: the value for '" + tweak +
                                    "' is not UTF-8 text, which Dovrel cannot keep in its records.";
        RunResult result = world.run({"set", tweak, "~/\xff\xfe"});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "Error: " + message + "\n");
        EXPECT_EQ(result.dataChanged, 0);

        result = world.run({"set", tweak, "\xff\xfe", "--json"});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(parseJSONLine(result.out),
                  (nlohmann::json{{"error", message}, {"ok", false}, {"summary", message}}));
    }
    EXPECT_FALSE(fs::exists(world.dataFolder() / "baseline.json"));
    EXPECT_FALSE(fs::exists(world.dataFolder() / "history.json"));
    EXPECT_EQ(world.readDefault("com.apple.screencapture", "name"), std::nullopt);
    EXPECT_EQ(world.readDefault("com.apple.screencapture", "location"), std::nullopt);
}

TEST_F(CliHostileValuesTest, ImportRefusesWhatNoCommandCouldCarryAndStoresNothing) {
    struct Case {
        const char* label;
        std::string bytes;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"NUL", profileFile("nul", R"("Shot\u0000evil")"),
         "the value for 'screenshots.name' contains a NUL character"},
        {"too long",
         profileFile("long",
                     "\"" + std::string(dovrel::kMaximumDefaultsTextLength + 1, 'x') + "\""),
         "the value for 'screenshots.name' is longer than 65536 bytes"},
        {"long id", profileFile(std::string(300, 'a'), R"("Shot")"),
         "the profile id has 300 characters; at most 256 are accepted"},
    };
    const fs::path file = world.home() / "hostile.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        world.writeFile(file, c.bytes);
        const RunResult result = world.run({"import-profile", file.string()});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_THAT(result.err, StartsWith("Error: Could not import custom profile JSON: "));
        EXPECT_THAT(result.err, HasSubstr(c.reason));
        EXPECT_EQ(result.dataChanged, 0);

        const RunResult json = world.run({"import-profile", file.string(), "--json"});
        EXPECT_EQ(json.status, 1);
        EXPECT_EQ(parseJSONLine(json.out)["ok"], false);
    }
    EXPECT_FALSE(fs::exists(world.dataFolder() / "custom-profiles.json"));

    // An ordinary text still imports.
    world.writeFile(file, profileFile("fine", R"("Shot")"));
    EXPECT_EQ(world.run({"import-profile", file.string()}).status, 0);
}

// A profile stored before imports refused such texts fails cleanly instead of writing a text cut
// short at its NUL.
TEST_F(CliHostileValuesTest, AStoredProfileWithATextDefaultsCannotCarryWritesNothing) {
    using namespace std::string_literals;
    dovrel::TweakSnapshotStore(world.dataFolder())
        .saveCustomProfile(storedProfile(
            "cut", {{"dock.autohide", dovrel::TweakValue::makeBool(true)},
                    {"screenshots.name", dovrel::TweakValue::makeString("Shot\0evil"s)}}));
    const RunResult result = world.run({"mode", "cut"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "Error: Invalid tweak value: the value for 'screenshots.name' contains a NUL "
              "character, which user defaults cannot hold.\n");
    EXPECT_EQ(result.dataChanged, 0);
    EXPECT_EQ(world.readDefault("com.apple.screencapture", "name"), std::nullopt);
    EXPECT_EQ(world.readDefault("com.apple.dock", "autohide"), std::nullopt);
    EXPECT_TRUE(world.readDataFile("history.json").is_null());
    EXPECT_TRUE(world.readDataFile("baseline.json").is_null());
}

// Looking at an application is refused exactly as changing it would be.
TEST_F(CliHostileValuesTest, PerAppRefusesTheLookAsItRefusesAChange) {
    for (const std::string id : {"../../etc/passwd", "NSGlobalDomain", "", "com.apple.Safari"}) {
        SCOPED_TRACE("'" + id + "'");
        const RunResult change = world.run({"per-app", id, "--lang", "tr"});
        ASSERT_EQ(change.status, 1);
        ASSERT_THAT(change.err, StartsWith("Error: "));

        const RunResult look = world.run({"per-app", id});
        EXPECT_EQ(look.status, 1);
        EXPECT_EQ(look.out, "");
        EXPECT_EQ(look.err, change.err);

        const RunResult json = world.run({"perapp", id, "--json"});
        EXPECT_EQ(json.status, 1);
        const nlohmann::json record = parseJSONLine(json.out);
        EXPECT_EQ(record["ok"], false);
        EXPECT_EQ("Error: " + record["error"].get<std::string>() + "\n", change.err);
    }

    // With Full Disk Access the protected application is shown like any other.
    world.setEnvironment("DOVREL_FULL_DISK_ACCESS", "1");
    const RunResult granted = world.run({"per-app", "com.apple.Safari"});
    EXPECT_EQ(granted.status, 0) << granted.err;
    EXPECT_THAT(granted.out, StartsWith("Per-app overrides for com.apple.Safari: "));
}

// Status 2 is for text that is not written as the tweak's type; a value that is, but that the
// tweak does not take, is the engine's refusal: status 1.
TEST_F(CliHostileValuesTest, SetStatusesSeparateUnparsedFromRefusedValues) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
    };
    const std::vector<Case> cases = {
        {{"set", "dock.autohide", "maybe"}, 2},
        {{"set", "screenshots.capture-delay", "1.5"}, 2},
        {{"set", "dock.autohide-delay", "nan"}, 1},
        {{"set", "dock.autohide-delay", "1e309"}, 1},
        {{"set", "dock.autohide-delay", "inf"}, 1},
        {{"set", "dock.mineffect", "sideways"}, 1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(::testing::PrintToString(row.arguments));
        const RunResult result = world.run(row.arguments);
        EXPECT_EQ(result.status, row.status);
        EXPECT_THAT(result.err, StartsWith("Error: "));
    }
}

}  // namespace
}  // namespace dovrel_cli_test
