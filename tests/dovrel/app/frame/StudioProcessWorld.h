#pragma once

#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedStandins.h"
#include "tests/support/ScopedTestHome.h"
#include "tests/support/SessionBusDaemon.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace test_support {

// A user of the test's own for Dovrel run as a program of its own: a temporary home (data,
// preferences, runtime folder), the `defaults` and `killall` stand-ins and a session bus of its
// own. Every program it starts sees only that, plus the variables a start adds.
class StudioProcessWorld {
  public:
    StudioProcessWorld() {
        std::filesystem::create_directories(runtime());
        std::filesystem::permissions(runtime(), std::filesystem::perms::owner_all);
    }

    const ScopedTestHome& home() const { return home_; }
    std::filesystem::path dataFolder() const {
        return home_.home() / ".local/share/Fennimor/Dovrel";
    }
    std::filesystem::path liveTiles() const {
        return home_.home() / ".local/share/Fennimor/SuiteTelemetry/LiveTiles";
    }
    std::filesystem::path runtime() const { return home_.root() / "runtime"; }

    // The environment of a program of this world; `variables` ("NAME=value") are added, and an
    // entry "NAME" without a value removes that variable.
    std::vector<std::string> environment(const std::vector<std::string>& variables) const {
        std::map<std::string, std::string> added{
            {"DOVREL_DEFAULTS_EXECUTABLE", defaultsStandinPath()},
            {"DOVREL_KILLALL_EXECUTABLE", killallStandinPath()},
            {"DOVREL_DEFAULTS_TIMEOUT_FACTOR", kStandinTimeoutFactor},
            {"DBUS_SESSION_BUS_ADDRESS", bus_.address()},
            {"XDG_RUNTIME_DIR", runtime().string()},
        };
        std::vector<std::string> removed;
        for (const std::string& entry : variables) {
            const auto equals = entry.find('=');
            if (equals == std::string::npos) {
                removed.push_back(entry);
                added.erase(entry);
            } else {
                added[entry.substr(0, equals)] = entry.substr(equals + 1);
            }
        }
        std::vector<std::string> result;
        for (const std::string& entry : isolatedEnvironment(home_.home(), home_.preferences())) {
            const std::string name = entry.substr(0, entry.find('='));
            if (!added.contains(name) &&
                std::find(removed.begin(), removed.end(), name) == removed.end()) {
                result.push_back(entry);
            }
        }
        for (const auto& [name, value] : added) {
            result.push_back(name + "=" + value);
        }
        return result;
    }

    std::unique_ptr<ChildProcess> start(const std::string& program,
                                        const std::vector<std::string>& arguments,
                                        const std::vector<std::string>& variables) const {
        return std::make_unique<ChildProcess>(program, arguments, environment(variables),
                                              home_.root());
    }

  private:
    ScopedTestHome home_;
    ScopedStandins standins_;  // the tests' own reads, in this process
    SessionBusDaemon bus_;
};

}  // namespace test_support
