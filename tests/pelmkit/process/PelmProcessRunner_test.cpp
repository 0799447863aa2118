#include "pelmkit/core/process/PelmProcessRunner.h"

#include "pelmkit/core/localization/PelmLanguage.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/IsolatedHomeEnvironment.h"
#include "tests/support/ProcessState.h"
#include "tests/support/ScopedCurrentDirectory.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/TextFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace pelm {
namespace {

namespace fs = std::filesystem;
using test_support::ScopedCurrentDirectory;
using test_support::ScopedEnvironmentVariable;
using test_support::TemporaryDirectory;
using ::testing::HasSubstr;
using ::testing::Not;
using namespace std::chrono_literals;

void writeFile(const fs::path& path, const std::string& content, fs::perms permissions) {
    std::ofstream(path, std::ios::binary) << content;
    fs::permissions(path, permissions);
}

void makeExecutable(const fs::path& path) {
    fs::create_directories(path.parent_path());
    writeFile(path, "#!/bin/sh\nexit 0\n", fs::perms::owner_all);
}

PelmProcessResult runShell(const std::string& script,
                           const std::vector<std::string>& arguments = {},
                           const PelmProcessRunOptions& options = {}) {
    std::vector<std::string> shellArguments{"-c", script, "sh"};
    shellArguments.insert(shellArguments.end(), arguments.begin(), arguments.end());
    return PelmProcessRunner::run("/bin/sh", shellArguments, options);
}

// Runs the body and reports whether it failed with PelmProcessError::cancelled.
template <typename Body>
bool failsWithCancelled(Body&& body) {
    try {
        body();
    } catch (const PelmProcessError& error) {
        return error.errorCase() == PelmProcessError::Case::cancelled;
    }
    return false;
}

// Collects what onOutput reports; also called from other threads on other platforms.
class OutputLog {
  public:
    void add(const std::string& chunk) {
        std::lock_guard guard(lock_);
        text_ += chunk;
        ++chunks_;
    }
    std::string text() const {
        std::lock_guard guard(lock_);
        return text_;
    }
    int chunks() const {
        std::lock_guard guard(lock_);
        return chunks_;
    }

  private:
    mutable std::mutex lock_;
    std::string text_;
    int chunks_ = 0;
};

std::size_t openDescriptorCount() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

std::string patternBytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    }
    return bytes;
}

std::string lastBytes(const std::string& bytes, std::size_t count) {
    return bytes.size() <= count ? bytes : bytes.substr(bytes.size() - count);
}

// ---------------------------------------------------------------------------------------------
// Status and output

TEST(PelmProcessRunner, NonZeroExitIsAResultWithItsOutput) {
    const PelmProcessResult result = runShell("printf out; printf err >&2; exit 3");
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.stdoutBytes, "out");
    EXPECT_EQ(result.stderrBytes, "err");
}

TEST(PelmProcessRunner, ChildEndedByASignalReportsTheSignalNumber) {
    struct Case {
        const char* script;
        std::int32_t expected;
    };
    for (const Case& c : {Case{"kill -KILL $$", SIGKILL}, Case{"kill -TERM $$", SIGTERM}}) {
        EXPECT_EQ(runShell(c.script).exitCode, c.expected) << c.script;
    }
}

TEST(PelmProcessRunner, ArgumentsReachTheChildUnchangedWithoutAShell) {
    const std::vector<std::string> arguments{"two words", "$HOME", "*", "", "quote'\""};
    const PelmProcessResult result =
        runShell("for a in \"$@\"; do printf '[%s]' \"$a\"; done", arguments);
    EXPECT_EQ(result.stdoutBytes, "[two words][$HOME][*][][quote'\"]");
}

TEST(PelmProcessRunner, StandardInputIsTheNullDevice) {
    const PelmProcessResult result = PelmProcessRunner::run("/bin/cat", {});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.stdoutBytes, "");
    EXPECT_EQ(runShell("readlink /proc/self/fd/0").stdoutBytes, "/dev/null\n");
}

// Both streams overflow a pipe at the same time: a runner that drains them one after the
// other dead-locks here. Tails are cut to exactly 32768 bytes, and only when longer.
TEST(PelmProcessRunner, BothStreamsFloodingAtOnceKeepTheirTails) {
    struct Case {
        std::size_t size;
        bool captureFullStdout;
    };
    const Case cases[] = {{100000, true}, {100000, false}, {32769, false},
                          {32768, false}, {32767, false},  {0, false}};
    TemporaryDirectory directory;
    for (const Case& c : cases) {
        const std::string bytes = patternBytes(c.size);
        const fs::path file = directory.path() / "payload";
        writeFile(file, bytes, fs::perms::owner_read | fs::perms::owner_write);
        PelmProcessRunOptions options;
        options.captureFullStdout = c.captureFullStdout;

        const PelmProcessResult result =
            runShell("cat \"$1\" >&2 & cat \"$1\"; wait", {file.string()}, options);

        SCOPED_TRACE(testing::Message() << "size " << c.size << " full " << c.captureFullStdout);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.stderrBytes, lastBytes(bytes, 32768));
        EXPECT_EQ(result.stdoutBytes, c.captureFullStdout ? bytes : lastBytes(bytes, 32768));
    }
}

TEST(PelmProcessRunner, WorkingDirectoryIsTheChildsCurrentDirectory) {
    TemporaryDirectory directory;
    PelmProcessRunOptions options;
    options.workingDirectory = directory.path();
    const PelmProcessResult result = PelmProcessRunner::run("/bin/pwd", {"-P"}, options);
    EXPECT_EQ(result.stdoutBytes, fs::canonical(directory.path()).string() + "\n");
}

// The child changes directory before it is executed; a relative program path still means the
// program relative to our own directory.
TEST(PelmProcessRunner, RelativeExecutableIsResolvedAgainstOurDirectory) {
    TemporaryDirectory programs;
    TemporaryDirectory elsewhere;
    const fs::path script = programs.path() / "tool";
    writeFile(script, "#!/bin/sh\nprintf ran\n", fs::perms::owner_all);
    PelmProcessRunOptions options;
    options.workingDirectory = elsewhere.path();

    const fs::path relative = fs::relative(script, fs::current_path());
    ASSERT_TRUE(relative.is_relative());
    EXPECT_EQ(PelmProcessRunner::run(relative, {}, options).stdoutBytes, "ran");
}

TEST(PelmProcessRunner, LaunchFailureIsThePlatformErrorNotBinaryNotFound) {
    TemporaryDirectory directory;
    const fs::path plainFile = directory.path() / "not-executable";
    writeFile(plainFile, "#!/bin/sh\n", fs::perms::owner_read | fs::perms::owner_write);
    struct Case {
        const char* name;
        fs::path executable;
        std::optional<fs::path> workingDirectory;
        std::errc expected;
    };
    const Case cases[] = {
        {"missing file", directory.path() / "missing", std::nullopt,
         std::errc::no_such_file_or_directory},
        {"not executable", plainFile, std::nullopt, std::errc::permission_denied},
        {"missing working directory", "/bin/true", directory.path() / "gone",
         std::errc::no_such_file_or_directory},
    };
    const std::size_t descriptorsBefore = openDescriptorCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PelmProcessRunOptions options;
        options.workingDirectory = c.workingDirectory;
        options.cancellation = std::make_shared<PelmProcessCancellation>();
        try {
            PelmProcessRunner::run(c.executable, {}, options);
            ADD_FAILURE() << "launched";
        } catch (const std::system_error& error) {
            EXPECT_EQ(error.code(), c.expected) << error.what();
            EXPECT_THAT(error.what(), HasSubstr(std::make_error_code(c.expected).message()));
        }
    }
    EXPECT_EQ(openDescriptorCount(), descriptorsBefore);
}

// ---------------------------------------------------------------------------------------------
// Environment

std::map<std::string, std::string> parseEnvironment(const std::string& nulSeparated) {
    std::map<std::string, std::string> variables;
    std::istringstream stream(nulSeparated);
    std::string entry;
    while (std::getline(stream, entry, '\0')) {
        const std::size_t equals = entry.find('=');
        variables.emplace(entry.substr(0, equals), entry.substr(equals + 1));
    }
    return variables;
}

std::map<std::string, std::string> ourEnvironment() {
    std::string joined;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        joined += *entry;
        joined += '\0';
    }
    return parseEnvironment(joined);
}

TEST(PelmProcessRunner, EnvironmentOverlayKeepsEveryOtherVariable) {
    const ScopedEnvironmentVariable lang("LANG", "tr_TR.UTF-8");
    const ScopedEnvironmentVariable probe("PELM_RUNNER_PROBE", "kept");
    std::map<std::string, std::string> expected = ourEnvironment();

    const PelmProcessResult inherited = PelmProcessRunner::run("/usr/bin/env", {"-0"});
    EXPECT_EQ(parseEnvironment(inherited.stdoutBytes), expected);

    PelmProcessRunOptions options;
    options.environment = std::map<std::string, std::string>{{"LANG", "C"}};
    const PelmProcessResult overlaid = PelmProcessRunner::run("/usr/bin/env", {"-0"}, options);
    expected["LANG"] = "C";
    EXPECT_EQ(parseEnvironment(overlaid.stdoutBytes), expected);
}

// ---------------------------------------------------------------------------------------------
// Output reporting and decoding

TEST(PelmProcessResult, IllFormedBytesBecomeReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"\xFF\xFE", "\uFFFD\uFFFD"},
        {"\xF0\x9F\x98", "\uFFFD"},  // a truncated four-byte sequence is one maximal subpart
        {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},  // a surrogate is never well-formed
        {"a\xC3z", "a\uFFFDz"},
        {"İşlem ✓", "İşlem ✓"},
    };
    for (const Case& c : cases) {
        const PelmProcessResult result{0, c.bytes, c.bytes};
        EXPECT_EQ(result.stdoutString(), c.text);
        EXPECT_EQ(result.stderrString(), c.text);
    }
}

TEST(PelmProcessRunner, UndecodableOutputIsKeptButNeverReported) {
    OutputLog log;
    PelmProcessRunOptions options;
    options.onOutput = [&log](const std::string& chunk) { log.add(chunk); };

    const PelmProcessResult result = runShell("printf '\\377\\376'", {}, options);

    EXPECT_EQ(result.stdoutBytes, "\xFF\xFE");
    EXPECT_EQ(result.stdoutString(), "\uFFFD\uFFFD");
    EXPECT_EQ(log.chunks(), 0);
}

// Waits until our run has reaped the child (the shell's pid is gone), then writes to both
// streams from a grandchild that inherited the pipes: that output is the "rest" read after
// the child ended. The grandchild holds the pipes until the release file appears; it also gives
// up once the test's folder is gone (a test that releases it and then removes the folder at once
// would otherwise leave it waiting for ever) or after about a minute.
constexpr const char* kAfterExitScript =
    "parent=$$\n"
    "( while kill -0 \"$parent\" 2>/dev/null; do sleep 0.01; done\n"
    "  printf late-out; printf late-err >&2\n"
    "  waited=0\n"
    "  while [ ! -e \"$2\" ] && [ -d \"${2%/*}\" ] && [ $waited -lt 3000 ]; do\n"
    "    sleep 0.02; waited=$((waited + 1))\n"
    "  done ) &\n"
    "exit 0\n";

TEST(PelmProcessRunner, OnOutputSeesBothStreamsWhileRunningAndOnlyStdoutAfterExit) {
    TemporaryDirectory directory;
    const fs::path sawRunningOutput = directory.path() / "saw-running-output";
    const fs::path release = directory.path() / "release";
    OutputLog log;
    PelmProcessRunOptions options;
    options.onOutput = [&](const std::string& chunk) {
        log.add(chunk);
        const std::string text = log.text();
        if (text.find("running-out") != std::string::npos &&
            text.find("running-err") != std::string::npos) {
            std::ofstream(sawRunningOutput).flush();
        }
        if (text.find("late-out") != std::string::npos) {
            // Lets the grandchild close the pipes, so the run can finish its drain.
            std::ofstream(release).flush();
        }
    };
    const std::string script = std::string(
                                   "printf running-out; printf running-err >&2\n"
                                   "while [ ! -e \"$1\" ]; do sleep 0.01; done\n") +
                               kAfterExitScript;

    const PelmProcessResult result =
        runShell(script, {sawRunningOutput.string(), release.string()}, options);

    EXPECT_EQ(result.stdoutBytes, "running-outlate-out");
    EXPECT_EQ(result.stderrBytes, "running-errlate-err");
    EXPECT_THAT(log.text(), HasSubstr("running-out"));
    EXPECT_THAT(log.text(), HasSubstr("running-err"));
    EXPECT_THAT(log.text(), HasSubstr("late-out"));
    EXPECT_THAT(log.text(), Not(HasSubstr("late-err")));
}

// ---------------------------------------------------------------------------------------------
// Cancellation

TEST(PelmProcessCancellation, CancelledBeforeTheCallStartsNoChild) {
    TemporaryDirectory directory;
    const fs::path marker = directory.path() / "started";
    PelmProcessRunOptions options;
    options.cancellation = std::make_shared<PelmProcessCancellation>();
    options.cancellation->cancel();
    options.cancellation->cancel();  // any number of times

    EXPECT_TRUE(failsWithCancelled([&] { runShell("touch \"$1\"", {marker.string()}, options); }));
    EXPECT_TRUE(options.cancellation->isCancelled());
    EXPECT_FALSE(fs::exists(marker));
}

// A cancel that lands while the run prepares or launches the child must still stop it; a run
// that missed it would wait for the whole sleep. The cancels are spread over the first
// millisecond of the run, which covers the launch.
TEST(PelmProcessCancellation, CancelDuringTheLaunchStillStopsTheChild) {
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicroseconds(0, 1000);
    for (int round = 0; round < 60; ++round) {
        auto token = std::make_shared<PelmProcessCancellation>();
        std::atomic<bool> go = false;
        const auto delay = std::chrono::microseconds(delayMicroseconds(random));
        std::thread canceller([&] {
            while (!go) {
            }
            const auto until = std::chrono::steady_clock::now() + delay;
            while (std::chrono::steady_clock::now() < until) {
            }
            token->cancel();
        });
        PelmProcessRunOptions options;
        options.cancellation = token;
        go = true;
        EXPECT_TRUE(
            failsWithCancelled([&] { PelmProcessRunner::run("/bin/sleep", {"3600"}, options); }));
        canceller.join();
    }
}

TEST(PelmProcessCancellation, CancelWhileRunningTerminatesTheChildAndFails) {
    TemporaryDirectory directory;
    const fs::path terminated = directory.path() / "terminated";
    PelmProcessRunOptions options;
    auto token = std::make_shared<PelmProcessCancellation>();
    options.cancellation = token;
    options.onOutput = [token](const std::string& chunk) {
        if (chunk.find("ready") != std::string::npos) {
            token->cancel();
        }
    };
    const char* script =
        "trap 'echo TERM > \"$1\"; exit 0' TERM\n"
        "echo ready\n"
        "while :; do sleep 0.05; done\n";

    // The child ends with status 0 from its trap; the run still reports the cancel.
    EXPECT_TRUE(failsWithCancelled([&] { runShell(script, {terminated.string()}, options); }));
    std::ifstream marker(terminated);
    std::string signalName;
    marker >> signalName;
    EXPECT_EQ(signalName, "TERM");
}

// A deadline ends a run the way a cancel does, with or without a token of the caller's, and a
// run that finishes in time is not touched by its deadline.
TEST(PelmProcessRunOptions, DeadlineTerminatesALateChildAndSparesAPromptOne) {
    for (const bool callerToken : {false, true}) {
        SCOPED_TRACE(callerToken ? "with the caller's token" : "without a token");
        // The deadline is a moment fixed before the child exists, and a TERM that comes before
        // the child has set its trap ends it without a word. Only a run whose child said it was
        // ready (after setting its trap) tells how the deadline ended it; one whose deadline came
        // first is run again with a longer one.
        bool childWasReady = false;
        for (auto allowance = 200ms; !childWasReady && allowance <= 30s; allowance *= 2) {
            TemporaryDirectory directory;
            const fs::path terminated = directory.path() / "terminated";
            PelmProcessRunOptions options;
            if (callerToken) {
                options.cancellation = std::make_shared<PelmProcessCancellation>();
            }
            std::string output;
            options.onOutput = [&output](const std::string& chunk) { output += chunk; };
            options.deadline = std::chrono::steady_clock::now() + allowance;
            const auto started = std::chrono::steady_clock::now();
            EXPECT_TRUE(failsWithCancelled([&] {
                runShell(
                    "trap 'echo TERM > \"$1\"; exit 0' TERM\necho ready\n"
                    "while :; do sleep 0.05; done\n",
                    {terminated.string()}, options);
            }));
            EXPECT_LT(std::chrono::steady_clock::now() - started, allowance + 20s);
            if (callerToken) {
                EXPECT_TRUE(options.cancellation->isCancelled());
            }
            std::ifstream marker(terminated);
            std::string signalName;
            marker >> signalName;
            // A child whose trap was set, whether or not its word came through before the end.
            childWasReady = !signalName.empty() || output.find("ready") != std::string::npos;
            if (childWasReady) {
                EXPECT_EQ(signalName, "TERM") << "after " << allowance.count() << " ms";
            }
        }
        EXPECT_TRUE(childWasReady) << "no child set its trap before its deadline";
    }

    PelmProcessRunOptions prompt;
    prompt.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const PelmProcessResult result = runShell("echo done", {}, prompt);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.stdoutBytes, "done\n");
}

// A SIGTERM that our process ignores or blocks would survive exec and make the child deaf to
// cancel(); it would then run to the end of its sleep.
TEST(PelmProcessCancellation, ChildDiesOnCancelEvenWhenWeIgnoreOrBlockSigterm) {
    enum class Inheritance { ignored, blocked };
    for (const Inheritance inheritance : {Inheritance::ignored, Inheritance::blocked}) {
        SCOPED_TRACE(inheritance == Inheritance::ignored ? "ignored" : "blocked");
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        struct sigaction previousAction {};
        sigset_t term;
        sigemptyset(&term);
        sigaddset(&term, SIGTERM);
        sigset_t previousMask;
        if (inheritance == Inheritance::ignored) {
            sigaction(SIGTERM, &ignore, &previousAction);
        } else {
            pthread_sigmask(SIG_BLOCK, &term, &previousMask);
        }

        auto token = std::make_shared<PelmProcessCancellation>();
        std::atomic<bool> ready = false;
        PelmProcessRunOptions options;
        options.cancellation = token;
        options.onOutput = [&ready](const std::string&) { ready = true; };
        std::thread timer([&] {
            while (!ready) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            token->cancel();
        });
        EXPECT_TRUE(
            failsWithCancelled([&] { runShell("echo ready; exec sleep 3600", {}, options); }));
        timer.join();

        if (inheritance == Inheritance::ignored) {
            sigaction(SIGTERM, &previousAction, nullptr);
        } else {
            pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
        }
    }
}

// The child has ended but a grandchild holds the pipes open: the run is draining, and only the
// cancel can end that wait.
TEST(PelmProcessCancellation, CancelDuringTheFinalDrainEndsTheRunDespiteAGrandchild) {
    TemporaryDirectory directory;
    const fs::path release = directory.path() / "release";
    auto token = std::make_shared<PelmProcessCancellation>();
    PelmProcessRunOptions options;
    options.cancellation = token;
    options.onOutput = [token](const std::string& chunk) {
        if (chunk.find("late-out") != std::string::npos) {
            token->cancel();
        }
    };

    EXPECT_TRUE(failsWithCancelled([&] {
        runShell(kAfterExitScript, {"unused", release.string()}, options);
    }));
    std::ofstream(release).flush();  // lets the grandchild go
}

// A cancelled run ends its child and whatever the child started, however they take a SIGTERM:
// it used to send one SIGTERM to the child alone and then wait without end for a child that
// ignored it or was stopped, and to leave a grandchild running once the child had gone. Each
// script prints the pids of the processes it starts, then "ready" once they are set up; the run
// goes in a forked process, so that one that never returns fails the test instead of hanging it.
TEST(PelmProcessCancellation, ACancelEndsTheChildsWholeGroupHoweverItTakesSigterm) {
    struct Case {
        const char* name;
        const char* script;
        std::size_t processes;  // pids printed
        bool stopsItself;       // after "ready": the cancel waits until it has stopped
    };
    const Case cases[] = {
        {"a child that ignores SIGTERM", "trap '' TERM; echo $$; echo ready; exec sleep 3600", 1,
         false},
        {"a stopped child", "echo $$; echo ready; kill -STOP $$; exec sleep 3600", 1, true},
        {"a grandchild that ignores SIGTERM and holds the pipes",
         "echo $$; sh -c 'trap \"\" TERM; echo $$; echo ready; exec sleep 3600' & exec sleep 3600",
         2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDirectory directory;
        const fs::path printed = directory.path() / "printed";
        const test_support::ProcessResult ran = test_support::runForkedWithin(60s, [&] {
            auto token = std::make_shared<PelmProcessCancellation>();
            std::string seen;
            PelmProcessRunOptions options;
            options.cancellation = token;
            options.onOutput = [&](const std::string& chunk) {
                seen += chunk;
                if (token->isCancelled() || seen.find("ready") == std::string::npos) {
                    return;
                }
                std::ofstream(printed) << seen;
                if (c.stopsItself) {
                    test_support::processStopsWithin(test_support::pidLines(seen).at(0), 60s);
                }
                token->cancel();
            };
            return failsWithCancelled([&] { runShell(c.script, {}, options); }) ? 0 : 1;
        });
        EXPECT_FALSE(ran.timedOut) << "the cancelled run did not return";
        EXPECT_EQ(ran.exitStatus, 0);
        const std::vector<pid_t> pids = test_support::pidLines(test_support::readFile(printed));
        EXPECT_EQ(pids.size(), c.processes);
        EXPECT_EQ(test_support::killLeftRunning(pids, 30s), std::vector<pid_t>{}) << "left running";
    }
}

// After the run the token must forget the child's descriptors: their numbers are reused at once
// by the next run, and a late cancel must not reach that run's child.
TEST(PelmProcessCancellation, CancelAfterTheRunReachesNothing) {
    auto finishedToken = std::make_shared<PelmProcessCancellation>();
    PelmProcessRunOptions finished;
    finished.cancellation = finishedToken;
    EXPECT_EQ(runShell("exit 4", {}, finished).exitCode, 4);

    TemporaryDirectory directory;
    const fs::path release = directory.path() / "release";
    PelmProcessRunOptions next;
    next.cancellation = std::make_shared<PelmProcessCancellation>();
    next.onOutput = [&](const std::string& chunk) {
        if (chunk.find("ready") != std::string::npos) {
            finishedToken->cancel();
            std::ofstream(release).flush();
        }
    };
    const PelmProcessResult result =
        runShell("echo ready; while [ ! -e \"$1\" ]; do sleep 0.01; done; echo survived",
                 {release.string()}, next);

    EXPECT_TRUE(finishedToken->isCancelled());
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.stdoutBytes, "ready\nsurvived\n");
}

// ---------------------------------------------------------------------------------------------
// Descriptors

// Every child sees only its three standard streams, whatever other runs have open at the same
// moment, and no run leaves a descriptor behind.
TEST(PelmProcessRunner, ParallelRunsShareNoDescriptorsAndLeakNone) {
    constexpr int kRuns = 50;
    const std::size_t before = openDescriptorCount();
    std::vector<PelmProcessResult> results(kRuns);
    std::vector<std::thread> threads;
    for (int i = 0; i < kRuns; ++i) {
        threads.emplace_back([&results, i] {
            PelmProcessRunOptions options;
            options.cancellation = std::make_shared<PelmProcessCancellation>();
            // find lists the descriptors of the shell that waits for it (no pipeline, which
            // would add a pipe of the shell's own).
            results[static_cast<std::size_t>(i)] =
                runShell("find /proc/$$/fd -mindepth 1 -printf '%f %l\\n'", {}, options);
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(openDescriptorCount(), before);
    for (const PelmProcessResult& result : results) {
        EXPECT_EQ(result.exitCode, 0) << result.stderrBytes;
        std::istringstream lines(result.stdoutBytes);
        std::set<int> descriptors;
        int fd = -1;
        std::string target;
        while (lines >> fd >> target) {
            descriptors.insert(fd);
            if (fd == 0) {
                EXPECT_EQ(target, "/dev/null");
            }
        }
        EXPECT_EQ(descriptors, (std::set<int>{0, 1, 2})) << result.stdoutBytes;
    }
}

// ---------------------------------------------------------------------------------------------
// Error descriptions

class PelmProcessErrorTest : public ::testing::Test {
  protected:
    void TearDown() override { PelmLanguage::setPreferredLanguagesProvider({}); }
    static void useLanguage(const std::string& tag) {
        PelmLanguage::setPreferredLanguagesProvider(
            [tag] { return std::vector<std::string>{tag}; });
    }
};

TEST_F(PelmProcessErrorTest, NonZeroExitDescribesItsTrimmedMessageOrTheCode) {
    struct Case {
        std::int32_t code;
        std::string message;
        std::string description;
    };
    const Case cases[] = {
        {2, "  \n", "Process exited with code 2."},
        {2, "  word  \n", "word"},
        {1, "", "Process exited with code 1."},
        {-1, "\t\u00A0two\nlines\u3000\r\n", "two\nlines"},
    };
    for (const char* language : {"en-US", "tr-TR"}) {
        useLanguage(language);
        for (const Case& c : cases) {
            const PelmProcessError error = PelmProcessError::nonZeroExit(c.code, c.message);
            EXPECT_EQ(error.errorDescription(), c.description) << language;
            EXPECT_EQ(error.code(), c.code);
            EXPECT_EQ(error.message(), c.message);
        }
    }
}

TEST_F(PelmProcessErrorTest, TwoLanguageTextsFollowTheCurrentLanguage) {
    struct Case {
        PelmProcessError error;
        const char* english;
        const char* turkish;
    };
    const Case cases[] = {
        {PelmProcessError::binaryNotFound("defaults"),
         "Required executable 'defaults' was not found.", "Gerekli 'defaults' aracı bulunamadı."},
        {PelmProcessError::cancelled(), "Operation cancelled.", "İşlem iptal edildi."},
    };
    for (const Case& c : cases) {
        useLanguage("en-US");
        EXPECT_EQ(c.error.errorDescription(), c.english);
        EXPECT_STREQ(c.error.what(), c.english);
        useLanguage("tr-TR");
        EXPECT_EQ(c.error.errorDescription(), c.turkish);
        EXPECT_STREQ(c.error.what(), c.turkish);
    }
}

// ---------------------------------------------------------------------------------------------
// Tool locator

class PelmBinaryLocatorTest : public ::testing::Test {
  protected:
    static constexpr const char* kTool = "pelm-locator-probe";

    fs::path directory(const std::string& name) const {
        fs::path path = root_.path() / name;
        fs::create_directories(path);
        return path;
    }
    fs::path tool(const std::string& directoryName) const {
        const fs::path path = directory(directoryName) / kTool;
        makeExecutable(path);
        return path;
    }

    TemporaryDirectory root_;
};

TEST_F(PelmBinaryLocatorTest, SearchesResourcesThenExtraDirectoriesInOrder) {
    const fs::path resources = directory("Resources");
    const std::vector<std::string> extras{directory("extra1").string(),
                                          directory("extra2").string()};

    EXPECT_EQ(PelmBinaryLocator::locate(kTool, resources, extras), std::nullopt);
    const fs::path inSecondExtra = tool("extra2");
    EXPECT_EQ(PelmBinaryLocator::locate(kTool, resources, extras), inSecondExtra);
    const fs::path inFirstExtra = tool("extra1");
    EXPECT_EQ(PelmBinaryLocator::locate(kTool, resources, extras), inFirstExtra);
    const fs::path inResources = tool("Resources");
    EXPECT_EQ(PelmBinaryLocator::locate(kTool, resources, extras), inResources);
    const fs::path inResourcesBin = tool("Resources/bin");
    EXPECT_EQ(PelmBinaryLocator::locate(kTool, resources, extras), inResourcesBin);
    EXPECT_EQ(PelmBinaryLocator::locate(kTool, std::nullopt, extras), inFirstExtra);
}

TEST_F(PelmBinaryLocatorTest, ExtraDirectoryBeatsTheSystemDirectories) {
    ASSERT_TRUE(fs::exists("/usr/bin/sh"));
    const fs::path extra = directory("extra");
    makeExecutable(extra / "sh");
    EXPECT_EQ(PelmBinaryLocator::locate("sh", std::nullopt, {extra.string()}), extra / "sh");
}

TEST_F(PelmBinaryLocatorTest, AcceptsOnlyExecutableRegularFiles) {
    const fs::path extra = directory("extra");
    const fs::path later = tool("later");
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"not executable",
         [](const fs::path& p) {
             writeFile(p, "x", fs::perms::owner_read | fs::perms::owner_write);
         }},
        {"directory", [](const fs::path& p) { fs::create_directory(p); }},
        {"dangling link", [](const fs::path& p) { fs::create_symlink("/nonexistent/tool", p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path candidate = extra / kTool;
        fs::remove_all(candidate);
        c.make(candidate);
        EXPECT_EQ(PelmBinaryLocator::locate(kTool, std::nullopt,
                                            {extra.string(), later.parent_path().string()}),
                  later);
    }
    fs::remove_all(extra / kTool);
    fs::create_symlink(later, extra / kTool);
    EXPECT_EQ(PelmBinaryLocator::locate(kTool, std::nullopt, {extra.string()}), extra / kTool);
}

TEST_F(PelmBinaryLocatorTest, SearchesOnlyAbsolutePathEntriesInOrderAfterTheFixedOnes) {
    const fs::path first = directory("path1");
    const fs::path inSecond = tool("path2");
    tool("relative");
    const ScopedCurrentDirectory inRoot(root_.path());

    struct Case {
        std::string path;
        std::optional<fs::path> expected;
    };
    const Case cases[] = {
        {first.string() + "::" + inSecond.parent_path().string(), inSecond},
        {"relative:" + first.string(), std::nullopt},  // relative entries are never searched
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const ScopedEnvironmentVariable path("PATH", c.path.c_str());
        EXPECT_EQ(PelmBinaryLocator::locate(kTool, std::nullopt, {}), c.expected) << c.path;
    }
    const fs::path inFirst = tool("path1");
    makeExecutable(first / "sh");
    const ScopedEnvironmentVariable path(
        "PATH", (first.string() + ":" + inSecond.parent_path().string()).c_str());
    EXPECT_EQ(PelmBinaryLocator::locate(kTool, std::nullopt, {}), inFirst);
    // PATH comes after the fixed system directories.
    EXPECT_NE(PelmBinaryLocator::locate("sh", std::nullopt, {}), first / "sh");
}

}  // namespace
}  // namespace pelm
