#pragma once

#include <cstdint>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pelm {

// What a finished child left behind.
struct PelmProcessResult {
    std::int32_t exitCode = 0;  // exit status, or the signal number of a child a signal ended
    // Raw bytes; `stdout`/`stderr` are C macros, hence the suffix.
    std::string stdoutBytes;  // all of it with full capture, else at most the last 32768
    std::string stderrBytes;  // at most the last 32768

    // UTF-8 decoding in which every ill-formed sequence becomes U+FFFD.
    std::string stdoutString() const;
    std::string stderrString() const;
};

// The error vocabulary of running programs. The runner itself only ever throws `cancelled`;
// a child that cannot be launched surfaces as std::system_error with the platform's message.
class PelmProcessError : public std::exception {
  public:
    enum class Case { binaryNotFound, nonZeroExit, cancelled };

    static PelmProcessError binaryNotFound(std::string name);
    static PelmProcessError nonZeroExit(std::int32_t code, std::string message);
    static PelmProcessError cancelled();

    Case errorCase() const { return case_; }
    const std::string& name() const { return text_; }     // binaryNotFound
    const std::string& message() const { return text_; }  // nonZeroExit
    std::int32_t code() const { return code_; }           // nonZeroExit

    // English or Turkish by the current interface language, chosen each time it is asked for.
    std::string errorDescription() const;
    const char* what() const noexcept override;

  private:
    PelmProcessError(Case errorCase, std::string text, std::int32_t code)
        : case_(errorCase), text_(std::move(text)), code_(code) {}
    Case case_;
    std::string text_;
    std::int32_t code_ = 0;
    mutable std::string whatText_;
};

// Shared by a caller, its timer and one run: cancel() wakes the run, which then ends its child
// and everything the child started (its process group): SIGTERM first, SIGKILL after a grace of
// a second for whatever is still there, so a child that ignores SIGTERM or is stopped cannot hold
// the run. A token serves one run at a time.
class PelmProcessCancellation {
  public:
    PelmProcessCancellation();
    ~PelmProcessCancellation();
    PelmProcessCancellation(const PelmProcessCancellation&) = delete;
    PelmProcessCancellation& operator=(const PelmProcessCancellation&) = delete;

    bool isCancelled() const;
    // Safe from any thread, any number of times, before, during or after a run.
    void cancel();

    // Used by the runner: remembers the descriptor that wakes the running run.
    struct Impl;
    Impl& impl() { return *impl_; }

  private:
    std::unique_ptr<Impl> impl_;
};

struct PelmProcessRunOptions {
    std::optional<std::filesystem::path> workingDirectory;
    // Entries added to (or replacing those of) this process's environment; absent inherits it.
    std::optional<std::map<std::string, std::string>> environment;
    bool captureFullStdout = true;
    std::shared_ptr<PelmProcessCancellation> cancellation;
    // When set, the run is cancelled (the token above, or one of its own) once this moment has
    // passed: the child is ended as a cancel ends it and run() throws PelmProcessError::cancelled.
    std::optional<std::chrono::steady_clock::time_point> deadline;
    // Called with each chunk of either stream that is valid UTF-8 by itself while the child
    // runs, and with the chunks of standard output that are still read after it has ended.
    // This implementation calls it on the thread that called run(); write it so that it is
    // also safe from several threads at once, as other platforms report from I/O threads.
    std::function<void(const std::string&)> onOutput;
};

namespace PelmProcessRunner {

// Runs `executable` (never searched for) with `arguments`, no shell, standard input from
// /dev/null, as the leader of a process group of its own; blocks until the child has ended and
// both pipes are drained.
// Throws PelmProcessError::cancelled when the token was or became cancelled, and
// std::system_error when the child cannot be launched.
PelmProcessResult run(const std::filesystem::path& executable,
                      const std::vector<std::string>& arguments,
                      const PelmProcessRunOptions& options = {});

}  // namespace PelmProcessRunner

namespace PelmBinaryLocator {

// The first executable regular file named `name` in: the bundle's resource folder "bin" and the
// resource folder itself, the extra directories, /opt/homebrew/bin, /usr/local/bin, /usr/bin,
// /bin, then the absolute entries of PATH.
std::optional<std::filesystem::path> locate(
    const std::string& name, const std::optional<std::filesystem::path>& bundleResourceFolder,
    const std::vector<std::string>& extraSearchDirectories);

}  // namespace PelmBinaryLocator

}  // namespace pelm
