// A batch of the tool killed at pseudo-random moments (a fixed seed, so a failure can be
// replayed), the way a crash, kill -9 or a power cut ends it: however it ends, once the next start
// has looked, every value the batch changed has its change record and its original in the
// baseline, and every file parses.
#include "tests/dovrel/cli/CliWorld.h"

#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/engine/SystemDefaultsExecutor.h"
#include "dovrel/core/store/TweakSnapshotStore.h"
#include "tests/support/AddressSanitizerDetection.h"
#include "tests/support/BatchProfile.h"
#include "tests/support/DefaultsTestSupport.h"
#include "tests/support/PlistFiles.h"
#include "tests/support/ScopedStandins.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace dovrel_cli_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Each round kills a batch at another moment. Under the sanitizers every program start costs many
// times more: half the rounds of a smaller batch, each kill still at any point of its batch, keep
// the run well within its time on a busy two-core machine. The normal build, which the same full
// run tests first, kills all twenty.
constexpr std::size_t kBatchSize = DOVREL_ADDRESS_SANITIZER ? 40 : 100;
constexpr int kRounds = DOVREL_ADDRESS_SANITIZER ? 10 : 20;

dovrel::TweakProfile batchProfile() {
    return test_support::profileOfRecommendedValues("interrupted", "Interrupted", "Yarıda kalan",
                                                    kBatchSize);
}

std::size_t historyRecords(const fs::path& file) {
    const auto document = nlohmann::json::parse(readFile(file), nullptr, false);
    return document.is_array() ? document.size() : 0;
}

// The `defaults` children of a killed tool finish their writes on their own; as this process's
// orphans (it is their subreaper) they are waited for here, so that the next start comes after
// them however slow a loaded machine makes them. Whether a next start waits for one that is still
// on its way is the engine tests' business.
void waitForOrphanedDefaults() {
    std::vector<pid_t> orphans;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        // Read as a line, so that a process gone since the listing (its file then fails to
        // read) gives an empty line rather than an exception.
        std::ifstream statFile(entry.path() / "stat");
        std::string stat;
        std::getline(statFile, stat);
        const auto close = stat.rfind(')');
        if (close == std::string::npos || stat.find("(defaults)") == std::string::npos) {
            continue;
        }
        // After ") " come the state and then the parent's pid.
        std::istringstream fields(stat.substr(close + 2));
        std::string state;
        pid_t parent = 0;
        fields >> state >> parent;
        if (parent == ::getpid()) {
            orphans.push_back(static_cast<pid_t>(std::stoi(name)));
        }
    }
    for (const pid_t orphan : orphans) {
        ::waitpid(orphan, nullptr, 0);
    }
}

// The live values of the profile's tweaks, by tweak id: one export per domain, not a read per
// tweak.
std::map<std::string, dovrel::DefaultsReadResult> liveValues(
    const dovrel::DefaultsExecuting& executor, const dovrel::TweakProfile& profile) {
    std::map<std::pair<std::string, bool>, std::vector<const dovrel::TweakDescriptor*>> byDomain;
    for (const auto& entry : profile.values) {
        const dovrel::TweakDescriptor& tweak = *dovrel::TweakCatalog::tweak(entry.first);
        byDomain[{tweak.domain, tweak.useCurrentHost}].push_back(&tweak);
    }
    std::map<std::string, dovrel::DefaultsReadResult> values;
    for (const auto& [domain, tweaks] : byDomain) {
        std::vector<dovrel::DefaultsKeyRequest> keys;
        for (const dovrel::TweakDescriptor* tweak : tweaks) {
            keys.push_back({tweak->key, tweak->valueType});
        }
        const dovrel::DefaultsDomainValues read =
            executor.readDomain(domain.first, keys, domain.second);
        for (const dovrel::TweakDescriptor* tweak : tweaks) {
            values.emplace(tweak->id, read.at(tweak->key));
        }
    }
    return values;
}

std::vector<fs::path> filesBelow(const fs::path& folder) {
    std::vector<fs::path> files;
    if (fs::exists(folder)) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
    }
    return files;
}

TEST(CliInterruptedBatchTest, EveryValueAKilledBatchChangedHasItsRecord) {
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    CliWorld world;
    test_support::ScopedStandins standins;  // the reads of the checks below, in this process
    const dovrel::TweakProfile profile = batchProfile();
    ASSERT_EQ(profile.values.size(), kBatchSize);
    std::mt19937 random(20260834);
    std::uniform_int_distribution<std::size_t> progress(1, kBatchSize - 1);
    std::uniform_int_distribution<int> pause(0, 4000);
    const dovrel::SystemDefaultsExecutor executor(
        test_support::defaults_testing::generousTimeouts());

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove_all(world.dataFolder());
        fs::remove_all(world.preferences());
        dovrel::TweakSnapshotStore(world.dataFolder()).saveCustomProfile(profile);

        // Each `defaults` takes a little while, so that kills land inside its writes too (the
        // killed tool's child finishes such a write on its own).
        world.setEnvironment("DOVREL_DEFAULTS_STANDIN_DELAY_MS", "2");
        auto batch = world.start({"apply-profile", profile.id});
        // The k-th change is under way once history.json holds the records of the k - 1 before.
        const std::size_t wanted = progress(random);
        const fs::path history = world.dataFolder() / "history.json";
        while (batch->isRunning() && (!fs::exists(history) || historyRecords(history) < wanted)) {
            std::this_thread::sleep_for(1ms);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        batch->sendSignal(SIGKILL);
        batch->wait();
        waitForOrphanedDefaults();

        // The next start.
        world.setEnvironment("DOVREL_DEFAULTS_STANDIN_DELAY_MS", std::nullopt);
        const RunResult next = world.run({"audit"});
        ASSERT_EQ(next.status, 0) << next.err;

        for (const fs::path& file : filesBelow(world.dataFolder() / "changes-in-progress")) {
            if (file.extension() != ".lock") {  // the tweaks' locks stay
                ADD_FAILURE() << "left unsettled: " << file << ": " << readFile(file);
            }
        }
        for (const fs::path& file : filesBelow(world.dataFolder())) {
            if (file.extension() == ".json" && !file.filename().string().starts_with('.')) {
                EXPECT_TRUE(nlohmann::json::accept(readFile(file))) << file;
            }
        }
        for (const fs::path& file : filesBelow(world.preferences())) {
            if (file.extension() == ".plist") {
                EXPECT_NE(test_support::parsePlist(readFile(file)), nullptr) << file;
            }
        }
        const dovrel::TweakSnapshotStore store(world.dataFolder());
        std::map<std::string, dovrel::TweakValue> recorded;
        for (const dovrel::TweakChangeRecord& record : store.loadHistory()) {
            recorded.emplace(record.tweakId, record.newValue);  // newest first
        }
        const auto originals = store.loadOriginalBaseline();
        std::size_t changed = 0;
        for (const auto& [tweakId, live] : liveValues(executor, profile)) {
            ASSERT_TRUE(live.wasRead) << tweakId;
            if (live.value.isUnset()) {
                continue;  // not reached before the kill
            }
            ++changed;
            ASSERT_TRUE(recorded.contains(tweakId)) << tweakId << " changed without a record";
            EXPECT_TRUE(recorded.at(tweakId).matches(live.value)) << tweakId;
            ASSERT_TRUE(originals.contains(tweakId)) << tweakId;
            EXPECT_TRUE(originals.at(tweakId).isUnset()) << tweakId;
        }
        EXPECT_EQ(recorded.size(), changed) << "a record for a change that never happened";
    }
}

}  // namespace
}  // namespace dovrel_cli_test
