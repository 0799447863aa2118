#include "tests/support/SessionBusDaemon.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>
#include <vector>

extern char** environ;

namespace test_support {

SessionBusDaemon::SessionBusDaemon() {
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe2");
    }
    const std::string program = "/usr/bin/dbus-daemon";
    std::vector<std::string> arguments = {
        program,
        "--session",
        "--nofork",
        "--nopidfile",
        "--address=unix:path=" + (folder_.path() / "bus").string(),
        "--print-address"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    // It complains that it may not raise its file limit, which does not matter here.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawnError =
        ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawnError != 0) {
        ::close(pipeEnds[0]);
        pid_ = -1;
        throw std::system_error(spawnError, std::generic_category(), "cannot start dbus-daemon");
    }
    // The daemon prints its address once it listens; until then nobody could connect.
    std::string printed;
    char character = 0;
    while (::read(pipeEnds[0], &character, 1) == 1 && character != '\n') {
        printed += character;
    }
    ::close(pipeEnds[0]);
    if (printed.empty()) {
        stop();
        throw std::runtime_error("dbus-daemon printed no address");
    }
    address_ = printed;
}

SessionBusDaemon::~SessionBusDaemon() {
    stop();
}

void SessionBusDaemon::stop() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }
}

}  // namespace test_support
