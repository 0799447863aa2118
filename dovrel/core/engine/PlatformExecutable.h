#pragma once

#include <filesystem>
#include <string_view>

namespace dovrel {

// Where a macOS command the system runs is found on this machine, in this order: the path in
// the environment variable `overrideVariable` when it is set and not empty; the file `fileName`
// beside the running program (every program of the build, the stand-ins included, lands in one
// folder); "../libexec/dovrel/`fileName`" from the program's folder (the installed layout); on
// macOS the system's own `macOSPath`. Elsewhere the path beside the program is
// returned even when nothing is there, so that running it fails plainly: this machine's own
// program of the same name (psmisc's killall, say) means something else and must never run.
std::filesystem::path platformExecutablePath(std::string_view overrideVariable,
                                             std::string_view fileName, std::string_view macOSPath);

}  // namespace dovrel
