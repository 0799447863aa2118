#include "tests/support/ChildProcess.h"

#include "tests/support/AddressSanitizerDetection.h"
#include "tests/support/TextFiles.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <system_error>
#include <thread>

extern char** environ;

namespace test_support {

namespace fs = std::filesystem;

namespace {

constexpr bool kAddressSanitizer = DOVREL_ADDRESS_SANITIZER != 0;

// What a bounded child may take beyond what it holds when it starts.
constexpr std::uint64_t kMemoryLimitBytes = std::uint64_t{4} << 30;
constexpr std::chrono::milliseconds kPollInterval{10};

// Lets this (forked) process map at most kMemoryLimitBytes more than it has mapped now. Counted
// from the present size, so that it also holds under AddressSanitizer, whose reserved shadow
// memory is already mapped.
void limitAddressSpaceGrowth() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    if (!(statm >> pages)) {
        return;
    }
    const auto mapped = pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    const rlimit limit{mapped + kMemoryLimitBytes, mapped + kMemoryLimitBytes};
    ::setrlimit(RLIMIT_AS, &limit);
}

std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment,
                           const fs::path& outputFolder,
                           const std::optional<fs::path>& standardOutput) {
    // Several children of one test may run at once; each gets files of its own.
    static std::atomic<int> counter{0};
    const std::string stem =
        "child-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    capturesOut_ = !standardOutput.has_value();
    outFile_ = standardOutput.value_or(outputFolder / (stem + ".out"));
    errFile_ = outputFolder / (stem + ".err");

    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envp = environment;
    std::vector<char*> argvPointers = pointersTo(argv);
    std::vector<char*> envpPointers = pointersTo(envp);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int error = ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argvPointers.data(),
                                    envpPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        throw std::system_error(error, std::generic_category(), "posix_spawn " + program);
    }
}

ChildProcess::~ChildProcess() {
    if (!reaped_ && pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

bool ChildProcess::isRunning() {
    if (reaped_) {
        return false;
    }
    if (::waitpid(pid_, &rawStatus_, WNOHANG) == pid_) {
        reaped_ = true;
    }
    return !reaped_;
}

void ChildProcess::sendSignal(int signal) const {
    ::kill(pid_, signal);
}

std::string ChildProcess::standardErrorSoFar() const {
    return readFile(errFile_);
}

ProcessResult ChildProcess::wait() {
    while (!reaped_) {
        const pid_t result = ::waitpid(pid_, &rawStatus_, 0);
        if (result == pid_ || (result < 0 && errno != EINTR)) {
            reaped_ = true;
        }
    }
    ProcessResult result;
    if (WIFEXITED(rawStatus_)) {
        result.exitStatus = WEXITSTATUS(rawStatus_);
    } else if (WIFSIGNALED(rawStatus_)) {
        result.signal = WTERMSIG(rawStatus_);
    }
    if (capturesOut_) {
        result.out = readFile(outFile_);
    }
    result.err = readFile(errFile_);
    return result;
}

ProcessResult ChildProcess::waitWithin(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (isRunning()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            sendSignal(SIGKILL);
            ProcessResult result = wait();
            result.timedOut = true;
            return result;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    return wait();
}

ProcessResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment, const fs::path& outputFolder,
                         const std::optional<fs::path>& standardOutput) {
    return ChildProcess(program, arguments, environment, outputFolder, standardOutput).wait();
}

ProcessResult runProgramWithin(std::chrono::milliseconds limit, const std::string& program,
                               const std::vector<std::string>& arguments,
                               const std::vector<std::string>& environment,
                               const fs::path& outputFolder) {
    if (kAddressSanitizer) {
        // Its shadow memory needs more address space than any limit would leave, so the
        // sanitizer's own bound on the resident memory is asked for instead.
        std::vector<std::string> bounded = environment;
        const auto options = std::find_if(bounded.begin(), bounded.end(), [](const auto& entry) {
            return entry.rfind("ASAN_OPTIONS=", 0) == 0;
        });
        const std::string limitOption =
            "hard_rss_limit_mb=" + std::to_string(kMemoryLimitBytes >> 20);
        if (options == bounded.end()) {
            bounded.push_back("ASAN_OPTIONS=" + limitOption);
        } else {
            *options += ":" + limitOption;
        }
        return ChildProcess(program, arguments, bounded, outputFolder).waitWithin(limit);
    }
    std::vector<std::string> shellArguments = {
        "-c", "ulimit -v " + std::to_string(kMemoryLimitBytes >> 10) + " && exec \"$0\" \"$@\"",
        program};
    shellArguments.insert(shellArguments.end(), arguments.begin(), arguments.end());
    return ChildProcess("/bin/sh", shellArguments, environment, outputFolder).waitWithin(limit);
}

ProcessResult runForkedWithin(std::chrono::milliseconds limit, const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid < 0) {
        throw std::system_error(errno, std::generic_category(), "fork");
    }
    if (pid == 0) {
        int status = 1;
        try {
            limitAddressSpaceGrowth();
            status = body();
        } catch (...) {
            status = 1;
        }
        ::_exit(status);
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    ProcessResult result;
    int rawStatus = 0;
    while (::waitpid(pid, &rawStatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &rawStatus, 0);
            result.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    if (WIFEXITED(rawStatus)) {
        result.exitStatus = WEXITSTATUS(rawStatus);
    } else if (WIFSIGNALED(rawStatus)) {
        result.signal = WTERMSIG(rawStatus);
    }
    return result;
}

std::vector<std::string> isolatedEnvironment(const fs::path& home, const fs::path& preferenceRoot,
                                             const std::vector<std::string>& extra) {
    static const std::vector<std::string> kReplaced = {"HOME",
                                                       "XDG_DATA_HOME",
                                                       "XDG_CONFIG_HOME",
                                                       "XDG_CACHE_HOME",
                                                       "DOVREL_PREFERENCES_DIR",
                                                       "DOVREL_FULL_DISK_ACCESS",
                                                       "DOVREL_DEFAULTS_STANDIN_DELAY_MS"};
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        const std::string name = text.substr(0, text.find('='));
        if (std::find(kReplaced.begin(), kReplaced.end(), name) == kReplaced.end()) {
            environment.push_back(text);
        }
    }
    environment.push_back("HOME=" + home.string());
    environment.push_back("XDG_DATA_HOME=" + (home / ".local/share").string());
    environment.push_back("XDG_CONFIG_HOME=" + (home / ".config").string());
    environment.push_back("XDG_CACHE_HOME=" + (home / ".cache").string());
    environment.push_back("DOVREL_PREFERENCES_DIR=" + preferenceRoot.string());
    environment.insert(environment.end(), extra.begin(), extra.end());
    return environment;
}

}  // namespace test_support
