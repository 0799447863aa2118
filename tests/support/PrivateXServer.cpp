#include "tests/support/PrivateXServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace test_support {

namespace {

constexpr int startLimitMilliseconds = 15000;

}  // namespace

PrivateXServer::PrivateXServer() {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        throw std::runtime_error("PrivateXServer: no pipe");
    }
    const std::string descriptor = std::to_string(pipeEnds[1]);
    pid_ = ::fork();
    if (pid_ < 0) {
        throw std::runtime_error("PrivateXServer: fork failed");
    }
    if (pid_ == 0) {
        ::close(pipeEnds[0]);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
        ::execlp("Xvfb", "Xvfb", "-displayfd", descriptor.c_str(), "-screen", "0", "1440x900x24",
                 "-nolisten", "tcp", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    // The server writes its display number once it accepts clients.
    std::string number;
    pollfd waitFor{pipeEnds[0], POLLIN, 0};
    while (number.empty() || number.back() != '\n') {
        if (::poll(&waitFor, 1, startLimitMilliseconds) <= 0) {
            break;
        }
        char buffer[16];
        const ssize_t count = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (count <= 0) {
            break;
        }
        number.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(pipeEnds[0]);
    if (number.empty() || number.back() != '\n') {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        throw std::runtime_error("PrivateXServer: Xvfb did not start (is the xvfb package there?)");
    }
    number.pop_back();
    display_ = ":" + number;
    displayVariable_ = std::make_unique<ScopedEnvironmentVariable>("DISPLAY", display_);
}

void PrivateXServer::kill() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

PrivateXServer::~PrivateXServer() {
    displayVariable_.reset();
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

}  // namespace test_support
