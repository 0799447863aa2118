// The system executor against the real `defaults` and `killall` stand-ins, on a temporary
// preference folder.

#include "dovrel/core/engine/SystemDefaultsExecutor.h"

#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "dovrel/core/engine/DefaultsPrograms.h"
#include "dovrel/core/engine/DockExtras.h"
#include "pelmkit/core/process/PelmProcessRunner.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/DefaultsTestSupport.h"
#include "tests/support/FakeDefaultsExecutor.h"
#include "tests/support/NamedProcess.h"
#include "tests/support/PlistFiles.h"
#include "tests/support/ProcessState.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/ScopedStandins.h"
#include "tests/support/ScopedTestHome.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/TextFiles.h"

#include <plist/plist.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dovrel {
namespace {

using test_support::PlistPtr;
using test_support::ScopedEnvironmentVariable;
using test_support::ScopedTestHome;
using namespace std::chrono_literals;
using namespace test_support::defaults_testing;

class SystemDefaultsExecutorTest : public ::testing::Test {
  protected:
    ScopedTestHome home_;
    test_support::ScopedStandins standins_;
    SystemDefaultsExecutor executor_{generousTimeouts()};

    // Runs the stand-in directly, to prepare or inspect what the executor should find.
    static pelm::PelmProcessResult standin(const std::vector<std::string>& arguments) {
        auto result = pelm::PelmProcessRunner::run(DOVREL_DEFAULTS_STANDIN_PATH, arguments);
        EXPECT_EQ(result.exitCode, 0) << result.stderrString();
        return result;
    }

    // The stored node of a key (absent: null), from the stand-in's export.
    static PlistPtr storedNode(const std::string& domain, const std::string& key,
                               bool currentHost = false) {
        std::vector<std::string> arguments{"export", domain, "-"};
        if (currentHost) {
            arguments.insert(arguments.begin(), "-currentHost");
        }
        const auto xml = standin(arguments).stdoutBytes;
        const PlistPtr root = test_support::parsePlist(xml);
        if (!root) {
            ADD_FAILURE() << "export did not parse: " << xml;
            return nullptr;
        }
        plist_t item = plist_dict_get_item(root.get(), key.c_str());
        return PlistPtr(item != nullptr ? plist_copy(item) : nullptr);
    }

    static std::optional<std::string> storedString(const std::string& domain,
                                                   const std::string& key) {
        return test_support::plistString(storedNode(domain, key).get());
    }
};

TEST_F(SystemDefaultsExecutorTest, WritesAndReadsBackEveryKind) {
    struct Case {
        TweakValue value;
        TweakValueType type;
        plist_type storedAs;
    };
    const Case cases[] = {
        {B(true), TweakValueType::boolType(), PLIST_BOOLEAN},
        {B(false), TweakValueType::boolType(), PLIST_BOOLEAN},
        {I(-5), TweakValueType::intType(), PLIST_UINT},
        {I(9007199254740993), TweakValueType::intType(), PLIST_UINT},  // beyond a double's 2^53
        {F(0.5), TweakValueType::floatType(), PLIST_REAL},
        {F(2.0), TweakValueType::floatType(), PLIST_REAL},  // "2.0", stays a real
        {F(-0.125), TweakValueType::floatType(), PLIST_REAL},
        {S("hello world"), TweakValueType::stringType(), PLIST_STRING},
        {S("-starts-with-a-dash"), TweakValueType::stringType(), PLIST_STRING},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.compactDisplay());
        executor_.write("com.example.kinds", "value", c.value);
        const PlistPtr stored = storedNode("com.example.kinds", "value");
        ASSERT_TRUE(stored);
        EXPECT_EQ(plist_get_node_type(stored.get()), c.storedAs);
        EXPECT_EQ(executor_.read("com.example.kinds", "value", c.type), Read(c.value));
        EXPECT_EQ(executor_.readDomain("com.example.kinds", {{"value", c.type}}).at("value"),
                  Read(c.value));
    }
}

// An empty string is stored, and both roads read it back as the empty text: a single-key read
// prints only a line end, which is an empty string, not an absent key.
TEST_F(SystemDefaultsExecutorTest, EmptyStringIsPassedAsAnEmptyArgument) {
    executor_.write("com.example.kinds", "empty", S(""));
    EXPECT_EQ(storedString("com.example.kinds", "empty"), "");
    EXPECT_EQ(executor_.read("com.example.kinds", "empty", TweakValueType::stringType()),
              Read(S("")));
    EXPECT_EQ(executor_.readDomain("com.example.kinds", {{"empty", TweakValueType::stringType()}})
                  .at("empty"),
              Read(S("")));
}

// A string read back differs from the stored one by nothing: a trimmed value recorded as a
// baseline would later be written back as another value.
TEST_F(SystemDefaultsExecutorTest, StringsReadBackExactly) {
    const auto string = TweakValueType::stringType();
    for (const std::string text : {"  padded  ", "", " ", "\n", "two\nlines\n", "\ttab"}) {
        SCOPED_TRACE("'" + text + "'");
        standin({"write", "com.example.strings", "value", "-string", text});
        EXPECT_EQ(executor_.read("com.example.strings", "value", string), Read(S(text)));
        EXPECT_EQ(executor_.readDomain("com.example.strings", {{"value", string}}).at("value"),
                  Read(S(text)));
    }
}

TEST_F(SystemDefaultsExecutorTest, DeletesAndAbsentValues) {
    executor_.write("com.apple.finder", "ShowPathbar", B(true));
    executor_.deleteKey("com.apple.finder", "ShowPathbar");
    // Absent is a value read: the key is really not there.
    EXPECT_EQ(executor_.read("com.apple.finder", "ShowPathbar", TweakValueType::boolType()),
              Read(U()));
    EXPECT_NO_THROW(executor_.deleteKey("com.apple.finder", "ShowPathbar"));
    EXPECT_NO_THROW(executor_.deleteKey("com.example.never-written", "key"));
    EXPECT_EQ(executor_.read("com.example.never-written", "key", TweakValueType::intType()),
              Read(U()));

    executor_.write("com.apple.finder", "ShowStatusBar", B(true));
    executor_.write("com.apple.finder", "ShowStatusBar", U());  // unset deletes
    EXPECT_FALSE(storedNode("com.apple.finder", "ShowStatusBar"));
}

TEST_F(SystemDefaultsExecutorTest, CurrentHostValuesAreKeptApart) {
    executor_.write("NSGlobalDomain", "AppleFontSmoothing", I(0), true);
    EXPECT_EQ(executor_.read("NSGlobalDomain", "AppleFontSmoothing", TweakValueType::intType()),
              Read(U()));
    EXPECT_EQ(
        executor_.read("NSGlobalDomain", "AppleFontSmoothing", TweakValueType::intType(), true),
        Read(I(0)));
    EXPECT_EQ(
        executor_
            .readDomain("NSGlobalDomain", {{"AppleFontSmoothing", TweakValueType::intType()}}, true)
            .at("AppleFontSmoothing"),
        Read(I(0)));
    executor_.deleteKey("NSGlobalDomain", "AppleFontSmoothing", true);
    EXPECT_FALSE(storedNode("NSGlobalDomain", "AppleFontSmoothing", true));
}

TEST_F(SystemDefaultsExecutorTest, ReadDomainConvertsWhatTheExportHolds) {
    executor_.write("com.apple.dock", "a", I(1));
    executor_.write("com.apple.dock", "c", S("  spaced  "));
    const auto results =
        executor_.readDomain("com.apple.dock", {{"a", TweakValueType::boolType()},
                                                {"b", TweakValueType::intType()},
                                                {"c", TweakValueType::stringType()}});
    EXPECT_EQ(results, (DefaultsDomainValues{
                           {"a", Read(B(true))}, {"b", Read(U())}, {"c", Read(S("  spaced  "))}}));
    EXPECT_TRUE(executor_.readDomain("com.apple.dock", {}).empty());
    EXPECT_TRUE(executor_.readDomain("-g", {{"a", TweakValueType::intType()}}).empty());
    EXPECT_EQ(executor_.readDomain("com.example.absent", {{"a", TweakValueType::intType()}}),
              (DefaultsDomainValues{{"a", Read(U())}}));
}

// Arrays, dictionaries, dates and data have no place in a tweak: a single read gives `unset`
// like the export does, instead of the printed text as a string.
TEST_F(SystemDefaultsExecutorTest, NonScalarValuesReadAsUnset) {
    plist_t domain = plist_new_dict();
    plist_t array = plist_new_array();
    plist_array_append_item(array, plist_new_string("a"));
    plist_dict_set_item(domain, "array", array);
    plist_t dictionary = plist_new_dict();
    plist_dict_set_item(dictionary, "k", plist_new_string("v"));
    plist_dict_set_item(domain, "dict", dictionary);
    plist_dict_set_item(domain, "date", plist_new_date(700000000, 0));
    plist_dict_set_item(domain, "data", plist_new_data("\x01\x02", 2));
    // Strings that print like the others must still read as strings.
    plist_dict_set_item(domain, "parenthesised", plist_new_string("(a)"));
    plist_dict_set_item(domain, "braced", plist_new_string("{length = 2}"));
    plist_dict_set_item(domain, "dated", plist_new_string("2024-01-31 12:00:00 +0000"));
    const PlistPtr owned(domain);
    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(domain, &bytes, &length);
    std::ofstream(home_.preferences() / "com.example.mixed.plist", std::ios::binary)
        .write(bytes, length);
    std::free(bytes);  // NOLINT

    const auto string = TweakValueType::stringType();
    for (const std::string key : {"array", "dict", "date", "data"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(executor_.read("com.example.mixed", key, string), Read(U()));
        EXPECT_EQ(executor_.read("com.example.mixed", key, TweakValueType::intType()), Read(U()));
        EXPECT_EQ(executor_.readDomain("com.example.mixed", {{key, string}}).at(key), Read(U()));
    }
    EXPECT_EQ(executor_.read("com.example.mixed", "parenthesised", string), Read(S("(a)")));
    EXPECT_EQ(executor_.read("com.example.mixed", "braced", string), Read(S("{length = 2}")));
    EXPECT_EQ(executor_.read("com.example.mixed", "dated", string),
              Read(S("2024-01-31 12:00:00 +0000")));
}

TEST_F(SystemDefaultsExecutorTest, ScreenshotFolderIsExpandedAndCreated) {
    executor_.write("com.apple.screencapture", "location", S("~/Pictures/Shots"));
    const auto expanded = (home_.home() / "Pictures/Shots").string();
    EXPECT_EQ(storedString("com.apple.screencapture", "location"), expanded);
    EXPECT_TRUE(std::filesystem::is_directory(expanded));

    // The current-host value is passed as written, and no folder is made for it.
    executor_.write("com.apple.screencapture", "location", S("~/Elsewhere"), true);
    const PlistPtr byHost = storedNode("com.apple.screencapture", "location", true);
    ASSERT_TRUE(byHost);
    char* text = nullptr;
    plist_get_string_val(byHost.get(), &text);
    EXPECT_STREQ(text, "~/Elsewhere");
    std::free(text);  // NOLINT
    EXPECT_FALSE(std::filesystem::exists(home_.home() / "Elsewhere"));

    // Other keys of the domain are not paths.
    executor_.write("com.apple.screencapture", "name", S("~/Shot"));
    EXPECT_EQ(storedString("com.apple.screencapture", "name"), "~/Shot");
}

TEST_F(SystemDefaultsExecutorTest, TimedOutCommands) {
    standin({"write", "/Library/Preferences/com.apple.loginwindow", "LoginwindowText", "-string",
             "Hello"});
    ScopedEnvironmentVariable access("DOVREL_FULL_DISK_ACCESS", "1");
    SystemDefaultsTimeouts shortTimeouts;
    shortTimeouts.read = shortTimeouts.exportDomain = shortTimeouts.write =
        shortTimeouts.deleteKey = shortTimeouts.dockTileAppend = shortTimeouts.loginWindowRead =
            150ms;
    const SystemDefaultsExecutor hurried(shortTimeouts);
    {
        ScopedEnvironmentVariable slow("DOVREL_DEFAULTS_STANDIN_DELAY_MS", "20000");
        // A read that ran out of time is `unset` but not read, and says so.
        const DefaultsReadResult read =
            hurried.read("com.apple.finder", "ShowPathbar", TweakValueType::boolType());
        EXPECT_EQ(read, NotRead);
        EXPECT_EQ(read.failure, DefaultsExecutorError::commandFailed(
                                    "defaults read com.apple.finder ShowPathbar", -1,
                                    "Timed out waiting for macOS defaults."));
        const DefaultsDomainValues domain = hurried.readDomain(
            "com.apple.finder", {{"ShowPathbar", TweakValueType::boolType()},
                                 {"AppleShowAllFiles", TweakValueType::boolType()}});
        EXPECT_EQ(domain,
                  (DefaultsDomainValues{{"ShowPathbar", NotRead}, {"AppleShowAllFiles", NotRead}}));
        EXPECT_EQ(domain.at("AppleShowAllFiles").failure,
                  DefaultsExecutorError::commandFailed("defaults export com.apple.finder -", -1,
                                                       "Timed out waiting for macOS defaults."));

        const auto write =
            thrownError([&] { hurried.write("com.apple.finder", "AppleShowAllFiles", B(true)); });
        EXPECT_EQ(write, DefaultsExecutorError::commandFailed(
                             "defaults write com.apple.finder AppleShowAllFiles", -1,
                             "Timed out waiting for macOS defaults."));
        const auto remove =
            thrownError([&] { hurried.deleteKey("com.apple.finder", "AppleShowAllFiles"); });
        EXPECT_EQ(remove.errorDescription(pelm::PelmLanguage::en),
                  "defaults delete com.apple.finder AppleShowAllFiles failed (-1): Timed out "
                  "waiting for macOS defaults.");
        const auto currentHost =
            thrownError([&] { hurried.write("NSGlobalDomain", "k", I(1), true); });
        EXPECT_EQ(currentHost.command(), "defaults -currentHost write NSGlobalDomain k");

        // On a protected container a time-out is how macOS holds back a refused access.
        EXPECT_EQ(thrownError([&] { hurried.write("com.apple.mail", "k", B(true)); }),
                  DefaultsExecutorError::containerPermissionDenied("com.apple.mail", "k"));
        EXPECT_EQ(thrownError([&] { hurried.deleteKey("com.apple.mail", "k"); }),
                  DefaultsExecutorError::containerPermissionDenied("com.apple.mail", "k"));

        try {
            DockExtras::addDockSpacer(hurried, false);
            ADD_FAILURE() << "a timed-out append must fail";
        } catch (const pelm::PelmProcessError& error) {
            EXPECT_EQ(error.errorCase(), pelm::PelmProcessError::Case::cancelled);
        }
        EXPECT_EQ(SystemDefaultsExecutor::readLoginWindowText(shortTimeouts), std::nullopt);
    }
    // The stand-in was stopped before it changed anything.
    EXPECT_FALSE(storedNode("com.apple.finder", "AppleShowAllFiles"));
    EXPECT_FALSE(storedNode("com.apple.dock", "persistent-apps"));
    EXPECT_EQ(SystemDefaultsExecutor::readLoginWindowText(generousTimeouts()), "Hello");
}

// Tests that run the stand-ins through the tool on a busy machine widen every time-out by a whole
// factor; a value that is no such factor leaves the time-outs as they are.
TEST_F(SystemDefaultsExecutorTest, ATimeOutFactorWidensEveryTimeOut) {
    struct Case {
        std::optional<std::string> factor;
        std::chrono::milliseconds scaled;
    };
    const Case cases[] = {{std::nullopt, 150ms}, {"1", 150ms},  {"10", 1500ms},
                          {"100", 15000ms},      {"0", 150ms},  {"101", 150ms},
                          {"-2", 150ms},         {"3x", 150ms}, {"", 150ms}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor.value_or("(unset)"));
        ScopedEnvironmentVariable factor(std::string(DefaultsPrograms::timeoutFactorVariable),
                                         c.factor);
        EXPECT_EQ(DefaultsPrograms::scaledTimeout(150ms), c.scaled);
    }

    SystemDefaultsTimeouts shortTimeouts = generousTimeouts();
    shortTimeouts.read = 150ms;
    ScopedEnvironmentVariable slow("DOVREL_DEFAULTS_STANDIN_DELAY_MS", "600");
    ScopedEnvironmentVariable factor(std::string(DefaultsPrograms::timeoutFactorVariable), "100");
    EXPECT_TRUE(SystemDefaultsExecutor(shortTimeouts)
                    .read("com.apple.finder", "ShowPathbar", TweakValueType::boolType())
                    .wasRead);
}

// A `defaults` that ignores SIGTERM or has been stopped is ended after its time-out as any other
// is: the executor used to send it one SIGTERM and then wait without end, and `dovrel get` and
// the window's first load waited with it. The read runs in a forked process, so that one that
// never returns fails the test instead of hanging it.
TEST_F(SystemDefaultsExecutorTest, AStuckDefaultsIsEndedAfterItsTimeOut) {
    struct Case {
        const char* name;
        const char* stall;  // shell
    };
    const Case cases[] = {{"ignores SIGTERM", "trap '' TERM"}, {"stopped", "kill -STOP $$"}};
    SystemDefaultsTimeouts timeouts = generousTimeouts();
    timeouts.read = 1s;
    const SystemDefaultsExecutor hurried(timeouts);
    ScopedEnvironmentVariable plainTimeouts(std::string(DefaultsPrograms::timeoutFactorVariable),
                                            std::nullopt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test_support::TemporaryDirectory folder;
        const std::filesystem::path pids = folder.path() / "pids";
        const std::filesystem::path stuck = folder.path() / "defaults";
        test_support::writeFile(stuck, "#!/bin/sh\necho $$ >> '" + pids.string() + "'\n" + c.stall +
                                           "\nexec sleep 3600\n");
        std::filesystem::permissions(stuck, std::filesystem::perms::owner_all);
        ScopedEnvironmentVariable executable("DOVREL_DEFAULTS_EXECUTABLE", stuck.string());

        const test_support::ProcessResult ran = test_support::runForkedWithin(60s, [&] {
            const DefaultsReadResult read =
                hurried.read("com.apple.finder", "ShowPathbar", TweakValueType::boolType());
            return read == NotRead &&
                           read.failure == DefaultsExecutorError::commandFailed(
                                               "defaults read com.apple.finder ShowPathbar", -1,
                                               "Timed out waiting for macOS defaults.")
                       ? 0
                       : 1;
        });
        EXPECT_FALSE(ran.timedOut) << "the read did not return";
        EXPECT_EQ(ran.exitStatus, 0);
        const std::vector<pid_t> started = test_support::pidLines(test_support::readFile(pids));
        EXPECT_EQ(started.size(), 1u);
        EXPECT_EQ(test_support::killLeftRunning(started, 30s), std::vector<pid_t>{})
            << "left running";
    }
}

TEST_F(SystemDefaultsExecutorTest, ProtectedContainersNeedFullDiskAccess) {
    const auto type = TweakValueType::boolType();
    {
        ScopedEnvironmentVariable access("DOVREL_FULL_DISK_ACCESS", "1");
        executor_.write("com.apple.Safari", "ShowFullURLInSmartSearchField", B(true));
        EXPECT_EQ(executor_.read("com.apple.Safari", "ShowFullURLInSmartSearchField", type),
                  Read(B(true)));
        EXPECT_EQ(
            executor_.readDomain("com.apple.Safari", {{"ShowFullURLInSmartSearchField", type}})
                .at("ShowFullURLInSmartSearchField"),
            Read(B(true)));
    }
    // Without the access the value is there but cannot be seen: not read, never "absent", and
    // the missing access is the reason.
    const DefaultsReadResult read =
        executor_.read("com.apple.Safari", "ShowFullURLInSmartSearchField", type);
    EXPECT_EQ(read, NotRead);
    EXPECT_EQ(read.failure, DefaultsExecutorError::containerPermissionDenied(
                                "com.apple.Safari", "ShowFullURLInSmartSearchField"));
    const DefaultsDomainValues domain = executor_.readDomain(
        "com.apple.Safari", {{"ShowFullURLInSmartSearchField", type}, {"Other", type}});
    EXPECT_EQ(domain, (DefaultsDomainValues{{"ShowFullURLInSmartSearchField", NotRead},
                                            {"Other", NotRead}}));
    EXPECT_EQ(domain.at("Other").failure,
              DefaultsExecutorError::containerPermissionDenied("com.apple.Safari", "Other"));
    EXPECT_EQ(thrownError([&] { executor_.write("com.apple.Safari", "Other", B(false)); }),
              DefaultsExecutorError::containerPermissionDenied("com.apple.Safari", "Other"));
    EXPECT_EQ(thrownError([&] {
                  executor_.deleteKey("com.apple.Safari", "ShowFullURLInSmartSearchField");
              }),
              DefaultsExecutorError::containerPermissionDenied("com.apple.Safari",
                                                               "ShowFullURLInSmartSearchField"));
    {
        ScopedEnvironmentVariable access("DOVREL_FULL_DISK_ACCESS", "1");
        executor_.deleteKey("com.apple.Safari", "ShowFullURLInSmartSearchField");
        EXPECT_EQ(executor_.read("com.apple.Safari", "ShowFullURLInSmartSearchField", type),
                  Read(U()));
    }
}

TEST_F(SystemDefaultsExecutorTest, LoginWindowText) {
    const std::string domain = "/Library/Preferences/com.apple.loginwindow";
    EXPECT_EQ(SystemDefaultsExecutor::readLoginWindowText(generousTimeouts()), std::nullopt);
    standin({"write", domain, "LoginwindowText", "-string", "  If found, call 555-0100\n"});
    EXPECT_EQ(SystemDefaultsExecutor::readLoginWindowText(generousTimeouts()),
              "If found, call 555-0100");
    standin({"write", domain, "LoginwindowText", "-string", " \n\t "});
    EXPECT_EQ(SystemDefaultsExecutor::readLoginWindowText(generousTimeouts()), std::nullopt);
}

TEST_F(SystemDefaultsExecutorTest, DockExtras) {
    DockExtras::addDockSpacer(executor_, false);
    DockExtras::addDockSpacer(executor_, true);
    DockExtras::addDockRecentsStack(executor_);
    DockExtras::resetLaunchpadLayout(executor_);

    const PlistPtr apps = storedNode("com.apple.dock", "persistent-apps");
    ASSERT_TRUE(apps);
    ASSERT_EQ(plist_array_get_size(apps.get()), 2u);
    const auto tileType = [](plist_t tile) {
        char* text = nullptr;
        plist_get_string_val(plist_dict_get_item(tile, "tile-type"), &text);
        std::string result = text != nullptr ? text : "";
        std::free(text);  // NOLINT
        return result;
    };
    EXPECT_EQ(tileType(plist_array_get_item(apps.get(), 0)), "spacer-tile");
    EXPECT_EQ(tileType(plist_array_get_item(apps.get(), 1)), "small-spacer-tile");

    const PlistPtr others = storedNode("com.apple.dock", "persistent-others");
    ASSERT_TRUE(others);
    ASSERT_EQ(plist_array_get_size(others.get()), 1u);
    plist_t recents = plist_array_get_item(others.get(), 0);
    EXPECT_EQ(tileType(recents), "recents-tile");
    plist_t tileData = plist_dict_get_item(recents, "tile-data");
    ASSERT_NE(tileData, nullptr);
    EXPECT_NE(plist_dict_get_item(tileData, "list-type"), nullptr);

    EXPECT_EQ(executor_.read("com.apple.dock", "ResetLaunchPad", TweakValueType::boolType()),
              Read(B(true)));
    EXPECT_EQ(plist_get_node_type(storedNode("com.apple.dock", "ResetLaunchPad").get()),
              PLIST_BOOLEAN);
}

TEST_F(SystemDefaultsExecutorTest, FailedDockAppendReportsTheCommand) {
    standin({"write", "com.apple.dock", "persistent-apps", "-string", "not an array"});
    const auto error = thrownError([&] { DockExtras::addDockSpacer(executor_, true); });
    EXPECT_EQ(error.errorCase(), DefaultsExecutorError::Case::commandFailed);
    EXPECT_EQ(error.command(), "defaults write com.apple.dock persistent-apps -array-add");
    EXPECT_EQ(error.exitCode(), 1);
    EXPECT_NE(error.stderrText().find("not an array"), std::string::npos);
}

TEST_F(SystemDefaultsExecutorTest, RestartServiceStopsTheNamedProcess) {
    // cfprefsd: no other test of this build runs a process of that name.
    test_support::NamedProcess service(home_.root(), "cfprefsd");
    ASSERT_GT(service.pid(), 0);
    executor_.restartService(TweakServiceTarget::cfprefsd);
    EXPECT_EQ(service.terminatingSignal(), SIGTERM);
    // Nothing left of that name: "No matching processes" is no failure.
    EXPECT_NO_THROW(executor_.restartService(TweakServiceTarget::cfprefsd));
    EXPECT_NO_THROW(executor_.restartService(TweakServiceTarget::none));
}

}  // namespace
}  // namespace dovrel
