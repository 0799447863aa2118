#pragma once

#include "bench/BenchmarkHome.h"
#include "tests/support/ScopedEnvironmentVariable.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

extern char** environ;

// What the benchmarks that start a Studio program and read what it reports share.

// A benchmark's home (see BenchmarkHome) on Qt's offscreen platform. The Studio's single-instance
// channel and the platform's runtime files go to a folder of the benchmark's own; nothing of the
// session or display of whoever runs it is used.
class OffscreenStudioWorld {
  public:
    OffscreenStudioWorld() {
        std::filesystem::create_directories(runtime_);
        std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);
        runtimeVariable_.emplace("XDG_RUNTIME_DIR", runtime_.string());
    }

  private:
    BenchmarkHome home_{DOVREL_DEFAULTS_STANDIN_PATH, false};
    std::filesystem::path runtime_ = std::filesystem::path(std::getenv("HOME")) / "bench-runtime";
    std::optional<test_support::ScopedEnvironmentVariable> runtimeVariable_;
    test_support::ScopedEnvironmentVariable platform_{"QT_QPA_PLATFORM", "offscreen"};
    test_support::ScopedEnvironmentVariable display_{"DISPLAY", std::nullopt};
    test_support::ScopedEnvironmentVariable wayland_{"WAYLAND_DISPLAY", std::nullopt};
};

// A program started with its standard output to be read.
struct SpawnedProgram {
    FILE* output = nullptr;  // null when no pipe could be made, and nothing was started
    pid_t pid = -1;          // -1 when it did not start
    std::chrono::steady_clock::time_point started;  // just before it was started
};

// Starts argv[0] with `argv` (ending in a null), its standard input and error on /dev/null and
// its standard output a pipe read through `output`. Pass the result to exitedCleanly().
inline SpawnedProgram spawnWithStdout(char* const argv[]) {
    SpawnedProgram program;
    int output[2];
    if (pipe(output) != 0) {
        return program;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    pid_t pid = -1;
    program.started = std::chrono::steady_clock::now();
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    program.output = fdopen(output[0], "r");
    program.pid = error == 0 ? pid : -1;
    return program;
}

// Closes the program's output and waits for its end: whether it started and exited with 0.
inline bool exitedCleanly(SpawnedProgram& program) {
    std::fclose(program.output);
    program.output = nullptr;
    if (program.pid < 0) {
        return false;
    }
    int status = 0;
    waitpid(program.pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The mean of `values`; 0 when there are none.
inline double mean(const std::vector<long>& values) {
    double sum = 0;
    for (long value : values) {
        sum += static_cast<double>(value);
    }
    return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
}
