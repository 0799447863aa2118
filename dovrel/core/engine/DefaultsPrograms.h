#pragma once

#include "pelmkit/core/process/PelmProcessRunner.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The `defaults` and `killall` programs: where they are found on this machine and how one run
// of them is bounded in time. The system executor and the per-application executor run the same
// programs this way.
namespace dovrel::DefaultsPrograms {

// The macOS programs. Elsewhere the stand-ins installed with the build answer the same command
// lines; see defaultsExecutablePath().
inline constexpr std::string_view defaultsExecutable = "/usr/bin/defaults";
inline constexpr std::string_view killallExecutable = "/usr/bin/killall";
inline constexpr std::string_view defaultsExecutableVariable = "DOVREL_DEFAULTS_EXECUTABLE";
inline constexpr std::string_view killallExecutableVariable = "DOVREL_KILLALL_EXECUTABLE";
// A whole number from 1 to 100 that every time-out of a run of these programs is multiplied by;
// anything else counts as 1. The stand-ins, started many at once on a busy machine and built with
// the sanitizers, can take many times as long as the real programs: tests that run them through
// the tool set it, so that a time-out stays far above any real run there too.
inline constexpr std::string_view timeoutFactorVariable = "DOVREL_DEFAULTS_TIMEOUT_FACTOR";

// Where the programs run from on this machine (override variable, then beside this program,
// then on macOS the constants above).
std::filesystem::path defaultsExecutablePath();
std::filesystem::path killallExecutablePath();

// `timeout` multiplied by the factor in timeoutFactorVariable.
std::chrono::milliseconds scaledTimeout(std::chrono::milliseconds timeout);

// Runs one command with full output capture and stops it once its scaled `timeout` has passed;
// the runner then throws its `cancelled` error. The child inherits this process's environment.
pelm::PelmProcessResult runWithTimeout(const std::filesystem::path& executable,
                                       const std::vector<std::string>& arguments,
                                       std::chrono::milliseconds timeout);
// runWithTimeout() of the `defaults` program.
pelm::PelmProcessResult runDefaults(const std::vector<std::string>& arguments,
                                    std::chrono::milliseconds timeout);

}  // namespace dovrel::DefaultsPrograms
