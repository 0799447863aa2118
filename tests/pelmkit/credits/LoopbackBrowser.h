#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <system_error>

namespace test_support {

// Plays the browser, and the misbehaving local clients, against a loopback listener: one raw
// connection whose bytes the test chooses. Every read is bounded so that a listener that never
// answers fails the test instead of hanging it.
class LoopbackBrowser {
  public:
    explicit LoopbackBrowser(std::uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        if (fd_ < 0 || ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            const int error = errno;
            if (fd_ >= 0) {
                ::close(fd_);
            }
            throw std::system_error(error, std::generic_category(), "connect");
        }
    }
    ~LoopbackBrowser() { ::close(fd_); }
    LoopbackBrowser(const LoopbackBrowser&) = delete;
    LoopbackBrowser& operator=(const LoopbackBrowser&) = delete;

    // "GET <target> HTTP/1.1" with a Host line, as a browser sends it.
    static std::string get(const std::string& target) {
        return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    }

    // False once the listener has closed the connection.
    bool send(const std::string& bytes) {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }

    // Everything the listener writes until it closes the connection (or 10 s pass).
    std::string reply() {
        std::string received;
        char buffer[4096];
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd entry{fd_, POLLIN, 0};
            if (::poll(&entry, 1, 100) <= 0) {
                continue;
            }
            const ssize_t count = ::recv(fd_, buffer, sizeof buffer, 0);
            if (count <= 0) {
                return received;
            }
            received.append(buffer, static_cast<std::size_t>(count));
        }
        return received + "<no end>";
    }

    // What has arrived so far, without waiting for more.
    std::string available() {
        std::string received;
        char buffer[4096];
        ssize_t count = 0;
        while ((count = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT)) > 0) {
            received.append(buffer, static_cast<std::size_t>(count));
        }
        closedSeen_ = closedSeen_ || count == 0;
        return received;
    }

    // False once the listener has closed its end (as far as reading shows).
    bool isOpen() {
        if (closedSeen_) {
            return false;
        }
        char byte = 0;
        const ssize_t count = ::recv(fd_, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
        return count != 0;
    }

    // Whether something listens on `port` on 127.0.0.1.
    static bool accepts(std::uint16_t port) {
        try {
            LoopbackBrowser probe(port);
            return true;
        } catch (const std::system_error&) {
            return false;
        }
    }

  private:
    int fd_ = -1;
    bool closedSeen_ = false;
};

}  // namespace test_support
