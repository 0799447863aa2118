#pragma once

// The built `defaults` and `killall` stand-ins. A test or benchmark that includes this header is
// wired to them by dovrel_use_standins() in its CMakeLists.txt, which builds them first and hands
// over their paths.

#include "tests/support/ScopedEnvironmentVariable.h"

#include <optional>
#include <string>

#if !defined(DOVREL_DEFAULTS_STANDIN_PATH) || !defined(DOVREL_KILLALL_STANDIN_PATH)
#error "call dovrel_use_standins() for this target in its CMakeLists.txt"
#endif

namespace test_support {

inline std::string defaultsStandinPath() {
    return DOVREL_DEFAULTS_STANDIN_PATH;
}

inline std::string killallStandinPath() {
    return DOVREL_KILLALL_STANDIN_PATH;
}

// What tests that run the stand-ins through the tool multiply its time-outs by
// (DOVREL_DEFAULTS_TIMEOUT_FACTOR): on a busy machine (two cores, sanitizers) a stand-in run can
// take longer than a real `defaults` is given, and a read that timed out would change what a test
// sees. Tests of a time-out give one far below their stand-in's delay.
inline constexpr const char* kStandinTimeoutFactor = "10";

// Makes the system executors run the built stand-ins while it lives (DOVREL_DEFAULTS_EXECUTABLE and
// DOVREL_KILLALL_EXECUTABLE), with the stand-in's artificial delay switched off whatever the
// surrounding environment asked for, and their time-outs widened by kStandinTimeoutFactor.
class ScopedStandins {
  public:
    ScopedStandins() = default;
    ScopedStandins(const ScopedStandins&) = delete;
    ScopedStandins& operator=(const ScopedStandins&) = delete;

  private:
    ScopedEnvironmentVariable defaults_{"DOVREL_DEFAULTS_EXECUTABLE", defaultsStandinPath()};
    ScopedEnvironmentVariable killall_{"DOVREL_KILLALL_EXECUTABLE", killallStandinPath()};
    ScopedEnvironmentVariable noDelay_{"DOVREL_DEFAULTS_STANDIN_DELAY_MS", std::nullopt};
    ScopedEnvironmentVariable roomyTimeouts_{"DOVREL_DEFAULTS_TIMEOUT_FACTOR",
                                             kStandinTimeoutFactor};
};

}  // namespace test_support
