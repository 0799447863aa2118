#include "dovrel/core/engine/DefaultsPrograms.h"

#include "dovrel/core/engine/PlatformExecutable.h"

#include <charconv>
#include <cstdlib>
#include <string>

namespace dovrel::DefaultsPrograms {

std::filesystem::path defaultsExecutablePath() {
    return platformExecutablePath(defaultsExecutableVariable, "defaults", defaultsExecutable);
}

std::filesystem::path killallExecutablePath() {
    return platformExecutablePath(killallExecutableVariable, "killall", killallExecutable);
}

std::chrono::milliseconds scaledTimeout(std::chrono::milliseconds timeout) {
    const char* text = std::getenv(std::string(timeoutFactorVariable).c_str());
    if (text == nullptr) {
        return timeout;
    }
    const std::string_view digits(text);
    int factor = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), factor);
    if (error != std::errc() || end != digits.data() + digits.size() || factor < 1 ||
        factor > 100) {
        return timeout;
    }
    return timeout * factor;
}

pelm::PelmProcessResult runWithTimeout(const std::filesystem::path& executable,
                                       const std::vector<std::string>& arguments,
                                       std::chrono::milliseconds timeout) {
    pelm::PelmProcessRunOptions options;
    options.captureFullStdout = true;
    options.deadline = std::chrono::steady_clock::now() + scaledTimeout(timeout);
    return pelm::PelmProcessRunner::run(executable, arguments, options);
}

pelm::PelmProcessResult runDefaults(const std::vector<std::string>& arguments,
                                    std::chrono::milliseconds timeout) {
    return runWithTimeout(defaultsExecutablePath(), arguments, timeout);
}

}  // namespace dovrel::DefaultsPrograms
