// The change commands when no record can be added to history.json (as on a full disk): the value
// is written, the command fails with the cause, a batch stops there, and the records arrive once
// the history can be written again.
#include "tests/dovrel/cli/CliWorld.h"

#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/store/TweakSnapshotStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace dovrel_cli_test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The disk fills up while a value is written, after the history was found fit to write: each
// write puts a folder where history.json belongs, so it can be neither replaced nor read. Gives
// the way to put the room back.
std::function<void()> fillTheDiskWhileWriting(CliWorld& world) {
    const std::filesystem::path history = world.dataFolder() / "history.json";
    const std::filesystem::path filling = world.home() / "filling-defaults";
    world.writeFile(filling,
                    "#!/bin/sh\n"
                    "case \"$1\" in write | delete) mkdir -p '" +
                        history.string() +
                        "' ;; esac\n"
                        "exec '" +
                        defaultsStandinPath() + "' \"$@\"\n");
    std::filesystem::permissions(filling, std::filesystem::perms::owner_all);
    world.setEnvironment("DOVREL_DEFAULTS_EXECUTABLE", filling.string());
    return [&world, history] {
        world.setEnvironment("DOVREL_DEFAULTS_EXECUTABLE", defaultsStandinPath());
        std::filesystem::remove_all(history);
    };
}

std::multiset<std::string> recordedSources(const CliWorld& world) {
    std::multiset<std::string> sources;
    for (const auto& record : dovrel::TweakSnapshotStore(world.dataFolder()).loadHistory()) {
        sources.insert(record.source);
    }
    return sources;
}

TEST(CliUnwritableHistoryTest, ChangesWhoseRecordsCannotBeStoredFailAndAreRecordedLater) {
    CliWorld world;
    std::function<void()> makeRoom = fillTheDiskWhileWriting(world);

    const RunResult set = world.run({"set", "dock.tilesize", "64", "--json"});
    EXPECT_EQ(set.status, 1);
    const nlohmann::json failure = parseJSONLine(set.out);
    EXPECT_EQ(failure["ok"], false);
    EXPECT_THAT(failure["error"].get<std::string>(),
                StartsWith("'dock.tilesize' was changed, but the change could not be added to the "
                           "history ("));
    EXPECT_EQ(world.readDefault("com.apple.dock", "tilesize"), "64");

    // Room again: the next command that looks records the change.
    makeRoom();
    RunResult audit = world.run({"audit"});
    ASSERT_EQ(audit.status, 0) << audit.err;
    EXPECT_EQ(recordedSources(world), std::multiset<std::string>{"cli"});

    makeRoom = fillTheDiskWhileWriting(world);
    // A history not begun yet, so that the batch's first write can put the folder in its place.
    std::filesystem::remove(world.dataFolder() / "history.json");
    const dovrel::TweakProfile& ultra = *dovrel::TweakCatalog::profile("ultra-producer");
    const RunResult mode = world.run({"mode", ultra.id});
    EXPECT_EQ(mode.status, 1);
    EXPECT_EQ(mode.out, "");
    EXPECT_THAT(mode.err, StartsWith("Error: '"));
    EXPECT_THAT(mode.err, HasSubstr("could not be added to the history"));
    // The batch stopped at its first change: one value of the profile is in place.
    std::size_t applied = 0;
    for (const auto& [tweakId, value] : ultra.values) {
        const dovrel::TweakDescriptor& tweak = *dovrel::TweakCatalog::tweak(tweakId);
        applied += tweakId != "dock.tilesize" && world.readDefault(tweak.domain, tweak.key) ? 1 : 0;
    }
    EXPECT_EQ(applied, 1u);

    makeRoom();
    audit = world.run({"audit"});
    ASSERT_EQ(audit.status, 0) << audit.err;
    EXPECT_EQ(recordedSources(world), std::multiset<std::string>{"profile:" + ultra.id});
}

// The disk fills while 'dock.autohide' is written, and no look before a change can tell (the
// history is fit to replace, the store's lock is not). The change waits for its record; the next
// change used to be made as well, its value then made the first look as if it never arrived, and
// the history ended with "ON -> OFF" and never "Default -> ON". Now every further change is refused
// with nothing changed until the history takes the waiting record, which comes first.
TEST(CliUnwritableHistoryTest, WhileARecordWaitsEveryChangeIsRefusedAndTheRecordComesFirst) {
    CliWorld world;
    ASSERT_EQ(world.run({"set", "dock.tilesize", "40"}).status, 0);
    const std::filesystem::path storeLock = world.dataFolder() / ".lock";
    const std::filesystem::path filling = world.home() / "filling-defaults";
    world.writeFile(filling,
                    "#!/bin/sh\n"
                    "case \"$1\" in write | delete) rm -f '" +
                        storeLock.string() + "'; mkdir -p '" + storeLock.string() +
                        "' ;; esac\n"
                        "exec '" +
                        defaultsStandinPath() + "' \"$@\"\n");
    std::filesystem::permissions(filling, std::filesystem::perms::owner_all);
    world.setEnvironment("DOVREL_DEFAULTS_EXECUTABLE", filling.string());
    const RunResult first = world.run({"set", "dock.autohide", "on"});
    EXPECT_EQ(first.status, 1);
    EXPECT_THAT(first.err, StartsWith("Error: 'dock.autohide' was changed, but the change could "
                                      "not be added to the history ("));
    world.setEnvironment("DOVREL_DEFAULTS_EXECUTABLE", defaultsStandinPath());

    const std::vector<std::vector<std::string>> refused = {
        {"set", "dock.autohide", "off"},
        {"rollback", "dock.autohide"},
        {"set", "dock.tilesize", "64"},
        {"mode", "ultra-producer"},
    };
    for (const auto& arguments : refused) {
        SCOPED_TRACE(arguments.front() + " " + arguments.back());
        const RunResult result = world.run(arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_THAT(result.err, StartsWith("Error: Nothing was changed: the changes of "
                                           "'dock.autohide' are waiting for their records, which "
                                           "could not be added to the history '" +
                                           (world.dataFolder() / "history.json").string() + "' (" +
                                           storeLock.string() +
                                           ": A folder stands where the lock file should be)."));
        EXPECT_EQ(linesOf(result.err).size(), 1u) << result.err;
    }
    EXPECT_EQ(world.readDefault("com.apple.dock", "autohide"), "1");
    EXPECT_EQ(world.readDefault("com.apple.dock", "tilesize"), "40");

    std::filesystem::remove(storeLock);
    ASSERT_EQ(world.run({"audit"}).status, 0);
    ASSERT_EQ(world.run({"set", "dock.autohide", "off"}).status, 0);
    std::vector<std::string> autohide;
    for (const auto& record : dovrel::TweakSnapshotStore(world.dataFolder()).loadHistory()) {
        if (record.tweakId == "dock.autohide") {
            autohide.push_back(record.previousValue.compactDisplay() + " -> " +
                               record.newValue.compactDisplay());
        }
    }
    EXPECT_EQ(autohide, (std::vector<std::string>{"ON -> OFF", "Default -> ON"}));
    for (const auto& entry :
         std::filesystem::directory_iterator(world.dataFolder() / "changes-in-progress")) {
        EXPECT_NE(entry.path().extension(), ".journal") << "left behind: " << entry.path();
    }
}

}  // namespace
}  // namespace dovrel_cli_test
