// Runs the built `killall` stand-in against real processes started for the test.

#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedStandins.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using test_support::ChildProcess;
using test_support::ProcessResult;
using test_support::TemporaryDirectory;

const std::string kKillall = test_support::killallStandinPath();
// Compared whole against stderr, trailing newline included, so any change in wording or line
// ending fails the tests.
const std::string kNoMatch = "No matching processes belonging to you were found\n";

// Reads the kernel's short process name and strips the single newline the kernel appends, so the
// result compares directly with a name of up to 15 bytes.
std::string commOf(pid_t pid) {
    std::string comm = test_support::readFile("/proc/" + std::to_string(pid) + "/comm");
    if (!comm.empty() && comm.back() == '\n') {
        comm.pop_back();
    }
    return comm;
}

class KillallStandinTest : public ::testing::Test {
  protected:
    // outputs_ is built from folder_ here, which works because members initialise in declaration
    // order and folder_ is declared before outputs_.
    KillallStandinTest() : outputs_(folder_.path() / "outputs") {
        fs::create_directories(outputs_);
    }

    // A copy of sleep under `name`, running, and known to the kernel by that name.
    std::unique_ptr<ChildProcess> startSleeper(const std::string& name) {
        fs::path program = folder_.path() / name;
        // copy_file throws if the target already exists, so every sleeper in one test needs a
        // distinct name; the copy's file name is what the kernel takes as its comm after exec.
        fs::copy_file("/bin/sleep", program);
        auto child = std::make_unique<ChildProcess>(
            program.string(), std::vector<std::string>{"600"}, environment(), outputs_);
        // Only the first 15 bytes of a name survive in comm, so a 20-byte name is awaited as its
        // first 15 bytes.
        waitUntilNamed(child->pid(), name.substr(0, 15));
        return child;
    }

    // The child carries the test's name until its exec completes.
    static void waitUntilNamed(pid_t pid, const std::string& comm) {
        // Polls every 5 ms for at most 2000 attempts, about ten seconds, then the assertion below
        // reports the name actually seen.
        for (int attempt = 0; attempt < 2000 && commOf(pid) != comm; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(commOf(pid), comm);
    }

    ProcessResult killall(const std::vector<std::string>& arguments) const {
        return test_support::runProgram(kKillall, arguments, environment(), outputs_);
    }

    std::vector<std::string> environment() const {
        return test_support::isolatedEnvironment(folder_.path(), folder_.path() / "prefs");
    }

    TemporaryDirectory folder_;
    fs::path outputs_;
    // Every test name ends in this process's pid, so names differ between test processes running
    // at the same time.
    const std::string pid_ = std::to_string(::getpid());
};

TEST_F(KillallStandinTest, TerminatesTheProcessesOfThatExactName) {
    struct Case {
        std::string name;
        std::vector<std::string> options;
        int signal;
    };
    const Case cases[] = {
        {"dk" + pid_, {}, SIGTERM},
        // Longer than the kernel's 15-byte process name.
        {"dovrelktest" + pid_ + "long", {}, SIGTERM},
        {"dks" + pid_, {"-KILL"}, SIGKILL},
        {"dkn" + pid_, {"-9"}, SIGKILL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sleeper = startSleeper(c.name);
        std::vector<std::string> arguments = c.options;
        arguments.push_back(c.name);
        ProcessResult result = killall(arguments);
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        EXPECT_EQ(result.err, "");
        // wait() reaps the sleeper and reports the signal that ended it, so no case leaves a
        // process behind.
        EXPECT_EQ(sleeper->wait().signal, c.signal);
    }
}

TEST_F(KillallStandinTest, ReportsWhenNoProcessHasTheName) {
    // No sleeper is started, and the pid suffix keeps the name from matching anything else on the
    // machine.
    ProcessResult result = killall({"dovrelnone" + pid_});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, kNoMatch);
}

// The kernel cuts names to 15 bytes; neither the cut name nor a longer one may stand for the
// full name.
TEST_F(KillallStandinTest, NamesMatchExactlyBeyondTheKernelsTruncation) {
    // Longer than 15 bytes, so comm holds only a prefix of it.
    const std::string name = "dovrelktest" + pid_ + "xyz";
    auto sleeper = startSleeper(name);
    // The 15-byte prefix equals the sleeper's comm exactly, the next two differ from the full name
    // by one byte, and the last is a short common prefix; none may match.
    for (const std::string& other : {name.substr(0, 15), name.substr(0, name.size() - 1),
                                     name + "z", std::string("dovrelktest")}) {
        SCOPED_TRACE(other);
        ProcessResult result = killall({other});
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_EQ(result.err, kNoMatch);
        // The sleeper must survive every attempt, so one process serves all four cases.
        EXPECT_TRUE(sleeper->isRunning());
    }
}

TEST_F(KillallStandinTest, LeavesOtherUsersProcessesAlone) {
    // Changing to another user's ids with setgid and setuid requires root.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "starting another user's process needs root";
    }
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) {
        GTEST_SKIP() << "no user nobody";
    }
    const std::string name = "dko" + pid_;
    fs::path program = folder_.path() / name;
    fs::copy_file("/bin/sleep", program);
    // The child runs as nobody, so the folder needs search permission for group and others or
    // execl cannot reach the copied program.
    fs::permissions(folder_.path(), fs::perms::others_exec | fs::perms::group_exec,
                    fs::perm_options::add);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // setgid comes first because after setuid drops root the process can no longer change its
        // group; status 127 marks a failed setup or exec.
        if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) {
            ::_exit(127);
        }
        ::execl(program.c_str(), name.c_str(), "600", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // "dko" plus a pid stays under 15 bytes, so comm equals the full name here.
    waitUntilNamed(child, name);

    ProcessResult result = killall({name});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, kNoMatch);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, WNOHANG), 0) << "the other user's process was signalled";

    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
}

}  // namespace
