// The exact command lines of the system executor and how it judges answers that the stand-ins
// never give, against small scripts that log their arguments and answer as told.

#include "dovrel/core/engine/SystemDefaultsExecutor.h"

#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "dovrel/core/engine/DefaultsPrograms.h"
#include "dovrel/core/engine/DockExtras.h"
#include "tests/support/DefaultsTestSupport.h"
#include "tests/support/FakeDefaultsExecutor.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/ScopedTestHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace dovrel {
namespace {

using test_support::ScopedEnvironmentVariable;
using test_support::ScopedTestHome;
using namespace std::chrono_literals;
using Arguments = std::vector<std::string>;
using namespace test_support::defaults_testing;

// Logs each call's program and arguments (one per line, bracketed, after a "---" line), then
// answers with <verb>.stdout, <verb>.stderr and <verb>.status from its folder, where the verb
// is the first argument after "-currentHost", or "killall".
constexpr const char* kScript = R"SH(#!/bin/sh
dir="$(dirname "$0")"
{ echo "---"; for a in "$@"; do printf '[%s]\n' "$a"; done; } >> "$dir/calls.log"
verb="$1"
[ "$verb" = "-currentHost" ] && verb="$2"
[ "$(basename "$0")" = "killall" ] && verb="killall"
[ -f "$dir/$verb.stdout" ] && cat "$dir/$verb.stdout"
[ -f "$dir/$verb.stderr" ] && cat "$dir/$verb.stderr" >&2
[ -f "$dir/$verb.status" ] && exit "$(cat "$dir/$verb.status")"
exit 0
)SH";

constexpr const char* kDockExport = R"XML(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>list</key>
	<array><string>a</string></array>
	<key>text</key>
	<string>(a)</string>
</dict>
</plist>
)XML";

class SystemDefaultsExecutorCommandsTest : public ::testing::Test {
  protected:
    SystemDefaultsExecutorCommandsTest() {
        std::filesystem::create_directories(folder_);
        for (const char* name : {"defaults", "killall"}) {
            std::ofstream(folder_ / name) << kScript;
            std::filesystem::permissions(folder_ / name, std::filesystem::perms::owner_all);
        }
    }

    // What the script answers to `verb` from now on.
    void answer(const std::string& verb, int status, const std::string& stdoutText,
                const std::string& stderrText = "") {
        std::ofstream(folder_ / (verb + ".status")) << status;
        std::ofstream(folder_ / (verb + ".stdout")) << stdoutText;
        std::ofstream(folder_ / (verb + ".stderr")) << stderrText;
    }

    // The argument lists of the calls so far, killall's prefixed with "killall".
    std::vector<Arguments> calls() const {
        std::vector<Arguments> result;
        std::ifstream log(folder_ / "calls.log");
        std::string line;
        while (std::getline(log, line)) {
            if (line == "---") {
                result.emplace_back();
            } else if (!result.empty() && line.size() >= 2) {
                result.back().push_back(line.substr(1, line.size() - 2));
            }
        }
        return result;
    }
    void clearCalls() { std::filesystem::remove(folder_ / "calls.log"); }

    ScopedTestHome home_;
    std::filesystem::path folder_ = home_.root() / "fakes";
    ScopedEnvironmentVariable defaultsPath_{"DOVREL_DEFAULTS_EXECUTABLE",
                                            (folder_ / "defaults").string()};
    ScopedEnvironmentVariable killallPath_{"DOVREL_KILLALL_EXECUTABLE",
                                           (folder_ / "killall").string()};
    SystemDefaultsExecutor executor_{[] {
        SystemDefaultsTimeouts t;
        t.read = t.exportDomain = t.write = t.deleteKey = t.restart = t.dockTileAppend =
            t.loginWindowRead = 30s;
        return t;
    }()};
};

TEST_F(SystemDefaultsExecutorCommandsTest, ArgumentLists) {
    answer("read", 0, "1\n");
    answer("export", 0, kDockExport);
    executor_.read("com.apple.dock", "autohide", TweakValueType::boolType());
    executor_.read("NSGlobalDomain", "AppleFontSmoothing", TweakValueType::intType(), true);
    executor_.readDomain("com.apple.dock", {{"autohide", TweakValueType::boolType()}});
    executor_.readDomain("NSGlobalDomain", {{"k", TweakValueType::boolType()}}, true);
    executor_.write("com.apple.dock", "autohide", B(false));
    executor_.write("com.apple.dock", "autohide-delay", F(0.5));
    executor_.write("com.apple.dock", "tilesize", I(-3), true);
    executor_.write("com.apple.dock", "title", S(""));
    executor_.write("com.apple.dock", "gone", U());
    executor_.deleteKey("com.apple.dock", "gone", true);
    executor_.restartService(TweakServiceTarget::none);
    executor_.restartService(TweakServiceTarget::systemUIServer);
    SystemDefaultsExecutor::readLoginWindowText();
    EXPECT_EQ(calls(),
              (std::vector<Arguments>{
                  {"read", "com.apple.dock", "autohide"},
                  {"-currentHost", "read", "NSGlobalDomain", "AppleFontSmoothing"},
                  {"export", "com.apple.dock", "-"},
                  {"-currentHost", "export", "NSGlobalDomain", "-"},
                  {"write", "com.apple.dock", "autohide", "-bool", "FALSE"},
                  {"write", "com.apple.dock", "autohide-delay", "-float", "0.5"},
                  {"-currentHost", "write", "com.apple.dock", "tilesize", "-int", "-3"},
                  {"write", "com.apple.dock", "title", "-string", ""},
                  {"delete", "com.apple.dock", "gone"},
                  {"-currentHost", "delete", "com.apple.dock", "gone"},
                  {"SystemUIServer"},
                  {"read", "/Library/Preferences/com.apple.loginwindow", "LoginwindowText"},
              }));
}

TEST_F(SystemDefaultsExecutorCommandsTest, DockExtrasAppendThenRestartTheDock) {
    DockExtras::addDockSpacer(executor_, true);
    DockExtras::addDockSpacer(executor_, false);
    DockExtras::addDockRecentsStack(executor_);
    DockExtras::resetLaunchpadLayout(executor_);
    EXPECT_EQ(calls(), (std::vector<Arguments>{
                           {"write", "com.apple.dock", "persistent-apps", "-array-add",
                            R"({"tile-type"="small-spacer-tile";})"},
                           {"Dock"},
                           {"write", "com.apple.dock", "persistent-apps", "-array-add",
                            R"({"tile-type"="spacer-tile";})"},
                           {"Dock"},
                           {"write", "com.apple.dock", "persistent-others", "-array-add",
                            R"({"tile-data"={"list-type"=1;}; "tile-type"="recents-tile";})"},
                           {"Dock"},
                           {"write", "com.apple.dock", "ResetLaunchPad", "-bool", "TRUE"},
                           {"Dock"},
                       }));
}

TEST_F(SystemDefaultsExecutorCommandsTest, FailedDockChangesDoNotRestartTheDock) {
    answer("write", 1, "", "boom\n");
    EXPECT_EQ(thrownError([&] { DockExtras::addDockSpacer(executor_, true); }),
              DefaultsExecutorError::commandFailed(
                  "defaults write com.apple.dock persistent-apps -array-add", 1, "boom\n"));
    EXPECT_EQ(thrownError([&] { DockExtras::addDockRecentsStack(executor_); }),
              DefaultsExecutorError::commandFailed(
                  "defaults write com.apple.dock persistent-others -array-add", 1, "boom\n"));
    EXPECT_EQ(thrownError([&] { DockExtras::resetLaunchpadLayout(executor_); }),
              DefaultsExecutorError::commandFailed("defaults write com.apple.dock ResetLaunchPad",
                                                   1, "boom\n"));
    for (const auto& call : calls()) {
        EXPECT_EQ(call.front(), "write");
    }
    // A restart that fails after a good append is the extra's failure.
    answer("write", 0, "");
    answer("killall", 1, "", "killall: permission trouble\n");
    EXPECT_EQ(
        thrownError([&] { DockExtras::addDockSpacer(executor_, false); }),
        DefaultsExecutorError::commandFailed("killall Dock", 1, "killall: permission trouble\n"));
}

TEST_F(SystemDefaultsExecutorCommandsTest, RestartOutcomes) {
    answer("killall", 1, "", "No Matching Processes belonging to you were found\n");
    EXPECT_NO_THROW(executor_.restartService(TweakServiceTarget::finder));
    answer("killall", 2, "", "something else\n");
    EXPECT_EQ(thrownError([&] { executor_.restartService(TweakServiceTarget::finder); }),
              DefaultsExecutorError::commandFailed("killall Finder", 2, "something else\n"));
}

TEST_F(SystemDefaultsExecutorCommandsTest, InvalidIdentifiersRunNothing) {
    const auto type = TweakValueType::boolType();
    EXPECT_EQ(thrownError([&] { executor_.read(" com.apple.dock", "k", type); }),
              DefaultsExecutorError::invalidIdentifier(" com.apple.dock"));
    EXPECT_EQ(thrownError([&] { executor_.read("com.apple.dock", "a\nb", type); }),
              DefaultsExecutorError::invalidIdentifier("a\nb"));
    EXPECT_EQ(thrownError([&] { executor_.write("-g", "k", B(true)); }),
              DefaultsExecutorError::invalidIdentifier("-g"));
    // The domain is checked before the key.
    EXPECT_EQ(thrownError([&] { executor_.write("", "-k", U()); }),
              DefaultsExecutorError::invalidIdentifier(""));
    EXPECT_EQ(thrownError([&] { executor_.deleteKey("com.apple.dock", ""); }),
              DefaultsExecutorError::invalidIdentifier(""));
    EXPECT_TRUE(executor_.readDomain("-g", {{"k", type}}).empty());
    EXPECT_TRUE(calls().empty());
}

TEST_F(SystemDefaultsExecutorCommandsTest, ReadOutcomes) {
    const auto type = TweakValueType::boolType();
    answer("read", 1, "", "The domain/default pair of (com.apple.dock, k) does not exist\n");
    EXPECT_EQ(executor_.read("com.apple.dock", "k", type), Read(U()));

    answer("read", 1, "", "weird\n");
    EXPECT_EQ(thrownError([&] { executor_.read("com.apple.dock", "k", type, true); }),
              DefaultsExecutorError::commandFailed("defaults -currentHost read com.apple.dock k", 1,
                                                   "weird\n"));

    // A refusal is a container denial only where Full Disk Access could lift it.
    answer("read", 1, "", "Could not read domain com.apple.Safari: Operation not permitted\n");
    EXPECT_EQ(executor_.read("com.apple.Safari", "k", type), NotRead);
    answer("read", 1, "", "Could not read domain com.apple.dock: Operation not permitted\n");
    EXPECT_EQ(thrownError([&] { executor_.read("com.apple.dock", "k", type); }).errorCase(),
              DefaultsExecutorError::Case::commandFailed);
    answer("read", 1, "", "Could not read /h/Library/Containers/com.x/Data: Permission denied\n");
    EXPECT_EQ(executor_.read("com.x", "k", type), NotRead);
}

TEST_F(SystemDefaultsExecutorCommandsTest, PrintedCollectionsAreCheckedAgainstTheExport) {
    const auto string = TweakValueType::stringType();
    answer("export", 0, kDockExport);
    answer("read", 0, "(\n    a\n)\n");
    EXPECT_EQ(executor_.read("com.apple.dock", "list", string), Read(U()));
    answer("read", 0, "(a)\n");
    EXPECT_EQ(executor_.read("com.apple.dock", "text", string), Read(S("(a)")));
    EXPECT_EQ(calls(), (std::vector<Arguments>{{"read", "com.apple.dock", "list"},
                                               {"export", "com.apple.dock", "-"},
                                               {"read", "com.apple.dock", "text"},
                                               {"export", "com.apple.dock", "-"}}));
    // When the export cannot tell, the value is not taken as read.
    answer("export", 1, "", "weird\n");
    EXPECT_EQ(executor_.read("com.apple.dock", "text", string), NotRead);
    // Ordinary texts, and numbers, need no second look.
    clearCalls();
    answer("read", 0, "plain\n");
    EXPECT_EQ(executor_.read("com.apple.dock", "text", string), Read(S("plain")));
    EXPECT_EQ(calls().size(), 1u);
}

TEST_F(SystemDefaultsExecutorCommandsTest, ReadDomainFallbacks) {
    const std::vector<DefaultsKeyRequest> keys = {{"b", TweakValueType::boolType()},
                                                  {"a", TweakValueType::intType()}};
    answer("read", 0, "1\n");
    struct Case {
        const char* name;
        std::string domain;
        int status;
        std::string stdoutText;
        std::string stderrText;
        DefaultsDomainValues expected;
        bool readsKeyByKey;
    };
    const Case cases[] = {
        {"refused protected container",
         "com.apple.Safari",
         1,
         "",
         "Could not read domain x: OPERATION NOT PERMITTED",
         {{"a", NotRead}, {"b", NotRead}},
         false},
        {"missing domain",
         "com.apple.dock",
         1,
         "",
         "Domain com.apple.dock does not exist",
         {{"a", Read(U())}, {"b", Read(U())}},
         false},
        {"unexplained failure on a protected container",
         "com.apple.mail",
         1,
         "",
         "weird",
         {{"a", NotRead}, {"b", NotRead}},
         false},
        // A permission failure elsewhere is no container denial: the keys are tried one by one.
        {"permission failure on an ordinary domain",
         "com.apple.dock",
         1,
         "",
         "Operation not permitted",
         {{"a", Read(I(1))}, {"b", Read(B(true))}},
         true},
        {"unparsable export",
         "com.apple.dock",
         0,
         "garbage",
         "",
         {{"a", Read(I(1))}, {"b", Read(B(true))}},
         true},
        {"export of a list",
         "com.apple.dock",
         0,
         "<plist version=\"1.0\"><array><string>x</string></array></plist>",
         "",
         {{"a", Read(I(1))}, {"b", Read(B(true))}},
         true},
        {"empty export",
         "com.apple.dock",
         0,
         "",
         "",
         {{"a", Read(I(1))}, {"b", Read(B(true))}},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearCalls();
        answer("export", c.status, c.stdoutText, c.stderrText);
        EXPECT_EQ(executor_.readDomain(c.domain, keys), c.expected);
        std::vector<Arguments> expectedCalls = {{"export", c.domain, "-"}};
        if (c.readsKeyByKey) {
            // One after another, in the order asked for.
            expectedCalls.push_back({"read", c.domain, "b"});
            expectedCalls.push_back({"read", c.domain, "a"});
        }
        EXPECT_EQ(calls(), expectedCalls);
    }
    // A key-by-key read that fails is not read, and the others still are.
    answer("export", 0, "garbage");
    answer("read", 1, "", "weird");
    EXPECT_EQ(executor_.readDomain("com.apple.dock", keys),
              (DefaultsDomainValues{{"a", NotRead}, {"b", NotRead}}));
}

TEST_F(SystemDefaultsExecutorCommandsTest, WriteAndDeleteOutcomes) {
    struct Case {
        const char* name;
        std::string domain;
        std::string stderrText;
        bool deleteSucceeds;
        bool denied;  // otherwise commandFailed
    };
    const Case cases[] = {
        {"missing key", "com.apple.dock", "Domain (com.apple.dock) not found.\n", true, false},
        {"refused container", "com.apple.Safari",
         "Could not write domain /h/Library/Containers/com.apple.Safari/Data; exiting", false,
         true},
        {"unexplained failure on a protected container", "com.apple.Music", "weird", false, true},
        {"container named on another domain", "com.example.sandboxed",
         "Could not write domain /h/Library/Containers/com.example.sandboxed/x; exiting", false,
         true},
        {"permission failure on an ordinary domain", "com.apple.dock",
         "Could not write domain /h/Library/Preferences/com.apple.dock; exiting", false, false},
        {"other failure", "com.apple.dock", "boom\n", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answer("write", 1, "", c.stderrText);
        answer("delete", 1, "", c.stderrText);
        const auto write = thrownError([&] { executor_.write(c.domain, "k", I(1)); });
        if (c.denied) {
            EXPECT_EQ(write, DefaultsExecutorError::containerPermissionDenied(c.domain, "k"));
        } else {
            // A write never takes a failure for a missing key.
            EXPECT_EQ(write, DefaultsExecutorError::commandFailed(
                                 "defaults write " + c.domain + " k", 1, c.stderrText));
        }
        if (c.deleteSucceeds) {
            EXPECT_NO_THROW(executor_.deleteKey(c.domain, "k"));
            continue;
        }
        const auto remove = thrownError([&] { executor_.deleteKey(c.domain, "k", true); });
        if (c.denied) {
            EXPECT_EQ(remove, DefaultsExecutorError::containerPermissionDenied(c.domain, "k"));
        } else {
            EXPECT_EQ(remove,
                      DefaultsExecutorError::commandFailed(
                          "defaults -currentHost delete " + c.domain + " k", 1, c.stderrText));
        }
    }
}

TEST_F(SystemDefaultsExecutorCommandsTest, LoginWindowTextOutcomes) {
    answer("read", 0, "  Welcome\n");
    EXPECT_EQ(SystemDefaultsExecutor::readLoginWindowText(), "Welcome");
    answer("read", 0, " \n ");
    EXPECT_EQ(SystemDefaultsExecutor::readLoginWindowText(), std::nullopt);
    answer("read", 1, "", "does not exist");
    EXPECT_EQ(SystemDefaultsExecutor::readLoginWindowText(), std::nullopt);
}

// A read that did not happen carries the reason a caller can show: the refusal, or the failed
// command as it ran.
TEST_F(SystemDefaultsExecutorCommandsTest, ReadsThatDidNotHappenSayWhy) {
    const auto boolean = TweakValueType::boolType();
    const auto refusal = [](const std::string& domain, const std::string& key) {
        return DefaultsExecutorError::containerPermissionDenied(domain, key);
    };

    answer("read", 1, "", "Could not read domain com.apple.Safari: Operation not permitted\n");
    EXPECT_EQ(executor_.read("com.apple.Safari", "k", boolean).failure,
              refusal("com.apple.Safari", "k"));
    answer("export", 1, "", "Could not read domain com.apple.Safari: Operation not permitted\n");
    EXPECT_EQ(executor_.readDomain("com.apple.Safari", {{"k", boolean}}).at("k").failure,
              refusal("com.apple.Safari", "k"));
    answer("export", 1, "", "weird");
    EXPECT_EQ(executor_.readDomain("com.apple.mail", {{"k", boolean}}).at("k").failure,
              refusal("com.apple.mail", "k"));

    // Key by key after a failed export: each key's own failed read.
    answer("read", 11, "", "");
    EXPECT_EQ(executor_.readDomain("com.apple.dock", {{"k", boolean}}, true).at("k").failure,
              DefaultsExecutorError::commandFailed("defaults -currentHost read com.apple.dock k",
                                                   11, ""));

    // A printed collection whose export fails.
    answer("read", 0, "(a)\n");
    EXPECT_EQ(executor_.read("com.apple.dock", "k", TweakValueType::stringType()).failure,
              DefaultsExecutorError::commandFailed("defaults export com.apple.dock -", 1, "weird"));

    ScopedEnvironmentVariable missing("DOVREL_DEFAULTS_EXECUTABLE",
                                      (home_.root() / "no-such-defaults").string());
    const auto unrun = executor_.readDomain("com.apple.dock", {{"k", boolean}}).at("k").failure;
    ASSERT_TRUE(unrun);
    EXPECT_EQ(unrun->command(), "defaults export com.apple.dock -");
    EXPECT_EQ(unrun->exitCode(), -1);
    EXPECT_FALSE(unrun->stderrText().empty());
}

TEST_F(SystemDefaultsExecutorCommandsTest, MissingProgramIsPassedOn) {
    ScopedEnvironmentVariable missing("DOVREL_DEFAULTS_EXECUTABLE",
                                      (home_.root() / "no-such-defaults").string());
    ScopedEnvironmentVariable missingKillall("DOVREL_KILLALL_EXECUTABLE",
                                             (home_.root() / "no-such-killall").string());
    EXPECT_THROW(executor_.read("com.apple.dock", "k", TweakValueType::boolType()),
                 std::system_error);
    EXPECT_THROW(executor_.write("com.apple.dock", "k", B(true)), std::system_error);
    EXPECT_THROW(executor_.deleteKey("com.apple.dock", "k"), std::system_error);
    EXPECT_THROW(executor_.restartService(TweakServiceTarget::dock), std::system_error);
    EXPECT_THROW(DockExtras::addDockSpacer(executor_, false), std::system_error);
    EXPECT_EQ(executor_.readDomain("com.apple.dock", {{"k", TweakValueType::boolType()}}),
              (DefaultsDomainValues{{"k", NotRead}}));
    EXPECT_EQ(SystemDefaultsExecutor::readLoginWindowText(), std::nullopt);
}

// Without an override the programs beside the running one are used, never this machine's own
// /usr/bin/killall, whose meaning and messages differ.
TEST_F(SystemDefaultsExecutorCommandsTest, ProgramsAreFoundBesideTheRunningProgram) {
    EXPECT_EQ(DefaultsPrograms::defaultsExecutablePath(), folder_ / "defaults");
    ScopedEnvironmentVariable noDefaults("DOVREL_DEFAULTS_EXECUTABLE", std::nullopt);
    ScopedEnvironmentVariable noKillall("DOVREL_KILLALL_EXECUTABLE", "");
    const auto programFolder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    EXPECT_EQ(DefaultsPrograms::defaultsExecutablePath(), programFolder / "defaults");
    EXPECT_EQ(DefaultsPrograms::killallExecutablePath(), programFolder / "killall");
}

}  // namespace
}  // namespace dovrel
