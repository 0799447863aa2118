#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace pelm::testing {

// What one connection sent.
struct RecordedHTTPRequest {
    std::string method;
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;  // names lower-cased
    std::string body;

    std::optional<std::string> header(const std::string& lowerName) const {
        for (const auto& [name, value] : headers) {
            if (name == lowerName) {
                return value;
            }
        }
        return std::nullopt;
    }
};

// A TCP socket bound to 127.0.0.1 on an ephemeral port, listening with `backlog` when one is
// given; the socket and its port. Throws std::system_error.
inline std::pair<int, std::uint16_t> bindLoopbackSocket(std::optional<int> backlog) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        throw std::system_error(errno, std::generic_category(), "socket");
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        (backlog && ::listen(socket, *backlog) != 0) ||
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        const int error = errno;
        ::close(socket);
        throw std::system_error(error, std::generic_category(), "bind");
    }
    return {socket, ntohs(address.sin_port)};
}

// Accepts connections on 127.0.0.1 and an ephemeral port, one at a time on a thread of its own,
// and hands each to `serve`, which closes it, until it is destroyed. A `serve` that waits
// on its client also waits on stopDescriptor(), which becomes readable when the loop is told to
// stop, and returns then. Declare it after whatever `serve` uses: it is made last and gone first.
class LoopbackAcceptLoop {
  public:
    using Serve = std::function<void(int connection)>;

    LoopbackAcceptLoop(int backlog, Serve serve) : serve_(std::move(serve)) {
        std::tie(listener_, port_) = bindLoopbackSocket(backlog);
        if (::pipe2(stopPipe_, O_CLOEXEC) != 0) {
            ::close(listener_);
            throw std::system_error(errno, std::generic_category(), "pipe");
        }
        thread_ = std::thread([this] { run(); });
    }

    ~LoopbackAcceptLoop() {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(stopPipe_[1], &byte, 1);
        thread_.join();
        ::close(listener_);
        ::close(stopPipe_[0]);
        ::close(stopPipe_[1]);
    }
    LoopbackAcceptLoop(const LoopbackAcceptLoop&) = delete;
    LoopbackAcceptLoop& operator=(const LoopbackAcceptLoop&) = delete;

    std::uint16_t port() const { return port_; }
    int stopDescriptor() const { return stopPipe_[0]; }

  private:
    void run() {
        while (true) {
            pollfd entries[2] = {{listener_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
            if (::poll(entries, 2, -1) < 0 && errno != EINTR) {
                return;
            }
            if (entries[1].revents != 0) {
                return;
            }
            if ((entries[0].revents & POLLIN) == 0) {
                continue;
            }
            const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection >= 0) {
                serve_(connection);
            }
        }
    }

    Serve serve_;
    int listener_ = -1;
    int stopPipe_[2] = {-1, -1};
    std::uint16_t port_ = 0;
    std::thread thread_;
};

// An HTTP server on 127.0.0.1 and an ephemeral port, on a thread of its own, serving a set number
// of connections one after the other. For each it reads one request (headers and a Content-Length
// body), records it and lets the responder write whatever it likes to the socket. Every wait is
// bounded, so a client that never comes or never finishes cannot keep it (or the test) alive: it
// gives up after `patience`.
class LoopbackHTTPServer {
  public:
    using Responder = std::function<void(int socket, const RecordedHTTPRequest& request)>;

    // Serves `connections` connections one after the other, each with the same responder.
    explicit LoopbackHTTPServer(Responder responder,
                                std::chrono::milliseconds patience = std::chrono::seconds(20),
                                std::size_t connections = 1)
        : responder_(std::move(responder)), patience_(patience), connections_(connections) {
        std::tie(listener_, port_) = bindLoopbackSocket(/*backlog=*/4);
        thread_ = std::thread([this] {
            for (std::size_t served = 0; served < connections_ && serveOneConnection(); ++served) {
            }
        });
    }

    ~LoopbackHTTPServer() {
        if (thread_.joinable()) {
            thread_.join();
        }
        ::close(listener_);
    }
    LoopbackHTTPServer(const LoopbackHTTPServer&) = delete;
    LoopbackHTTPServer& operator=(const LoopbackHTTPServer&) = delete;

    std::uint16_t port() const { return port_; }
    std::string baseURL() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // Waits for the connection to be served; absent when no complete request came.
    const std::optional<RecordedHTTPRequest>& request() {
        if (thread_.joinable()) {
            thread_.join();
        }
        return request_;
    }

    // Waits for every connection to be served; the complete requests in the order they came.
    const std::vector<RecordedHTTPRequest>& requests() {
        if (thread_.joinable()) {
            thread_.join();
        }
        return requests_;
    }

    // The head of a reply whose body follows in chunks (see chunk()), with extra header lines
    // ("Name: value\r\n" each).
    static std::string chunkedHead(int status, const std::string& extraHeaders = "") {
        return "HTTP/1.1 " + std::to_string(status) +
               " Status\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n" + extraHeaders +
               "\r\n";
    }

    // One chunk of a chunked body; the client hands each chunk on as a piece of its own.
    static std::string chunk(const std::string& bytes) {
        char size[20];
        std::snprintf(size, sizeof size, "%zx", bytes.size());
        return std::string(size) + "\r\n" + bytes + "\r\n";
    }

    static std::string lastChunk() { return "0\r\n\r\n"; }

    // A complete reply with a body and "Connection: close".
    static std::string reply(int status, const std::string& body,
                             const std::string& contentType = "application/json") {
        return "HTTP/1.1 " + std::to_string(status) + " Status\r\nContent-Type: " + contentType +
               "\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }

    // A responder that answers every request with a complete reply, with extra header lines
    // ("Name: value\r\n" each) before the body's.
    static Responder answering(int status, std::string body, std::string extraHeaders = "") {
        return [status, body = std::move(body), extraHeaders = std::move(extraHeaders)](
                   int socket, const RecordedHTTPRequest&) {
            writeAll(socket, "HTTP/1.1 " + std::to_string(status) + " Status\r\n" + extraHeaders +
                                 "Content-Length: " + std::to_string(body.size()) +
                                 "\r\nConnection: close\r\n\r\n" + body);
        };
    }

    // Holds the connection open until the client closes it (or a few seconds pass), as a peer
    // that has gone quiet does.
    static void waitForClientToLeave(int socket) {
        pollfd entry{socket, POLLIN, 0};
        char byte = 0;
        while (::poll(&entry, 1, 5000) > 0 && ::recv(socket, &byte, 1, 0) > 0) {
        }
    }

    static void writeAll(int socket, const std::string& bytes) {
        std::size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t count =
                ::send(socket, bytes.data() + written, bytes.size() - written, MSG_NOSIGNAL);
            if (count <= 0) {
                return;
            }
            written += static_cast<std::size_t>(count);
        }
    }

    using SteadyClock = std::chrono::steady_clock;

    // Whether `socket` has something to read before `deadline`.
    static bool waitReadable(int socket, SteadyClock::time_point deadline) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd entry{socket, POLLIN, 0};
        return ::poll(&entry, 1, static_cast<int>(left.count())) > 0;
    }

    // Reads one request (headers and a Content-Length body) from a connection; absent when it
    // does not arrive complete before `deadline`.
    static std::optional<RecordedHTTPRequest> readRequest(int connection,
                                                          SteadyClock::time_point deadline) {
        std::string received;
        std::size_t headerEnd = std::string::npos;
        std::optional<std::size_t> bodyLength;
        char buffer[65536];
        while (true) {
            if (headerEnd == std::string::npos) {
                headerEnd = received.find("\r\n\r\n");
            }
            if (headerEnd != std::string::npos) {
                if (!bodyLength) {
                    bodyLength = contentLength(received.substr(0, headerEnd));
                }
                if (received.size() >= headerEnd + 4 + *bodyLength) {
                    return parse(received, headerEnd, *bodyLength);
                }
            }
            if (!waitReadable(connection, deadline)) {
                return std::nullopt;
            }
            const ssize_t count = ::recv(connection, buffer, sizeof buffer, 0);
            if (count <= 0) {
                return std::nullopt;
            }
            received.append(buffer, static_cast<std::size_t>(count));
        }
    }

  private:
    // False when no client came in time.
    bool serveOneConnection() {
        const SteadyClock::time_point deadline = SteadyClock::now() + patience_;
        if (!waitReadable(listener_, deadline)) {
            return false;
        }
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            return false;
        }
        if (std::optional<RecordedHTTPRequest> request = readRequest(connection, deadline)) {
            if (!request_) {
                request_ = request;
            }
            requests_.push_back(*request);
            responder_(connection, *request);
        }
        ::shutdown(connection, SHUT_WR);
        ::close(connection);
        return true;
    }

    static std::string lowered(std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    }

    static std::vector<std::pair<std::string, std::string>> headerLines(const std::string& head) {
        std::vector<std::pair<std::string, std::string>> headers;
        std::size_t start = head.find("\r\n");
        while (start != std::string::npos && start + 2 < head.size()) {
            const std::size_t end = head.find("\r\n", start + 2);
            const std::string line = head.substr(start + 2, end - start - 2);
            const std::size_t colon = line.find(':');
            if (colon != std::string::npos) {
                const std::size_t valueStart = line.find_first_not_of(' ', colon + 1);
                headers.emplace_back(lowered(line.substr(0, colon)), valueStart == std::string::npos
                                                                         ? ""
                                                                         : line.substr(valueStart));
            }
            start = end;
        }
        return headers;
    }

    static std::size_t contentLength(const std::string& head) {
        for (const auto& [name, value] : headerLines(head)) {
            if (name == "content-length") {
                return static_cast<std::size_t>(std::stoull(value));
            }
        }
        return 0;
    }

    static RecordedHTTPRequest parse(const std::string& received, std::size_t headerEnd,
                                     std::size_t bodyLength) {
        const std::string head = received.substr(0, headerEnd);
        const std::string requestLine = head.substr(0, head.find("\r\n"));
        const std::size_t firstBlank = requestLine.find(' ');
        const std::size_t secondBlank = requestLine.find(' ', firstBlank + 1);
        RecordedHTTPRequest request;
        request.method = requestLine.substr(0, firstBlank);
        request.target = requestLine.substr(firstBlank + 1, secondBlank - firstBlank - 1);
        request.headers = headerLines(head);
        request.body = received.substr(headerEnd + 4, bodyLength);
        return request;
    }

    Responder responder_;
    std::chrono::milliseconds patience_;
    std::size_t connections_ = 1;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::thread thread_;
    std::optional<RecordedHTTPRequest> request_;
    std::vector<RecordedHTTPRequest> requests_;
};

// A loopback address on which nothing listens. The port stays bound (without listening) while
// the object lives, so no other test's server can take it and connections are refused.
class UnreachableLoopbackAddress {
  public:
    UnreachableLoopbackAddress() {
        std::tie(socket_, port_) = bindLoopbackSocket(/*backlog=*/std::nullopt);
    }
    ~UnreachableLoopbackAddress() { ::close(socket_); }
    UnreachableLoopbackAddress(const UnreachableLoopbackAddress&) = delete;
    UnreachableLoopbackAddress& operator=(const UnreachableLoopbackAddress&) = delete;

    std::string baseURL() const { return "http://127.0.0.1:" + std::to_string(port_); }

  private:
    int socket_ = -1;
    std::uint16_t port_ = 0;
};

}  // namespace pelm::testing
