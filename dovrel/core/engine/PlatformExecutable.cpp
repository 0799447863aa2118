#include "dovrel/core/engine/PlatformExecutable.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace dovrel {

namespace {

// Empty where the platform has no /proc (macOS), which then uses the system's programs.
std::filesystem::path runningProgramFolder() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

}  // namespace

std::filesystem::path platformExecutablePath(std::string_view overrideVariable,
                                             std::string_view fileName,
                                             [[maybe_unused]] std::string_view macOSPath) {
    if (const char* value = std::getenv(std::string(overrideVariable).c_str());
        value != nullptr && *value != '\0') {
        return value;
    }
    const auto folder = runningProgramFolder();
    const auto besideProgram = folder / fileName;
    std::error_code error;
    if (!folder.empty() && !std::filesystem::is_regular_file(besideProgram, error)) {
        // An installed program: the stand-ins live apart from bin/, where a `killall` of ours
        // would shadow the system's.
        const auto installed = folder.parent_path() / "libexec" / "dovrel" / fileName;
        if (std::filesystem::is_regular_file(installed, error)) {
            return installed;
        }
    }
#ifdef __APPLE__
    if (folder.empty() || !std::filesystem::is_regular_file(besideProgram, error)) {
        return std::filesystem::path(macOSPath);
    }
#endif
    return besideProgram;
}

}  // namespace dovrel
