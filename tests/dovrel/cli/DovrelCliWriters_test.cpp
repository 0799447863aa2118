// Many writers at once, and writers killed half way: the tool and a running Dovrel share the data
// folder and the preference store with no one to take turns but the files' own locks, and a user
// may stop a command at any moment.
#include "tests/dovrel/cli/CliWorld.h"

#include "dovrel/core/catalog/TweakCatalog.h"
#include "tests/support/PlistFiles.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace dovrel_cli_test {
namespace {

namespace fs = std::filesystem;

// Bool tweaks outside the protected containers (of `domain` alone, when given): any of them
// takes "on" and "off".
std::vector<const dovrel::TweakDescriptor*> writableBoolTweaks(std::size_t count,
                                                               const std::string& domain = {}) {
    const std::set<std::string>& protectedDomains =
        dovrel::TweakDescriptor::sandboxedContainerDomains();
    std::vector<const dovrel::TweakDescriptor*> tweaks;
    for (const dovrel::TweakDescriptor& tweak : dovrel::TweakCatalog::executableTweaks()) {
        if (tweak.valueType.kind() == dovrel::TweakValueType::Kind::boolean &&
            !protectedDomains.contains(tweak.domain) && !tweak.useCurrentHost &&
            (domain.empty() || tweak.domain == domain) && tweaks.size() < count) {
            tweaks.push_back(&tweak);
        }
    }
    return tweaks;
}

std::vector<fs::path> filesBelow(const fs::path& folder) {
    std::vector<fs::path> files;
    if (!fs::exists(folder)) {
        return files;
    }
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    return files;
}

bool isTemporaryName(const std::string& name) {
    return name.starts_with('.') &&
           (name.find(".tmp-") != std::string::npos || name.find(".plist.") != std::string::npos);
}

TEST(CliWritersTest, SixteenWritersAtOnceLoseNoHistoryRecord) {
    CliWorld world;
    const std::vector<const dovrel::TweakDescriptor*> tweaks = writableBoolTweaks(16);
    ASSERT_EQ(tweaks.size(), 16U);

    std::vector<std::unique_ptr<test_support::ChildProcess>> writers;
    for (const dovrel::TweakDescriptor* tweak : tweaks) {
        writers.push_back(world.start({"set", tweak->id, "on"}));
    }
    for (auto& writer : writers) {
        const test_support::ProcessResult finished = writer->wait();
        EXPECT_EQ(finished.exitStatus, 0) << finished.err;
    }

    const nlohmann::json history = world.readDataFile("history.json");
    ASSERT_TRUE(history.is_array());
    std::set<std::string> recorded;
    for (const nlohmann::json& record : history) {
        recorded.insert(record.at("tweakId").get<std::string>());
    }
    EXPECT_EQ(history.size(), tweaks.size());
    EXPECT_EQ(recorded.size(), tweaks.size());
    const nlohmann::json baseline = world.readDataFile("baseline.json");
    for (const dovrel::TweakDescriptor* tweak : tweaks) {
        EXPECT_TRUE(recorded.contains(tweak->id)) << tweak->id;
        EXPECT_TRUE(baseline.contains(tweak->id)) << tweak->id;
        EXPECT_EQ(world.readDefault(tweak->domain, tweak->key), "1") << tweak->id;
    }
}

// A change of a tweak whose lock another change holds (here one that was stopped) waits for it:
// after a moment it says so once on standard error, rather than look hung, and goes ahead once
// the other change has ended.
TEST(CliWritersTest, AChangeThatWaitsForAnotherSaysWhatItWaitsFor) {
    CliWorld world;
    ASSERT_EQ(world.run({"set", "dock.autohide", "on"}).status, 0);
    const fs::path lock = world.dataFolder() / "changes-in-progress" / "dock.autohide.lock";
    const int other = ::open(lock.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);

    const std::unique_ptr<test_support::ChildProcess> waiting =
        world.start({"set", "dock.autohide", "off"});
    const std::string notice = "Waiting for another change of 'dock.autohide' to finish…\n";
    EXPECT_TRUE(test_support::waitUntil([&] { return waiting->standardErrorSoFar() == notice; },
                                        std::chrono::minutes(2)))
        << waiting->standardErrorSoFar();
    EXPECT_TRUE(waiting->isRunning()) << "it went on waiting";
    ::close(other);

    const test_support::ProcessResult finished = waiting->wait();
    EXPECT_EQ(finished.exitStatus, 0) << finished.err;
    EXPECT_EQ(finished.err, notice) << "said once";
    EXPECT_EQ(world.readDefault("com.apple.dock", "autohide"), "0");
}

// Writers of one domain and of the data folder are killed at pseudo-random moments (a fixed
// seed, so a failure can be replayed). Whatever moment a kill hits, every file left behind must
// still parse, and the next writer clears the temporary files the killed ones left.
TEST(CliWritersTest, WritersKilledAtAnyMomentLeaveEveryFileReadable) {
    CliWorld world;
    // One domain, so that the last writer below writes every file the killed ones wrote.
    const std::vector<const dovrel::TweakDescriptor*> tweaks =
        writableBoolTweaks(4, "com.apple.dock");
    ASSERT_EQ(tweaks.size(), 4U);
    std::mt19937 random(20261214);
    std::uniform_int_distribution<int> pause(0, 40);

    for (int round = 0; round < 12; ++round) {
        std::vector<std::unique_ptr<test_support::ChildProcess>> writers;
        for (const dovrel::TweakDescriptor* tweak : tweaks) {
            writers.push_back(world.start({"set", tweak->id, round % 2 == 0 ? "on" : "off"}));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
        for (auto& writer : writers) {
            writer->sendSignal(SIGKILL);
            writer->wait();
        }
    }

    for (const fs::path& file : filesBelow(world.dataFolder())) {
        if (file.extension() == ".json" && !isTemporaryName(file.filename().string())) {
            EXPECT_TRUE(nlohmann::json::accept(readFile(file))) << file;
        }
    }
    for (const fs::path& file : filesBelow(world.preferences())) {
        if (file.extension() == ".plist") {
            EXPECT_NE(test_support::parsePlist(readFile(file)), nullptr) << file;
        }
    }

    // One more writer of the same files finds its way through and tidies up after the others.
    const RunResult last = world.run({"set", tweaks.front()->id, "on"});
    ASSERT_EQ(last.status, 0) << last.err;
    for (const fs::path& folder : {world.dataFolder(), world.preferences()}) {
        for (const fs::path& file : filesBelow(folder)) {
            EXPECT_FALSE(isTemporaryName(file.filename().string())) << "left behind: " << file;
        }
    }
}

}  // namespace
}  // namespace dovrel_cli_test
