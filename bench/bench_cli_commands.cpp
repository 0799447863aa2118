// Whole-command costs of the `dovrel` tool, each against the floor it cannot go below, measured
// in one run on a temporary preference folder filled with every tweak's recommended value:
//
//   dovrel get ID           vs  one bare `defaults read` of the same key        (at most 1.5x)
//                               and, for scale, a fully static program that only runs that
//                               `defaults read` and waits: no reader can come below it
//   dovrel audit            vs  the domain exports a reload needs, 8 at a time  (at most 2x),
//                               without and with the protected containers (29 and 37 exports)
//   dovrel list --json      vs  dovrel --version                                (at most 2x)
//
// Prints each ratio with its bound.

#include "bench/BenchmarkHome.h"
#include "bench/RatioReporter.h"

#include "dovrel/core/catalog/TweakCatalog.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace {

using dovrel::TweakCatalog::executableTweaks;

const char* const kTweakId = "dock.autohide";

BenchmarkHome& home() {
    static BenchmarkHome instance(DOVREL_DEFAULTS_STANDIN_PATH, false);
    return instance;
}

// Runs a program to its end with its output discarded; a failure stops the benchmark.
void runQuietly(benchmark::State& state, const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (error != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        state.SkipWithError(("failed: " + command.front()).c_str());
    }
}

// The whole-domain reads a reload of the audit makes: one per (domain, current host) of the
// executable tweaks, those of the protected containers only when they are included.
std::vector<std::vector<std::string>> reloadExports(bool includeProtected) {
    std::set<std::pair<std::string, bool>> groups;
    for (const auto& tweak : executableTweaks()) {
        if (includeProtected || !tweak.requiresFullDiskAccess()) {
            groups.emplace(tweak.domain, tweak.useCurrentHost);
        }
    }
    std::vector<std::vector<std::string>> commands;
    for (const auto& [domain, currentHost] : groups) {
        std::vector<std::string> command = {DOVREL_DEFAULTS_STANDIN_PATH};
        if (currentHost) {
            command.push_back("-currentHost");
        }
        command.insert(command.end(), {"export", domain, "-"});
        commands.push_back(std::move(command));
    }
    return commands;
}

void BM_DefaultsRead(benchmark::State& state) {
    home();
    const auto& tweak = *dovrel::TweakCatalog::tweak(kTweakId);
    for (auto _ : state) {
        runQuietly(state, {DOVREL_DEFAULTS_STANDIN_PATH, "read", tweak.domain, tweak.key});
    }
}
BENCHMARK(BM_DefaultsRead)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_BareLauncherRead(benchmark::State& state) {
    home();
    const auto& tweak = *dovrel::TweakCatalog::tweak(kTweakId);
    for (auto _ : state) {
        runQuietly(state, {DOVREL_BARE_LAUNCHER_PATH, DOVREL_DEFAULTS_STANDIN_PATH, "read",
                           tweak.domain, tweak.key});
    }
}
BENCHMARK(BM_BareLauncherRead)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_DovrelGet(benchmark::State& state) {
    home();
    for (auto _ : state) {
        runQuietly(state, {DOVREL_CLI_PATH, "get", kTweakId});
    }
}
BENCHMARK(BM_DovrelGet)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Grants the stand-in Full Disk Access for the length of one benchmark.
class FullDiskAccess {
  public:
    explicit FullDiskAccess(bool granted) : granted_(granted) {
        if (granted_) {
            ::setenv("DOVREL_FULL_DISK_ACCESS", "1", 1);
        }
    }
    ~FullDiskAccess() { ::unsetenv("DOVREL_FULL_DISK_ACCESS"); }
    FullDiskAccess(const FullDiskAccess&) = delete;
    FullDiskAccess& operator=(const FullDiskAccess&) = delete;

  private:
    bool granted_;
};

void reloadExports8AtATime(benchmark::State& state, bool includeProtected) {
    home();
    const FullDiskAccess access(includeProtected);
    const std::vector<std::vector<std::string>> commands = reloadExports(includeProtected);
    state.counters["exports"] = static_cast<double>(commands.size());
    for (auto _ : state) {
        std::atomic<std::size_t> next{0};
        std::vector<std::thread> workers;
        for (int worker = 0; worker < 8; ++worker) {
            workers.emplace_back([&] {
                for (std::size_t index = next++; index < commands.size(); index = next++) {
                    runQuietly(state, commands[index]);
                }
            });
        }
        for (std::thread& worker : workers) {
            worker.join();
        }
    }
}

void dovrelAudit(benchmark::State& state, bool includeProtected) {
    home();
    const FullDiskAccess access(includeProtected);
    std::vector<std::string> command = {DOVREL_CLI_PATH, "audit"};
    if (includeProtected) {
        command.push_back("--include-protected");
    }
    for (auto _ : state) {
        runQuietly(state, command);
    }
}

void BM_ReloadExports8AtATime(benchmark::State& state) {
    reloadExports8AtATime(state, false);
}
BENCHMARK(BM_ReloadExports8AtATime)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_DovrelAudit(benchmark::State& state) {
    dovrelAudit(state, false);
}
BENCHMARK(BM_DovrelAudit)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_AllExports8AtATime(benchmark::State& state) {
    reloadExports8AtATime(state, true);
}
BENCHMARK(BM_AllExports8AtATime)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_DovrelAuditIncludeProtected(benchmark::State& state) {
    dovrelAudit(state, true);
}
BENCHMARK(BM_DovrelAuditIncludeProtected)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

void BM_DovrelVersion(benchmark::State& state) {
    home();
    for (auto _ : state) {
        runQuietly(state, {DOVREL_CLI_PATH, "--version"});
    }
}
BENCHMARK(BM_DovrelVersion)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_DovrelListJSON(benchmark::State& state) {
    home();
    for (auto _ : state) {
        runQuietly(state, {DOVREL_CLI_PATH, "list", "--json"});
    }
}
BENCHMARK(BM_DovrelListJSON)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// One ratio of two benchmarks' times.
void printRatio(const RatioReporter& reporter, const char* what, const char* measured,
                const char* floor, std::optional<double> bound) {
    ::printRatio(what, reporter.time(measured), reporter.time(floor), bound);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatio(reporter, "dovrel get / defaults read", "BM_DovrelGet", "BM_DefaultsRead", 1.5);
    printRatio(reporter, "static launcher running it / defaults read", "BM_BareLauncherRead",
               "BM_DefaultsRead", std::nullopt);
    printRatio(reporter, "dovrel audit / reload exports 8 at a time", "BM_DovrelAudit",
               "BM_ReloadExports8AtATime", 2.0);
    printRatio(reporter, "dovrel audit --include-protected / all exports",
               "BM_DovrelAuditIncludeProtected", "BM_AllExports8AtATime", 2.0);
    printRatio(reporter, "dovrel list --json / dovrel --version", "BM_DovrelListJSON",
               "BM_DovrelVersion", 2.0);
    benchmark::Shutdown();
    return 0;
}
