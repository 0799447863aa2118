#pragma once

#include "tests/dovrel/cli/DataChangedCounter.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedStandins.h"
#include "tests/support/ScopedTestHome.h"
#include "tests/support/SessionBusDaemon.h"
#include "tests/support/TextFiles.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dovrel_cli_test {

using test_support::defaultsStandinPath;
using test_support::killallStandinPath;
using test_support::linesOf;
using test_support::readFile;

struct RunResult {
    int status = -1;  // the exit status; -1 when a signal ended the program
    std::string out;
    std::string err;
    int dataChanged = 0;  // data-changed signals posted by this run
};

// A user's world for the tool: temporary home, XDG folders, preference root, the built stand-ins
// and a private session bus with a counter of the data-changed signals. Every program it runs sees
// only that; tests running at the same time never see each other's signals.
class CliWorld {
  public:
    CliWorld();

    std::filesystem::path home() const { return home_.home(); }
    std::filesystem::path preferences() const { return home_.preferences(); }
    std::filesystem::path dataFolder() const;  // <XDG_DATA_HOME>/Fennimor/Dovrel

    // Sets (or with nullopt removes) a variable for every later run.
    void setEnvironment(const std::string& name, const std::optional<std::string>& value);

    RunResult run(const std::vector<std::string>& arguments);
    // The tool started in this world and left running, for runs at the same time as others; each
    // gets output files of its own.
    std::unique_ptr<test_support::ChildProcess> start(const std::vector<std::string>& arguments);
    // The tool with its standard output sent to `file` (for example /dev/full); `out` stays empty.
    RunResult runWithStandardOutput(const std::filesystem::path& file,
                                    const std::vector<std::string>& arguments);
    RunResult runProgram(const std::string& program, const std::vector<std::string>& arguments);
    // Runs the `defaults` stand-in in this world; its standard output without the final newline.
    std::string defaults(const std::vector<std::string>& arguments);
    // The `defaults read` text of a key, or nullopt when the key is absent.
    std::optional<std::string> readDefault(const std::string& domain, const std::string& key);

    // Makes every restart go through a recorder in front of the real `killall` stand-in; with
    // `failing`, the recorder reports a failure instead of running it.
    void recordRestarts(bool failing = false);
    // The arguments of each `killall` run since recordRestarts, one line per run.
    std::vector<std::string> restarts() const;

    nlohmann::json readDataFile(const std::string& name) const;
    void writeFile(const std::filesystem::path& file, const std::string& bytes) const;

  private:
    RunResult runWithOutput(const std::string& program, const std::vector<std::string>& arguments,
                            const std::optional<std::filesystem::path>& standardOutput);
    std::vector<std::string> environment() const;

    test_support::ScopedTestHome home_;
    test_support::SessionBusDaemon bus_;
    DataChangedCounter dataChanged_{bus_.address()};
    std::map<std::string, std::string> variables_;
    int started_ = 0;
};

// The one JSON line a command wrote, parsed; fails the test when the text is not exactly one line.
nlohmann::json parseJSONLine(const std::string& text);

std::string dovrelPath();

}  // namespace dovrel_cli_test
