#include "tests/dovrel/cli/CliWorld.h"

#include "dovrel/core/engine/DefaultsPrograms.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace dovrel_cli_test {
namespace {

std::string trimmedLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

}  // namespace

nlohmann::json parseJSONLine(const std::string& text) {
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "not exactly one line: " << text;
    return nlohmann::json::parse(text);
}

std::string dovrelPath() {
    return DOVREL_CLI_PATH;
}

CliWorld::CliWorld() {
    std::filesystem::create_directories(home_.root() / "outputs");
    for (const auto& [name, value] : home_.variables()) {
        variables_[name] = value;
    }
    variables_["DOVREL_DEFAULTS_EXECUTABLE"] = defaultsStandinPath();
    variables_["DOVREL_KILLALL_EXECUTABLE"] = killallStandinPath();
    // The stand-ins of a busy machine's sanitizer build, a dozen at once, have outrun the tool's
    // time-outs (a read left unread, its fix missing from an audit): here the time-outs only stop
    // a hang. A test of a time-out takes the variable away.
    variables_[std::string(dovrel::DefaultsPrograms::timeoutFactorVariable)] =
        test_support::kStandinTimeoutFactor;
    variables_["DBUS_SESSION_BUS_ADDRESS"] = bus_.address();
    variables_["LANG"] = "C.UTF-8";
    variables_["PATH"] = "/usr/bin:/bin";
    // A sanitizer build's children must keep the settings the test runner gave.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        if (const char* value = std::getenv(name)) {
            variables_[name] = value;
        }
    }
}

std::filesystem::path CliWorld::dataFolder() const {
    return home_.dataHome() / "Fennimor" / "Dovrel";
}

void CliWorld::setEnvironment(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
        variables_[name] = *value;
    } else {
        variables_.erase(name);
    }
}

std::vector<std::string> CliWorld::environment() const {
    std::vector<std::string> entries;
    for (const auto& [name, value] : variables_) {
        entries.push_back(name + "=" + value);
    }
    return entries;
}

RunResult CliWorld::runWithOutput(const std::string& program,
                                  const std::vector<std::string>& arguments,
                                  const std::optional<std::filesystem::path>& standardOutput) {
    const test_support::ProcessResult finished = test_support::runProgram(
        program, arguments, environment(), home_.root() / "outputs", standardOutput);
    RunResult result;
    result.status = finished.exitStatus;
    result.out = finished.out;
    result.err = finished.err;
    result.dataChanged = dataChanged_.take();
    return result;
}

RunResult CliWorld::runProgram(const std::string& program,
                               const std::vector<std::string>& arguments) {
    return runWithOutput(program, arguments, std::nullopt);
}

RunResult CliWorld::run(const std::vector<std::string>& arguments) {
    return runProgram(dovrelPath(), arguments);
}

std::unique_ptr<test_support::ChildProcess> CliWorld::start(
    const std::vector<std::string>& arguments) {
    const std::filesystem::path outputs =
        home_.root() / "outputs" / ("started-" + std::to_string(started_++));
    std::filesystem::create_directories(outputs);
    return std::make_unique<test_support::ChildProcess>(dovrelPath(), arguments, environment(),
                                                        outputs);
}

RunResult CliWorld::runWithStandardOutput(const std::filesystem::path& file,
                                          const std::vector<std::string>& arguments) {
    return runWithOutput(dovrelPath(), arguments, file);
}

std::string CliWorld::defaults(const std::vector<std::string>& arguments) {
    const RunResult result = runProgram(defaultsStandinPath(), arguments);
    EXPECT_EQ(result.status, 0) << "defaults failed: " << result.err;
    return trimmedLine(result.out);
}

std::optional<std::string> CliWorld::readDefault(const std::string& domain,
                                                 const std::string& key) {
    const RunResult result = runProgram(defaultsStandinPath(), {"read", domain, key});
    if (result.status != 0) {
        return std::nullopt;
    }
    return trimmedLine(result.out);
}

void CliWorld::recordRestarts(bool failing) {
    const std::filesystem::path recorder = home() / "killall-recorder";
    std::string script =
        "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + (home() / "killall.log").string() + "'\n";
    if (failing) {
        script += "echo 'killall: Operation not permitted' >&2\nexit 2\n";
    } else {
        script += "exec '" + killallStandinPath() + "' \"$@\"\n";
    }
    writeFile(recorder, script);
    std::filesystem::permissions(recorder, std::filesystem::perms::owner_all);
    setEnvironment("DOVREL_KILLALL_EXECUTABLE", recorder.string());
}

std::vector<std::string> CliWorld::restarts() const {
    return linesOf(readFile(home() / "killall.log"));
}

nlohmann::json CliWorld::readDataFile(const std::string& name) const {
    const std::string bytes = readFile(dataFolder() / name);
    if (bytes.empty()) {
        return nlohmann::json();
    }
    return nlohmann::json::parse(bytes);
}

void CliWorld::writeFile(const std::filesystem::path& file, const std::string& bytes) const {
    test_support::writeFile(file, bytes);
}

}  // namespace dovrel_cli_test
