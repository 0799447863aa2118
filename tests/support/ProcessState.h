#pragma once

// Header only: what /proc says about a process, for tests that check which processes a run
// leaves behind.

#include "tests/support/WaitUntil.h"

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace test_support {

// The state letter of /proc/<pid>/stat ('R', 'S', 'T', 'Z', ...), or nothing once the process
// is gone.
inline std::optional<char> processState(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The name in parentheses may hold anything; the state follows its last ')'.
    const auto close = text.rfind(')');
    if (close == std::string::npos || close + 2 >= text.size()) {
        return std::nullopt;
    }
    return text[close + 2];
}

// Gone, or a zombie that only waits for a parent (for an orphan, maybe one that never reaps).
inline bool processEnded(pid_t pid) {
    const std::optional<char> state = processState(pid);
    return !state || *state == 'Z' || *state == 'X';
}

// Whether `holds` becomes true of the process's state within `limit` (a stop for a hang, never
// a measured duration).
template <typename Predicate>
bool processStateWithin(pid_t pid, std::chrono::seconds limit, Predicate holds) {
    return waitUntil([&] { return holds(pid); }, limit);
}

inline bool processEndsWithin(pid_t pid, std::chrono::seconds limit) {
    return processStateWithin(pid, limit, processEnded);
}

inline bool processStopsWithin(pid_t pid, std::chrono::seconds limit) {
    return processStateWithin(pid, limit, [](pid_t p) { return processState(p) == 'T'; });
}

// Those of `pids` that have not ended within `limit`, killed then, so that a failing test leaves
// nothing running.
inline std::vector<pid_t> killLeftRunning(const std::vector<pid_t>& pids,
                                          std::chrono::seconds limit) {
    std::vector<pid_t> left;
    for (const pid_t pid : pids) {
        if (!processEndsWithin(pid, limit)) {
            left.push_back(pid);
            kill(pid, SIGKILL);
        }
    }
    return left;
}

// The numbers on lines of their own in `text`: the pids a test's script printed.
inline std::vector<pid_t> pidLines(const std::string& text) {
    std::vector<pid_t> pids;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
            pids.push_back(static_cast<pid_t>(std::stol(line)));
        }
    }
    return pids;
}

}  // namespace test_support
