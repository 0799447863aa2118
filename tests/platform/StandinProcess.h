#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace standin_test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TemporaryFolder {
  public:
    TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// The test's own environment with HOME, the XDG folders and the preference root pointing into
// `home`, and the stand-ins' knobs removed, then `extra` ("NAME=value") added.
std::vector<std::string> isolatedEnvironment(const std::filesystem::path& home,
                                             const std::filesystem::path& preferenceRoot,
                                             const std::vector<std::string>& extra = {});

struct ProcessResult {
    int exitStatus = -1;  // -1 when the process ended by a signal
    int signal = 0;       // the signal that ended it, else 0
    std::string out;
    std::string err;
};

// A program started with its standard output and error captured in files of `outputFolder`.
class ChildProcess {
  public:
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment,
                 const std::filesystem::path& outputFolder);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // Kills and reaps a child that was not waited for, so no test leaves one behind.
    ~ChildProcess();

    pid_t pid() const { return pid_; }
    bool isRunning();
    void sendSignal(int signal) const;
    ProcessResult wait();

  private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    int rawStatus_ = 0;
    std::filesystem::path outFile_;
    std::filesystem::path errFile_;
};

ProcessResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment,
                         const std::filesystem::path& outputFolder);

std::string readFile(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, const std::string& bytes);

}  // namespace standin_test
