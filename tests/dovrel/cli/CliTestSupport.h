#pragma once

#include <nlohmann/json.hpp>

#include <systemd/sd-bus.h>
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace dovrel_cli_test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TemporaryFolder {
  public:
    TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A private D-Bus session bus (its own dbus-daemon) with an observer that counts the
// data-changed signals the tool posts. One per test, so tests running at the same time never
// see each other's signals.
class PrivateSessionBus {
  public:
    explicit PrivateSessionBus(const std::filesystem::path& folder);
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;
    ~PrivateSessionBus();

    const std::string& address() const { return address_; }

    // The data-changed signals for Dovrel received since the last call. Before counting it waits
    // until every connection that joined the bus meanwhile has left again, so all that a finished
    // child sent has been delivered.
    int takeDataChangedCount();

  private:
    static int onPosted(sd_bus_message* message, void* self, sd_bus_error* error);
    static int onNameOwnerChanged(sd_bus_message* message, void* self, sd_bus_error* error);
    void drain();

    pid_t daemon_ = -1;
    std::string address_;
    sd_bus* bus_ = nullptr;
    std::string ownName_;
    int dataChangedCount_ = 0;
    std::set<std::string> joined_;
    std::set<std::string> left_;
};

struct RunResult {
    int status = -1;  // the exit status; -1 when a signal ended the program
    std::string out;
    std::string err;
    int dataChanged = 0;  // data-changed signals posted by this run
};

// A user's world for the tool: temporary home, XDG folders, preference root, the built stand-ins
// and a private session bus. Every program it runs sees only that.
class CliWorld {
  public:
    CliWorld();

    const std::filesystem::path& home() const { return home_.path(); }
    std::filesystem::path preferences() const { return home() / "prefs"; }
    std::filesystem::path dataFolder() const;  // <XDG_DATA_HOME>/Fennimor/Dovrel

    // Sets (or with nullopt removes) a variable for every later run.
    void setEnvironment(const std::string& name, const std::optional<std::string>& value);

    RunResult run(const std::vector<std::string>& arguments);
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
    std::vector<std::string> environment() const;

    TemporaryFolder home_;
    PrivateSessionBus bus_;
    std::map<std::string, std::string> variables_;
};

std::string readFile(const std::filesystem::path& file);
std::vector<std::string> lines(const std::string& text);
// The one JSON line a command wrote, parsed; fails the test when the text is not exactly one line.
nlohmann::json parseJSONLine(const std::string& text);

std::string dovrelPath();
std::string defaultsStandinPath();
std::string killallStandinPath();

}  // namespace dovrel_cli_test
