// The `killall` stand-in: macOS's killall, which signals the current user's processes by exact
// name and says so when there is none.

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The kernel keeps a process name ("comm") to 15 bytes.
constexpr std::size_t kCommLength = 15;

// Read with plain system calls: a process that ends while we read its /proc entries makes the
// read fail (ESRCH), which must count as "gone", not end the program.
std::optional<std::string> readFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    std::string bytes;
    std::array<char, 4096> buffer{};
    for (;;) {
        ssize_t count = ::read(fd, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            ::close(fd);
            if (count < 0) {
                return std::nullopt;
            }
            return bytes;
        }
        bytes.append(buffer.data(), static_cast<std::size_t>(count));
    }
}

std::string procPath(pid_t pid, const char* entry) {
    return "/proc/" + std::to_string(pid) + "/" + entry;
}

std::string baseName(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Only processes whose real and effective user are both ours: a set-user-id program the user
// started is not theirs to signal, and other users' processes never are.
bool belongsToCurrentUser(pid_t pid) {
    std::optional<std::string> status = readFile(procPath(pid, "status"));
    if (!status) {
        return false;
    }
    std::istringstream lines(*status);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("Uid:", 0) == 0) {
            std::istringstream fields(line.substr(4));
            long realUid = -1;
            long effectiveUid = -1;
            fields >> realUid >> effectiveUid;
            long uid = static_cast<long>(::getuid());
            return realUid == uid && effectiveUid == uid;
        }
    }
    return false;
}

// A zombie has already ended; signalling it would report a match that nothing stops.
bool isZombie(pid_t pid) {
    std::optional<std::string> stat = readFile(procPath(pid, "stat"));
    if (!stat) {
        return true;
    }
    std::size_t end = stat->rfind(')');
    return end == std::string::npos || end + 2 >= stat->size() || (*stat)[end + 2] == 'Z';
}

// Names the process may be known by beyond the truncated comm: its executable's file name and
// the file name of its argv[0].
std::vector<std::string> fullNames(pid_t pid) {
    std::vector<std::string> names;
    std::array<char, 4096> target{};
    ssize_t length = ::readlink(procPath(pid, "exe").c_str(), target.data(), target.size() - 1);
    if (length > 0) {
        std::string_view exe(target.data(), static_cast<std::size_t>(length));
        constexpr std::string_view kDeleted = " (deleted)";
        if (exe.size() > kDeleted.size() && exe.substr(exe.size() - kDeleted.size()) == kDeleted) {
            exe.remove_suffix(kDeleted.size());
        }
        names.push_back(baseName(exe));
    }
    if (std::optional<std::string> cmdline = readFile(procPath(pid, "cmdline"))) {
        std::string argv0 = cmdline->substr(0, cmdline->find('\0'));
        if (!argv0.empty()) {
            names.push_back(baseName(argv0));
        }
    }
    return names;
}

bool matchesName(pid_t pid, const std::string& comm, const std::string& name) {
    if (comm.size() < kCommLength) {
        return comm == name;
    }
    // A comm of full length may be cut short: "dovrelktest1234" can be "dovrelktest12345678".
    // Decide on the full name so that neither the short nor the long spelling matches the other.
    if (comm != name.substr(0, kCommLength)) {
        return false;
    }
    std::vector<std::string> names = fullNames(pid);
    if (names.empty()) {
        return name.size() <= kCommLength;
    }
    for (const std::string& candidate : names) {
        if (candidate == name) {
            return true;
        }
    }
    return false;
}

std::vector<pid_t> matchingProcesses(const std::string& name) {
    std::vector<pid_t> matches;
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr) {
        return matches;
    }
    while (dirent* entry = ::readdir(proc)) {
        std::string_view text(entry->d_name);
        pid_t pid = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pid);
        if (error != std::errc() || end != text.data() + text.size() || pid == ::getpid()) {
            continue;
        }
        std::optional<std::string> comm = readFile(procPath(pid, "comm"));
        if (!comm) {
            continue;
        }
        if (!comm->empty() && comm->back() == '\n') {
            comm->pop_back();
        }
        if (matchesName(pid, *comm, name) && belongsToCurrentUser(pid) && !isZombie(pid)) {
            matches.push_back(pid);
        }
    }
    ::closedir(proc);
    return matches;
}

struct SignalName {
    std::string_view name;
    int number;
};

constexpr std::array<SignalName, 9> kSignals = {{{"HUP", SIGHUP},
                                                 {"INT", SIGINT},
                                                 {"QUIT", SIGQUIT},
                                                 {"KILL", SIGKILL},
                                                 {"USR1", SIGUSR1},
                                                 {"USR2", SIGUSR2},
                                                 {"TERM", SIGTERM},
                                                 {"STOP", SIGSTOP},
                                                 {"CONT", SIGCONT}}};

// "-9", "-KILL" or "-SIGKILL"; nothing for another option.
std::optional<int> parseSignalOption(std::string_view option) {
    option.remove_prefix(1);
    int number = 0;
    auto [end, error] = std::from_chars(option.data(), option.data() + option.size(), number);
    if (error == std::errc() && end == option.data() + option.size() && number > 0 &&
        number < NSIG) {
        return number;
    }
    if (option.substr(0, 3) == "SIG") {
        option.remove_prefix(3);
    }
    for (const SignalName& signal : kSignals) {
        if (signal.name == option) {
            return signal.number;
        }
    }
    return std::nullopt;
}

int usage() {
    std::cerr << "usage: killall [-SIGNAL] procname ...\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    int signalNumber = SIGTERM;
    int index = 1;
    if (index < argc && argv[index][0] == '-') {
        std::optional<int> parsed = parseSignalOption(argv[index]);
        if (!parsed) {
            return usage();
        }
        signalNumber = *parsed;
        ++index;
    }
    if (index >= argc) {
        return usage();
    }
    bool matched = false;
    int status = 0;
    for (; index < argc; ++index) {
        for (pid_t pid : matchingProcesses(argv[index])) {
            if (::kill(pid, signalNumber) == 0) {
                matched = true;
            } else if (errno != ESRCH) {
                std::cerr << "killall: kill " << pid << ": " << std::strerror(errno) << "\n";
                status = 1;
            }
        }
    }
    if (!matched && status == 0) {
        std::cerr << "No matching processes belonging to you were found\n";
        return 1;
    }
    return status;
}
