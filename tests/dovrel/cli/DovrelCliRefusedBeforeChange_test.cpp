// The change commands when what keeps track of a change cannot be used: a tweak's lock file that
// cannot be opened, a history.json that can take no record. Each is found before anything is
// changed and refused as an unusable folder of changes under way is: status 1, one error line
// (the JSON error record with --json) that names the file, nothing written or recorded.
#include "tests/dovrel/cli/CliWorld.h"

#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/store/TweakSnapshotStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dovrel_cli_test {
namespace {

namespace fs = std::filesystem;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class CliRefusedBeforeChangeTest : public ::testing::Test {
  protected:
    // What a profile's batch would write; nothing of it may be in place after a refusal.
    std::size_t profileValuesInPlace(const std::string& profileId) {
        std::size_t found = 0;
        for (const auto& [tweakId, value] : dovrel::TweakCatalog::profile(profileId)->values) {
            const dovrel::TweakDescriptor& tweak = *dovrel::TweakCatalog::tweak(tweakId);
            found += world.readDefault(tweak.domain, tweak.key) ? 1 : 0;
        }
        return found;
    }

    // Runs each change command in both modes and checks the refusal: the one error line names
    // `file`, and the value of dock.magnification stays `magnification`.
    void expectEveryChangeRefused(const fs::path& file,
                                  const std::optional<std::string>& magnification) {
        const std::vector<std::vector<std::string>> commands = {
            {"set", "dock.magnification", "off"},
            {"rollback", "dock.magnification"},
            {"mode", "ultra-producer"},
        };
        for (std::vector<std::string> arguments : commands) {
            SCOPED_TRACE(arguments.front());
            RunResult result = world.run(arguments);
            EXPECT_EQ(result.status, 1) << result.err;
            EXPECT_EQ(result.out, "");
            EXPECT_THAT(result.err, StartsWith("Error: Nothing was changed: "));
            EXPECT_THAT(result.err, HasSubstr(file.string()));
            EXPECT_EQ(linesOf(result.err).size(), 1u) << result.err;
            EXPECT_EQ(result.dataChanged, 0);

            arguments.push_back("--json");
            result = world.run(arguments);
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.err, "");
            const nlohmann::json failure = parseJSONLine(result.out);
            EXPECT_EQ(failure["ok"], false);
            EXPECT_THAT(failure["error"].get<std::string>(), HasSubstr(file.string()));
        }
        EXPECT_EQ(world.readDefault("com.apple.dock", "magnification"), magnification);
        EXPECT_EQ(profileValuesInPlace("ultra-producer"), magnification ? 1u : 0u);
    }

    CliWorld world;
};

// A lock the tool cannot open made set, rollback and mode end by SIGABRT: no message, no JSON.
TEST_F(CliRefusedBeforeChangeTest, ATweakLockThatCannotBeOpenedRefusesEveryChange) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& lock)> spoil;
    };
    const Case cases[] = {
        {"a folder in its place", [](const fs::path& lock) { fs::create_directory(lock); }},
        {"a link that leads to itself",
         [](const fs::path& lock) { fs::create_symlink(lock.filename(), lock); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(world.dataFolder());
        fs::remove_all(world.preferences());
        ASSERT_EQ(world.run({"set", "dock.magnification", "on"}).status, 0);
        const fs::path lock =
            world.dataFolder() / "changes-in-progress" / "dock.magnification.lock";
        ASSERT_TRUE(fs::remove(lock)) << "the set left its lock file";
        c.spoil(lock);
        const std::string historyBefore = readFile(world.dataFolder() / "history.json");

        expectEveryChangeRefused(lock, "1");
        EXPECT_EQ(readFile(world.dataFolder() / "history.json"), historyBefore);
    }
}

// A history.json that can take no record let every set and mode change one more value and then
// fail with a message that named neither the file nor what to do.
TEST_F(CliRefusedBeforeChangeTest, AHistoryThatCanTakeNoRecordRefusesEveryChange) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& history)> spoil;
        std::string why;
    };
    const Case cases[] = {
        {"a folder in its place", [](const fs::path& history) { fs::create_directories(history); },
         "(Is a directory)"},
        {"a FIFO in its place",
         [](const fs::path& history) { ASSERT_EQ(::mkfifo(history.c_str(), 0600), 0); },
         "(Not a regular file)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(world.dataFolder());
        fs::create_directories(world.dataFolder());
        const fs::path history = world.dataFolder() / "history.json";
        c.spoil(history);

        expectEveryChangeRefused(history, std::nullopt);
        const RunResult result = world.run({"set", "dock.magnification", "on"});
        EXPECT_THAT(result.err, HasSubstr(c.why));
        EXPECT_THAT(result.err, EndsWith(" Move it out of the way and try again.\n"));
        EXPECT_FALSE(fs::exists(world.dataFolder() / "baseline.json"));
    }
}

// A regular history.json that Dovrel cannot read as its own is kept under another name, as a
// damaged file of the store is, and a new history begins with the change; one larger than the
// store reads failed every change after its write.
TEST_F(CliRefusedBeforeChangeTest, AHistoryFileThatIsNotOursIsKeptAsideAndANewOneBegun) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& history)> spoil;
        std::string reason;
    };
    const Case cases[] = {
        {"damaged", [](const fs::path& history) { test_support::writeFile(history, "[{"); },
         "Dovrel could not read history.json ("},
        {"larger than the store reads",
         [](const fs::path& history) {
             test_support::writeFile(history, "[]");
             fs::resize_file(history, dovrel::TweakSnapshotStore::kMaximumDocumentSize + 1);
         },
         "Dovrel could not read history.json ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(world.dataFolder());
        fs::remove_all(world.preferences());
        fs::create_directories(world.dataFolder());
        const fs::path history = world.dataFolder() / "history.json";
        c.spoil(history);
        const auto spoiledSize = fs::file_size(history);

        const RunResult result = world.run({"set", "dock.magnification", "on"});

        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_THAT(result.err, StartsWith("Warning: " + c.reason));
        EXPECT_EQ(world.readDefault("com.apple.dock", "magnification"), "1");
        const auto records = dovrel::TweakSnapshotStore(world.dataFolder()).loadHistory();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].tweakId, "dock.magnification");
        std::vector<fs::path> kept;
        for (const fs::path& file : test_support::filesIn(world.dataFolder())) {
            if (file.filename().string().starts_with("history.json.corrupt-")) {
                kept.push_back(file);
            }
        }
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(fs::file_size(kept[0]), spoiledSize);
    }
}

// The other lock files are opened as the tweak locks are: the store's ".lock" in the data folder
// and the `defaults` stand-in's lock of each domain followed a link and created an empty file
// where it pointed. Each is refused in words, with nothing changed.
TEST_F(CliRefusedBeforeChangeTest, AStoreOrDomainLockThatIsNoLockFileOfOursRefusesTheChange) {
    const fs::path elsewhere = world.home() / "elsewhere";
    const auto plantLink = [&](const fs::path& lock) {
        fs::remove(lock);
        fs::create_symlink(elsewhere, lock);
    };
    ASSERT_EQ(world.run({"set", "dock.magnification", "on"}).status, 0);
    const std::string historyBefore = readFile(world.dataFolder() / "history.json");

    const fs::path storeLock = world.dataFolder() / ".lock";
    plantLink(storeLock);
    expectEveryChangeRefused(storeLock, "1");
    RunResult result = world.run({"set", "dock.magnification", "off"});
    EXPECT_THAT(result.err,
                HasSubstr(storeLock.string() + ": A link stands where the lock file should be"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(elsewhere))) << "made where the link points";
    fs::remove(storeLock);

    const fs::path domainLock = world.preferences() / ".locks" / "com.apple.dock.plist.lock";
    plantLink(domainLock);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"set", "dock.magnification", "off"},
          std::vector<std::string>{"rollback", "dock.magnification"}}) {
        SCOPED_TRACE(arguments.front());
        result = world.run(arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_THAT(result.err, HasSubstr("(" + domainLock.string() +
                                          "): A link stands where the lock file should be"));
        EXPECT_EQ(linesOf(result.err).size(), 1u) << result.err;
        EXPECT_EQ(result.dataChanged, 0);
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(elsewhere))) << "made where the link points";
    EXPECT_EQ(world.readDefault("com.apple.dock", "magnification"), "1");
    EXPECT_EQ(readFile(world.dataFolder() / "history.json"), historyBefore);
}

// A baseline.json that cannot be replaced stops a change before its write, but the tool said
// "Error: Not a regular file: <path>" (or "Operation not permitted"), as if the change had failed
// half way. It is refused as a history that can take no record is.
TEST_F(CliRefusedBeforeChangeTest, ABaselineThatCannotBeSavedRefusesTheChange) {
    const fs::path baseline = world.dataFolder() / "baseline.json";
    fs::create_directories(baseline / "x");
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"set", "dock.magnification", "on"},
          std::vector<std::string>{"mode", "ultra-producer"}}) {
        SCOPED_TRACE(arguments.front());
        const RunResult result = world.run(arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err,
                  "Error: Nothing was changed: Dovrel cannot save the original values "
                  "to '" +
                      baseline.string() +
                      "' (Not a regular file). Move it out of the way and try again.\n");
        EXPECT_EQ(result.dataChanged, 0);
    }
    EXPECT_EQ(profileValuesInPlace("ultra-producer"), 0u);
    EXPECT_FALSE(world.readDefault("com.apple.dock", "magnification"));
}

}  // namespace
}  // namespace dovrel_cli_test
