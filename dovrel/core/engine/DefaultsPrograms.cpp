#include "dovrel/core/engine/DefaultsPrograms.h"

#include "dovrel/core/engine/PlatformExecutable.h"

namespace dovrel::DefaultsPrograms {

std::filesystem::path defaultsExecutablePath() {
    return platformExecutablePath(defaultsExecutableVariable, "defaults", defaultsExecutable);
}

std::filesystem::path killallExecutablePath() {
    return platformExecutablePath(killallExecutableVariable, "killall", killallExecutable);
}

pelm::PelmProcessResult runWithTimeout(const std::filesystem::path& executable,
                                       const std::vector<std::string>& arguments,
                                       std::chrono::milliseconds timeout) {
    pelm::PelmProcessRunOptions options;
    options.captureFullStdout = true;
    options.deadline = std::chrono::steady_clock::now() + timeout;
    return pelm::PelmProcessRunner::run(executable, arguments, options);
}

pelm::PelmProcessResult runDefaults(const std::vector<std::string>& arguments,
                                    std::chrono::milliseconds timeout) {
    return runWithTimeout(defaultsExecutablePath(), arguments, timeout);
}

}  // namespace dovrel::DefaultsPrograms
