// The engine end to end: the real catalog, the system executor running the `defaults` and
// `killall` stand-ins on a temporary preference folder, and a store in a temporary data folder.

#include "dovrel/core/engine/TweakEngine.h"

#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "dovrel/core/engine/SystemDefaultsExecutor.h"
#include "dovrel/core/store/TweakSnapshotStore.h"
#include "tests/support/DefaultsTestSupport.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/ScopedStandins.h"
#include "tests/support/ScopedTestHome.h"
#include "tests/support/TextFiles.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace dovrel {
namespace {

using test_support::ScopedEnvironmentVariable;
using test_support::ScopedTestHome;
using namespace std::chrono_literals;
using namespace test_support::defaults_testing;

const TweakDescriptor& catalogTweak(const std::string& id) {
    const TweakDescriptor* descriptor = TweakCatalog::tweak(id);
    if (descriptor == nullptr) {
        throw std::out_of_range(id);
    }
    return *descriptor;
}

class TweakEngineSystemTest : public ::testing::Test {
  protected:
    TweakEngineSystemTest() {
        // Every `defaults` the engine starts goes through a wrapper that notes its arguments,
        // so that tests can count the processes an operation costs.
        const auto wrapper = home_.root() / "defaults";
        std::ofstream(wrapper) << "#!/bin/sh\necho \"$*\" >> '" << commandLog().string()
                               << "'\nexec '" << test_support::defaultsStandinPath()
                               << "' \"$@\"\n";
        std::filesystem::permissions(wrapper, std::filesystem::perms::owner_all);
        defaultsPath_.emplace("DOVREL_DEFAULTS_EXECUTABLE", wrapper.string());
    }

    TweakEngine& engine() {
        if (!engine_) {
            engine_ = makeEngine();
        }
        return *engine_;
    }
    std::unique_ptr<TweakEngine> makeEngine() {
        return std::make_unique<TweakEngine>(TweakCatalog::allTweaks(), executor_, store_,
                                             [this](const std::string& message) {
                                                 std::lock_guard lock(mutex_);
                                                 warnings_.push_back(message);
                                             });
    }

    // What the Mac holds, as a separate program would see it.
    TweakValue stored(const std::string& id) const {
        const TweakDescriptor& d = catalogTweak(id);
        return executor_->read(d.domain, d.key, d.valueType, d.useCurrentHost).value;
    }
    // Another program changing a value behind the engine's back.
    void setStored(const std::string& id, const TweakValue& value) const {
        const TweakDescriptor& d = catalogTweak(id);
        executor_->write(d.domain, d.key, value, d.useCurrentHost);
    }

    std::filesystem::path commandLog() const { return home_.root() / "commands.log"; }
    std::vector<std::string> loggedCommands() const {
        return test_support::linesOf(test_support::readFile(commandLog()));
    }
    void clearCommandLog() const { std::filesystem::remove(commandLog()); }
    static std::size_t countStartingWith(const std::vector<std::string>& lines,
                                         const std::string& prefix) {
        return static_cast<std::size_t>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
                return line.starts_with(prefix) || line.starts_with("-currentHost " + prefix);
            }));
    }

    std::vector<std::string> historyIds() const {
        std::vector<std::string> ids;
        for (const auto& record : store_->loadHistory()) {
            ids.push_back(record.tweakId);
        }
        return ids;
    }
    std::vector<std::string> warnings() const {
        std::lock_guard lock(mutex_);
        return warnings_;
    }

    ScopedTestHome home_;
    test_support::ScopedStandins standins_;
    std::optional<ScopedEnvironmentVariable> defaultsPath_;  // the wrapper in front of the stand-in
    std::shared_ptr<SystemDefaultsExecutor> executor_ =
        std::make_shared<SystemDefaultsExecutor>(generousTimeouts());
    std::shared_ptr<TweakSnapshotStore> store_ = std::make_shared<TweakSnapshotStore>();
    std::unique_ptr<TweakEngine> engine_;
    mutable std::mutex mutex_;
    std::vector<std::string> warnings_;
};

TEST_F(TweakEngineSystemTest, StoreLivesInTheTemporaryDataFolder) {
    const auto base = std::filesystem::weakly_canonical(store_->baseDirectory());
    const auto root = std::filesystem::weakly_canonical(home_.root());
    EXPECT_TRUE(base.string().starts_with(root.string())) << base;
}

TEST_F(TweakEngineSystemTest, ReloadExportsEachDomainGroupOnce) {
    setStored("dock.tilesize", I(64));
    setStored("input.key-repeat", I(2));
    clearCommandLog();

    const auto values = engine().loadAllLiveStates(true);
    const auto commands = loggedCommands();
    EXPECT_EQ(countStartingWith(commands, "export "), 37u);
    EXPECT_EQ(countStartingWith(commands, "read "), 0u);
    EXPECT_EQ(values.size(), TweakCatalog::allTweaks().size());
    EXPECT_EQ(values.at("dock.tilesize"), I(64));
    EXPECT_EQ(values.at("input.key-repeat"), I(2));
    EXPECT_EQ(values.at("dock.autohide"), TweakValue::makeUnset());

    clearCommandLog();
    engine().loadAllLiveStates(false);
    EXPECT_EQ(countStartingWith(loggedCommands(), "export "), 29u);
}

TEST_F(TweakEngineSystemTest, ChangeRollbackAndRestoreRoundTrip) {
    setStored("dock.tilesize", I(36));
    const TweakChangeRecord record = engine().apply(I(64), "dock.tilesize", "cli");
    EXPECT_EQ(record.previousValue, I(36));
    EXPECT_EQ(stored("dock.tilesize"), I(64));
    EXPECT_EQ(store_->loadOriginalBaseline().at("dock.tilesize"), I(36));

    engine().rollbackTweak("dock.tilesize");
    EXPECT_EQ(stored("dock.tilesize"), I(36));
    EXPECT_EQ(historyIds(), (std::vector<std::string>{"dock.tilesize", "dock.tilesize"}));

    // Restarts go through the killall stand-in; a service that is not running is no error.
    EXPECT_EQ(engine().restartPendingServices(), std::vector{TweakServiceTarget::dock});
}

// A profile batch costs one export per domain it touches and one write per changed value;
// nothing is read key by key.
TEST_F(TweakEngineSystemTest, ProfileBatchSpawnsOneExportPerDomainAndOneWritePerChange) {
    const TweakProfile* profile = TweakCatalog::profile("minimal");
    ASSERT_NE(profile, nullptr);
    std::set<std::pair<std::string, bool>> domains;
    std::size_t planned = 0;
    for (const auto& [id, value] : profile->values) {
        const TweakDescriptor* d = TweakCatalog::tweak(id);
        if (d == nullptr || d->safetyLevel == TweakSafetyLevel::guidedManual ||
            d->requiresFullDiskAccess()) {
            continue;
        }
        domains.insert({d->domain, d->useCurrentHost});
        ++planned;
    }
    ASSERT_GT(domains.size(), 1u);
    clearCommandLog();
    const TweakBatchReport report = engine().applyProfileWithReport(*profile, false, false);
    const auto commands = loggedCommands();
    EXPECT_EQ(countStartingWith(commands, "export "), domains.size());
    EXPECT_EQ(countStartingWith(commands, "read "), 0u);
    EXPECT_EQ(countStartingWith(commands, "write ") + countStartingWith(commands, "delete "),
              report.applied.size());
    EXPECT_LE(report.applied.size(), planned);
    EXPECT_GT(report.applied.size(), 0u);
    EXPECT_EQ(store_->loadHistory().size(), report.applied.size());
}

// Another program changed a value after the engine's last reload; a batch that wants the old
// value back must write it, not report it as already in place.
TEST_F(TweakEngineSystemTest, BatchSeesChangesMadeBehindTheCache) {
    setStored("dock.autohide", B(true));
    engine().loadAllLiveStates(false);
    setStored("dock.autohide", B(false));

    const TweakBatchReport report =
        engine().applyValuesBatchDetailed({{"dock.autohide", B(true)}}, "profile:x", false, false);
    ASSERT_EQ(report.applied.size(), 1u);
    EXPECT_EQ(report.applied[0].previousValue, B(false));
    EXPECT_EQ(stored("dock.autohide"), B(true));
}

// A slow reload (a `defaults` that reads, then takes its time to answer) must not put back the
// value a change replaced while it read: the window would show the old value, and its next click
// would "change" the value already there. The reload's export of the Dock's domain reads it and
// then waits until the change is made, so the order of events is fixed, not left to timing.
TEST_F(TweakEngineSystemTest, AReloadNeverPutsBackAValueReplacedWhileItRead) {
    struct Case {
        const char* name;
        std::function<void(TweakEngine&)> change;  // makes dock.autohide true
    };
    const Case cases[] = {
        {"a change", [](TweakEngine& engine) { engine.apply(B(true), "dock.autohide", "manual"); }},
        {"a rollback to the baseline",
         [](TweakEngine& engine) { engine.rollbackTweak("dock.autohide"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto gate = home_.root() / c.name;
        std::filesystem::create_directories(gate);
        const auto slow = gate / "defaults";
        std::ofstream(slow) << "#!/bin/sh\n"
                            << "case \"$*\" in 'export com.apple.dock -')\n"
                            << "  out=$('" << test_support::defaultsStandinPath() << "' \"$@\")\n"
                            << "  status=$?\n"
                            << "  touch '" << (gate / "read").string() << "'\n"
                            << "  while [ ! -e '" << (gate / "answer").string()
                            << "' ]; do sleep 0.01; done\n"
                            << "  printf '%s\\n' \"$out\"; exit $status;;\n"
                            << "esac\n"
                            << "exec '" << test_support::defaultsStandinPath() << "' \"$@\"\n";
        std::filesystem::permissions(slow, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(store_->baseDirectory());
        store_->saveOriginalBaseline({{"dock.autohide", B(true)}});
        setStored("dock.autohide", B(false));
        ScopedEnvironmentVariable slowDefaults("DOVREL_DEFAULTS_EXECUTABLE", slow.string());
        std::unique_ptr<TweakEngine> engine = makeEngine();

        std::thread reload([&engine] { engine->loadAllLiveStates(false); });
        while (!std::filesystem::exists(gate / "read")) {
            std::this_thread::sleep_for(1ms);  // until the reload has read the old value
        }
        c.change(*engine);
        std::ofstream(gate / "answer").close();
        reload.join();

        EXPECT_EQ(stored("dock.autohide"), B(true));
        EXPECT_EQ(engine->liveValues().at("dock.autohide"), B(true)) << "the old value came back";
        EXPECT_EQ(engine->currentState().liveValues.at("dock.autohide"), B(true));
        const std::size_t records = store_->loadHistory().size();
        // The click that sees the value it wants writes and records nothing.
        engine->apply(B(true), "dock.autohide", "manual");
        EXPECT_EQ(store_->loadHistory().size(), records);
    }
}

TEST_F(TweakEngineSystemTest, UnreadContainerValuesAreNeverRecorded) {
    {
        ScopedEnvironmentVariable granted("DOVREL_FULL_DISK_ACCESS", "1");
        setStored("developer.safari-develop-menu", B(true));
    }
    // Without Full Disk Access: the container cannot be read, so it is not in a snapshot and a
    // change to it is refused as the missing permission before anything is recorded.
    const TweakSnapshot snapshot = engine().createSnapshot("Without access");
    EXPECT_FALSE(snapshot.entries.contains("developer.safari-develop-menu"));
    EXPECT_TRUE(snapshot.entries.contains("dock.autohide"));
    try {
        engine().apply(B(false), "developer.safari-develop-menu", "manual");
        FAIL() << "expected containerPermissionDenied";
    } catch (const DefaultsExecutorError& error) {
        EXPECT_EQ(error.errorCase(), DefaultsExecutorError::Case::containerPermissionDenied);
        EXPECT_EQ(error.domain(), "com.apple.Safari");
    }
    const TweakBatchReport report = engine().applyValuesBatchDetailed(
        {{"developer.safari-develop-menu", B(false)}}, "manual", false, true);
    EXPECT_EQ(report.fdaBlockedDomains(), std::vector<std::string>{"com.apple.Safari"});
    EXPECT_FALSE(store_->loadOriginalBaseline().contains("developer.safari-develop-menu"));
    EXPECT_TRUE(store_->loadHistory().empty());

    // With access granted later, the real value is read first and becomes the baseline, even
    // though the last reload left the container out.
    ScopedEnvironmentVariable granted("DOVREL_FULL_DISK_ACCESS", "1");
    engine().loadAllLiveStates(false);
    const TweakChangeRecord record =
        engine().apply(B(false), "developer.safari-develop-menu", "manual");
    EXPECT_EQ(record.previousValue, B(true));
    EXPECT_EQ(store_->loadOriginalBaseline().at("developer.safari-develop-menu"), B(true));
    EXPECT_EQ(stored("developer.safari-develop-menu"), B(false));
}

// The unread list follows what the engine learns: a refused container is unread until a later
// read gets through, and a read that timed out says so.
TEST_F(TweakEngineSystemTest, ReadsThatDidNotHappenAreKnownWithTheirReason) {
    engine().loadAllLiveStates(true);
    EXPECT_TRUE(engine().unreadTweakIds().contains("developer.safari-develop-menu"));
    EXPECT_FALSE(engine().unreadTweakIds().contains("dock.autohide"));
    {
        ScopedEnvironmentVariable granted("DOVREL_FULL_DISK_ACCESS", "1");
        EXPECT_EQ(engine().readLiveResult("developer.safari-develop-menu"),
                  DefaultsReadResult::read(TweakValue::makeUnset()));
        EXPECT_FALSE(engine().unreadTweakIds().contains("developer.safari-develop-menu"));
    }

    SystemDefaultsTimeouts hurried = generousTimeouts();
    hurried.read = 150ms;
    TweakEngine slowMac(TweakCatalog::allTweaks(),
                        std::make_shared<SystemDefaultsExecutor>(hurried), store_);
    ScopedEnvironmentVariable slow("DOVREL_DEFAULTS_STANDIN_DELAY_MS", "20000");
    try {
        slowMac.readLiveResult("dock.autohide");
        ADD_FAILURE() << "a read that timed out was returned";
    } catch (const DefaultsExecutorError& error) {
        EXPECT_EQ(error.errorDescription(pelm::PelmLanguage::en),
                  "defaults read com.apple.dock autohide failed (-1): Timed out waiting for macOS "
                  "defaults.");
    }
    EXPECT_EQ(slowMac.unreadTweakIds(), (std::set<std::string>{"dock.autohide"}));
}

// A string is kept exactly as the Mac held it, surrounding blanks and emptiness included: as the
// baseline of a change, and when a rollback writes it back.
// What the window and `dovrel audit` tell about values they could not read: the cause most of
// the unread tweaks share, not the command of one of them; nothing when all were read.
TEST_F(TweakEngineSystemTest, UnreadTweaksTellTheCauseMostOfThemShare) {
    std::set<std::string> dock;
    std::set<std::string> finder;
    for (const TweakDescriptor& tweak : TweakCatalog::allTweaks()) {
        if (tweak.safetyLevel == TweakSafetyLevel::guidedManual || tweak.useCurrentHost) {
            continue;
        }
        if (tweak.domain == "com.apple.dock") {
            dock.insert(tweak.id);
        } else if (tweak.domain == "com.apple.finder") {
            finder.insert(tweak.id);
        }
    }
    ASSERT_NE(dock.size(), finder.size());
    const auto broken = home_.root() / "defaults-broken";
    std::ofstream(broken)
        << "#!/bin/sh\n"
        << "case \"$*\" in *com.apple.dock*) echo 'dock is broken' >&2; exit 1;;\n"
        << "  *com.apple.finder*) echo 'finder is broken' >&2; exit 1;;\n"
        << "esac\n"
        << "exec '" << test_support::defaultsStandinPath() << "' \"$@\"\n";
    std::filesystem::permissions(broken, std::filesystem::perms::owner_all);
    ScopedEnvironmentVariable brokenDefaults("DOVREL_DEFAULTS_EXECUTABLE", broken.string());
    engine().loadAllLiveStates(false);

    std::set<std::string> both = dock;
    both.insert(finder.begin(), finder.end());
    const std::string mostCommon =
        dock.size() > finder.size() ? "dock is broken" : "finder is broken";
    struct Case {
        const char* name;
        std::set<std::string> among;
        std::optional<std::string> reason;
    };
    const Case cases[] = {
        {"two causes", both, mostCommon},
        {"the Finder's alone", finder, "finder is broken"},
        {"read ones", {"input.key-repeat", "finder.show-pathbar"}, "finder is broken"},
        {"nothing unread", {"input.key-repeat"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine().unreadReason(c.among), c.reason);
    }
}

TEST_F(TweakEngineSystemTest, StringValuesRoundTripExactly) {
    for (const std::string text : {"  padded  ", ""}) {
        SCOPED_TRACE("'" + text + "'");
        store_->removeOriginalBaselineEntries({"screenshots.name"});
        engine_.reset();
        setStored("screenshots.name", TweakValue::makeString(text));
        EXPECT_EQ(engine().readLiveValue("screenshots.name"), TweakValue::makeString(text));
        engine().apply(TweakValue::makeString("Capture"), "screenshots.name", "manual");
        EXPECT_EQ(store_->loadOriginalBaseline().at("screenshots.name"),
                  TweakValue::makeString(text));
        engine().rollbackTweak("screenshots.name");
        EXPECT_EQ(stored("screenshots.name"), TweakValue::makeString(text));
    }
}

// The Mac held 120 although the slider stops at 12: restores put it back.
TEST_F(TweakEngineSystemTest, RestoresAcceptValuesOutsideTheSliderRange) {
    setStored("input.key-repeat", I(120));
    const TweakSnapshot snapshot = engine().createSnapshot("Slow keys");
    engine().apply(I(2), "input.key-repeat", "manual");
    EXPECT_THROW(engine().apply(I(120), "input.key-repeat", "manual"), TweakEngineError);

    engine().restoreAllToOriginalBaselineWithReport(false);
    EXPECT_EQ(stored("input.key-repeat"), I(120));

    engine().apply(I(2), "input.key-repeat", "manual");
    engine().restoreSnapshotWithReport(snapshot, false);
    EXPECT_EQ(stored("input.key-repeat"), I(120));

    engine().apply(I(2), "input.key-repeat", "manual");
    engine().rollbackTweak("input.key-repeat");
    EXPECT_EQ(stored("input.key-repeat"), I(120));
}

TEST_F(TweakEngineSystemTest, RollbackAtTheBaselineKeepsTheKey) {
    setStored("dock.tilesize", I(48));
    engine().apply(I(64), "dock.tilesize", "manual");
    engine().apply(I(48), "dock.tilesize", "manual");
    const auto historyBefore = store_->loadHistory().size();

    const TweakChangeRecord record = engine().rollbackTweak("dock.tilesize");
    EXPECT_EQ(record.newValue, I(48));
    EXPECT_EQ(stored("dock.tilesize"), I(48));  // not deleted: macOS's own default would return
    EXPECT_EQ(store_->loadHistory().size(), historyBefore);
    EXPECT_FALSE(engine().isModified("dock.tilesize"));
}

// A record that no file can encode cannot be kept while its change is made: nothing is written.
TEST_F(TweakEngineSystemTest, AChangeWhoseRecordCannotBeEncodedIsNotMade) {
    EXPECT_ANY_THROW(engine().apply(B(true), "dock.autohide", "cli\xff"));
    EXPECT_NE(stored("dock.autohide"), B(true));
    EXPECT_TRUE(store_->loadHistory().empty());
}

// The Finder's preference file cannot be locked, so its write fails after two Dock writes.
TEST_F(TweakEngineSystemTest, FailedBatchLeavesHistoryAndBaselineMatchingWhatWasWritten) {
    setStored("dock.autohide", B(false));
    setStored("finder.show-pathbar", B(false));
    const auto lockFile = home_.preferences() / ".locks" / "com.apple.finder.plist.lock";
    std::filesystem::remove(lockFile);
    std::filesystem::create_directories(lockFile);
    const std::map<std::string, TweakValue> values = {{"dock.autohide", B(true)},
                                                      {"dock.tilesize", I(64)},
                                                      {"finder.show-pathbar", B(true)},
                                                      {"finder.show-statusbar", B(true)}};
    EXPECT_THROW(engine().applyValuesBatchDetailed(values, "manual", false, false),
                 DefaultsExecutorError);

    EXPECT_EQ(stored("dock.autohide"), B(true));
    EXPECT_EQ(stored("dock.tilesize"), I(64));
    EXPECT_EQ(stored("finder.show-pathbar"), B(false));
    EXPECT_EQ(historyIds(), (std::vector<std::string>{"dock.tilesize", "dock.autohide"}));
    const auto baseline = store_->loadOriginalBaseline();
    EXPECT_EQ(baseline.at("dock.autohide"), B(false));
    EXPECT_EQ(baseline.at("dock.tilesize"), TweakValue::makeUnset());
    // The batch saved its originals once, before its first write.
    EXPECT_EQ(baseline.at("finder.show-statusbar"), TweakValue::makeUnset());

    // A new engine (the next run of the tool) can roll both writes back.
    std::filesystem::remove(lockFile);
    auto next = makeEngine();
    next->restoreAllToOriginalBaselineWithReport(false);
    EXPECT_EQ(stored("dock.autohide"), B(false));
    EXPECT_EQ(stored("dock.tilesize"), TweakValue::makeUnset());
}

// Two processes, each with its own store and engine on the same folders, record first-touch
// baselines and append history at the same time; neither loses the other's entries.
TEST_F(TweakEngineSystemTest, TwoProcessesLoseNoBaselineOrHistory) {
    std::vector<std::string> bools;
    for (const TweakDescriptor& d : TweakCatalog::executableTweaks()) {
        if (d.valueType.kind() == TweakValueType::Kind::boolean && !d.requiresFullDiskAccess()) {
            bools.push_back(d.id);
        }
    }
    ASSERT_GE(bools.size(), 36u);
    const std::size_t perProcess = 18;

    std::vector<pid_t> children;
    for (std::size_t process = 0; process < 2; ++process) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int status = 0;
            try {
                auto store = std::make_shared<TweakSnapshotStore>();
                TweakEngine child(TweakCatalog::allTweaks(), executor_, store);
                std::map<std::string, TweakValue> batch;
                for (std::size_t index = 0; index < perProcess; ++index) {
                    const std::string& id = bools[process + 2 * index];
                    if (index < perProcess / 2) {
                        child.apply(B(true), id, "manual");
                    } else {
                        batch.emplace(id, B(true));
                    }
                }
                if (child.applyValuesBatchDetailed(batch, "profile:p", false, false)
                        .applied.size() != batch.size()) {
                    status = 2;
                }
            } catch (...) {
                status = 1;
            }
            ::_exit(status);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }

    const auto baseline = store_->loadOriginalBaseline();
    const auto history = historyIds();
    EXPECT_EQ(baseline.size(), 2 * perProcess);
    EXPECT_EQ(history.size(), 2 * perProcess);
    for (std::size_t index = 0; index < 2 * perProcess; ++index) {
        EXPECT_TRUE(baseline.contains(bools[index])) << bools[index];
        EXPECT_EQ(std::count(history.begin(), history.end(), bools[index]), 1) << bools[index];
        EXPECT_EQ(stored(bools[index]), B(true)) << bools[index];
    }
}

}  // namespace
}  // namespace dovrel
