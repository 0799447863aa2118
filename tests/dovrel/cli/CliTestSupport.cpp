#include "CliTestSupport.h"

#include <gtest/gtest.h>
#include <systemd/sd-bus.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

extern char** environ;

namespace dovrel_cli_test {
namespace {

constexpr const char* kDataChangedName = "com.fennimor.suite.datachanged.dovrel";

[[noreturn]] void failWith(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

// Runs `program` with exactly `environment`, standard input from /dev/null and the two output
// streams in files; returns the raw wait status.
int spawnAndWait(const std::string& program, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment, const std::filesystem::path& out,
                 const std::filesystem::path& err) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : environment) {
        envp.push_back(const_cast<char*>(entry.c_str()));
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    const int spawnError =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawnError != 0) {
        errno = spawnError;
        failWith("cannot start " + program);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            failWith("cannot wait for " + program);
        }
    }
    return status;
}

std::string trimmedLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Files and folders

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dovrel-cli-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        failWith("cannot create a temporary folder");
    }
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::stringstream buffer;
    buffer << stream.rdbuf();
    return buffer.str();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::stringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) {
        result.push_back(line);
    }
    return result;
}

nlohmann::json parseJSONLine(const std::string& text) {
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "not exactly one line: " << text;
    return nlohmann::json::parse(text);
}

std::string dovrelPath() {
    return DOVREL_CLI_PATH;
}
std::string defaultsStandinPath() {
    return DOVREL_DEFAULTS_STANDIN_PATH;
}
std::string killallStandinPath() {
    return DOVREL_KILLALL_STANDIN_PATH;
}

// ---------------------------------------------------------------------------------------------
// The private session bus

PrivateSessionBus::PrivateSessionBus(const std::filesystem::path& folder) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        failWith("pipe");
    }
    const std::string program = "/usr/bin/dbus-daemon";
    const std::string address = "--address=unix:path=" + (folder / "bus").string();
    std::vector<std::string> arguments = {program,       "--session", "--nofork",
                                          "--nopidfile", address,     "--print-address"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    // It complains that it may not raise its file limit, which does not matter here.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawnError =
        posix_spawn(&daemon_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawnError != 0) {
        close(pipeEnds[0]);
        errno = spawnError;
        failWith("cannot start dbus-daemon");
    }
    std::string printed;
    char character = 0;
    while (read(pipeEnds[0], &character, 1) == 1 && character != '\n') {
        printed += character;
    }
    close(pipeEnds[0]);
    if (printed.empty()) {
        throw std::runtime_error("dbus-daemon printed no address");
    }
    address_ = printed;

    if (sd_bus_new(&bus_) < 0 || sd_bus_set_address(bus_, address_.c_str()) < 0 ||
        sd_bus_set_bus_client(bus_, 1) < 0 || sd_bus_start(bus_) < 0) {
        throw std::runtime_error("cannot connect to the private bus at " + address_);
    }
    const char* uniqueName = nullptr;
    sd_bus_get_unique_name(bus_, &uniqueName);
    ownName_ = uniqueName != nullptr ? uniqueName : "";
    if (sd_bus_add_match(bus_, nullptr,
                         "type='signal',interface='com.fennimor.DistributedNotification',"
                         "member='Posted'",
                         &PrivateSessionBus::onPosted, this) < 0 ||
        sd_bus_add_match(bus_, nullptr,
                         "type='signal',sender='org.freedesktop.DBus',"
                         "interface='org.freedesktop.DBus',member='NameOwnerChanged'",
                         &PrivateSessionBus::onNameOwnerChanged, this) < 0) {
        throw std::runtime_error("cannot observe the private bus");
    }
}

PrivateSessionBus::~PrivateSessionBus() {
    if (bus_ != nullptr) {
        sd_bus_flush_close_unref(bus_);
    }
    if (daemon_ > 0) {
        kill(daemon_, SIGTERM);
        int status = 0;
        waitpid(daemon_, &status, 0);
    }
}

int PrivateSessionBus::onPosted(sd_bus_message* message, void* self, sd_bus_error* /*error*/) {
    const char* name = nullptr;
    if (sd_bus_message_read_basic(message, 's', &name) >= 0 && name != nullptr &&
        std::strcmp(name, kDataChangedName) == 0) {
        ++static_cast<PrivateSessionBus*>(self)->dataChangedCount_;
    }
    return 0;
}

int PrivateSessionBus::onNameOwnerChanged(sd_bus_message* message, void* self,
                                          sd_bus_error* /*error*/) {
    auto* bus = static_cast<PrivateSessionBus*>(self);
    const char* name = nullptr;
    const char* oldOwner = nullptr;
    const char* newOwner = nullptr;
    if (sd_bus_message_read(message, "sss", &name, &oldOwner, &newOwner) < 0 || name == nullptr ||
        name[0] != ':' || bus->ownName_ == name) {
        return 0;
    }
    if (newOwner != nullptr && newOwner[0] != '\0') {
        bus->joined_.insert(name);
    } else {
        bus->left_.insert(name);
    }
    return 0;
}

void PrivateSessionBus::drain() {
    while (sd_bus_process(bus_, nullptr) > 0) {
    }
}

int PrivateSessionBus::takeDataChangedCount() {
    // A round trip through the daemon, so that what a finished child left in the daemon's queue
    // has been routed before the bookkeeping below is read.
    sd_bus_message* reply = nullptr;
    sd_bus_call_method(bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                       "org.freedesktop.DBus", "GetId", nullptr, &reply, "");
    sd_bus_message_unref(reply);
    drain();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    const auto everyoneLeft = [this] {
        for (const std::string& name : joined_) {
            if (left_.count(name) == 0) {
                return false;
            }
        }
        return true;
    };
    while (!everyoneLeft() && std::chrono::steady_clock::now() < deadline) {
        sd_bus_wait(bus_, 100000);
        drain();
    }
    EXPECT_TRUE(everyoneLeft()) << "a connection to the private bus never went away";
    const int count = dataChangedCount_;
    dataChangedCount_ = 0;
    joined_.clear();
    left_.clear();
    return count;
}

// ---------------------------------------------------------------------------------------------
// The user's world

CliWorld::CliWorld() : bus_(home_.path()) {
    const std::filesystem::path root = home_.path();
    variables_ = {
        {"HOME", root.string()},
        {"XDG_DATA_HOME", (root / "data").string()},
        {"XDG_CONFIG_HOME", (root / "config").string()},
        {"XDG_CACHE_HOME", (root / "cache").string()},
        {"DOVREL_PREFERENCES_DIR", preferences().string()},
        {"DOVREL_DEFAULTS_EXECUTABLE", defaultsStandinPath()},
        {"DOVREL_KILLALL_EXECUTABLE", killallStandinPath()},
        {"DBUS_SESSION_BUS_ADDRESS", bus_.address()},
        {"LANG", "C.UTF-8"},
        {"PATH", "/usr/bin:/bin"},
    };
    // A sanitizer build's children must keep the settings the test runner gave.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        if (const char* value = std::getenv(name)) {
            variables_[name] = value;
        }
    }
}

std::filesystem::path CliWorld::dataFolder() const {
    return home() / "data" / "Fennimor" / "Dovrel";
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

RunResult CliWorld::runProgram(const std::string& program,
                               const std::vector<std::string>& arguments) {
    const std::filesystem::path out = home() / "run.out";
    const std::filesystem::path err = home() / "run.err";
    const int status = spawnAndWait(program, arguments, environment(), out, err);
    RunResult result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readFile(out);
    result.err = readFile(err);
    result.dataChanged = bus_.takeDataChangedCount();
    return result;
}

RunResult CliWorld::run(const std::vector<std::string>& arguments) {
    return runProgram(dovrelPath(), arguments);
}

RunResult CliWorld::runWithStandardOutput(const std::filesystem::path& file,
                                          const std::vector<std::string>& arguments) {
    const std::filesystem::path err = home() / "run.err";
    const int status = spawnAndWait(dovrelPath(), arguments, environment(), file, err);
    RunResult result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.err = readFile(err);
    result.dataChanged = bus_.takeDataChangedCount();
    return result;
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
    return lines(readFile(home() / "killall.log"));
}

nlohmann::json CliWorld::readDataFile(const std::string& name) const {
    const std::string bytes = readFile(dataFolder() / name);
    if (bytes.empty()) {
        return nlohmann::json();
    }
    return nlohmann::json::parse(bytes);
}

void CliWorld::writeFile(const std::filesystem::path& file, const std::string& bytes) const {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << bytes;
}

}  // namespace dovrel_cli_test
