#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

struct ProcessResult {
    int exitStatus = -1;  // -1 when the process ended by a signal
    int signal = 0;       // the signal that ended it, else 0
    std::string out;
    std::string err;
    bool timedOut = false;  // still running when its time was up, and killed then
};

// A program started with exactly `environment` ("NAME=value" entries), standard input from
// /dev/null and its standard output and error captured in files of `outputFolder`. Given
// `standardOutput` (for example /dev/full), standard output goes there instead and the result's
// `out` stays empty.
class ChildProcess {
  public:
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment,
                 const std::filesystem::path& outputFolder,
                 const std::optional<std::filesystem::path>& standardOutput = std::nullopt);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // Kills and reaps a child that was not waited for, so no test leaves one behind.
    ~ChildProcess();

    pid_t pid() const { return pid_; }
    bool isRunning();
    void sendSignal(int signal) const;
    ProcessResult wait();
    // Waits at most `limit`; a child still running then is killed and its result says timedOut.
    ProcessResult waitWithin(std::chrono::milliseconds limit);
    // What the child has written to its standard error so far, while it may still run.
    std::string standardErrorSoFar() const;

  private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    int rawStatus_ = 0;
    bool capturesOut_ = true;
    std::filesystem::path outFile_;
    std::filesystem::path errFile_;
};

// Starts the program as ChildProcess does and waits for it.
ProcessResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment,
                         const std::filesystem::path& outputFolder,
                         const std::optional<std::filesystem::path>& standardOutput = std::nullopt);

// Runs the program as runProgram does, but kills it when it runs longer than `limit`, and it
// cannot take more than a few GiB of memory: a test of something that must neither wait nor read
// without end fails when it does, instead of hanging the suite or exhausting the machine.
ProcessResult runProgramWithin(std::chrono::milliseconds limit, const std::string& program,
                               const std::vector<std::string>& arguments,
                               const std::vector<std::string>& environment,
                               const std::filesystem::path& outputFolder);

// Runs `body` in a forked child of this process under the same bounds and returns the status it
// exits with (1 when it throws). For calls into our own code that must not hang or read without
// end; the child shares nothing with the test afterwards, so `body` reports through its status.
ProcessResult runForkedWithin(std::chrono::milliseconds limit, const std::function<int()>& body);

// This process's environment with HOME, the XDG folders and the preference root pointing into
// `home`, and the stand-ins' knobs removed, then `extra` ("NAME=value") added.
std::vector<std::string> isolatedEnvironment(const std::filesystem::path& home,
                                             const std::filesystem::path& preferenceRoot,
                                             const std::vector<std::string>& extra = {});

}  // namespace test_support
