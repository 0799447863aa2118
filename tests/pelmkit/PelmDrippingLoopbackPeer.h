#pragma once

#include "tests/pelmkit/PelmLoopbackHTTPServer.h"

#include <condition_variable>
#include <mutex>

namespace pelm::testing {

// A hostile HTTP peer on 127.0.0.1 and an ephemeral port: it answers every connection with a
// head that promises `bodyBytes` bytes and then drips them, one byte every `interval` (by default
// a minute's worth, a byte every tenth of a second, well inside any idle time-out the tests set),
// so that a client's idle time-out never fires. It serves connection after connection (one at a
// time) until it is destroyed.
//
// For each connection it records whether the client went away while bytes were still to come:
// a client with a deadline of its own does, a client that waits for the whole drip does not.
// That is what tests assert, never how long anything took.
//
// A peer that answers some requests at once and drips the rest (an API whose one endpoint
// hangs) gets a script through answerAtOnce().
class DrippingLoopbackPeer {
  public:
    struct Connection {
        RecordedHTTPRequest request;
        bool clientLeftEarly = false;
    };
    // The whole reply to write at once, or absent to drip.
    using Script = std::function<std::optional<std::string>(const RecordedHTTPRequest& request)>;

    explicit DrippingLoopbackPeer(
        std::size_t bodyBytes = 600,
        std::chrono::milliseconds interval = std::chrono::milliseconds(100), int status = 200)
        : bodyBytes_(bodyBytes),
          interval_(interval),
          status_(status),
          loop_(/*backlog=*/8, [this](int connection) { serve(connection); }) {}

    DrippingLoopbackPeer(const DrippingLoopbackPeer&) = delete;
    DrippingLoopbackPeer& operator=(const DrippingLoopbackPeer&) = delete;

    std::uint16_t port() const { return loop_.port(); }
    std::string baseURL() const { return "http://127.0.0.1:" + std::to_string(port()); }

    // Set before the client connects.
    void answerAtOnce(Script script) {
        const std::lock_guard hold(lock_);
        script_ = std::move(script);
    }

    // Waits until `count` connections have ended (a stop for a hang, not a measured time); the
    // ended connections in the order they came.
    std::vector<Connection> endedConnections(
        std::size_t count, std::chrono::seconds limit = std::chrono::seconds(90)) {
        std::unique_lock hold(lock_);
        ended_.wait_for(hold, limit, [&] { return connections_.size() >= count; });
        return connections_;
    }

    // Waits until `count` requests have come, whether their connections have ended or not (a
    // stop for a hang); how many have come.
    std::size_t requestsReceived(std::size_t count,
                                 std::chrono::seconds limit = std::chrono::seconds(90)) {
        std::unique_lock hold(lock_);
        ended_.wait_for(hold, limit, [&] { return requests_ >= count; });
        return requests_;
    }

  private:
    void serve(int connection) {
        std::optional<Connection> served = answer(connection);
        ::close(connection);
        if (served) {
            const std::lock_guard hold(lock_);
            connections_.push_back(std::move(*served));
            ended_.notify_all();
        }
    }

    // Absent when no request came or the peer was stopped.
    std::optional<Connection> answer(int connection) {
        const auto request = LoopbackHTTPServer::readRequest(
            connection, std::chrono::steady_clock::now() + std::chrono::seconds(10));
        if (!request) {
            return std::nullopt;
        }
        std::optional<std::string> whole;
        {
            const std::lock_guard hold(lock_);
            ++requests_;
            ended_.notify_all();
            if (script_) {
                whole = script_(*request);
            }
        }
        if (whole) {
            LoopbackHTTPServer::writeAll(connection, *whole);
            ::shutdown(connection, SHUT_WR);
            return Connection{*request, false};
        }
        return drip(connection, *request);
    }

    std::optional<Connection> drip(int connection, const RecordedHTTPRequest& request) {
        Connection served{request, false};
        LoopbackHTTPServer::writeAll(
            connection, "HTTP/1.1 " + std::to_string(status_) + " Status\r\nContent-Length: " +
                            std::to_string(bodyBytes_) + "\r\nConnection: close\r\n\r\n");
        for (std::size_t sent = 0; sent < bodyBytes_; ++sent) {
            pollfd entries[2] = {{connection, POLLIN | POLLRDHUP, 0},
                                 {loop_.stopDescriptor(), POLLIN, 0}};
            const int ready = ::poll(entries, 2, static_cast<int>(interval_.count()));
            if (ready > 0 && entries[1].revents != 0) {
                return std::nullopt;
            }
            if (ready > 0 && entries[0].revents != 0) {
                char byte = 0;
                if (::recv(connection, &byte, 1, MSG_DONTWAIT) <= 0) {
                    served.clientLeftEarly = true;
                    return served;
                }
            }
            if (::send(connection, "x", 1, MSG_NOSIGNAL) != 1) {
                served.clientLeftEarly = true;
                return served;
            }
        }
        return served;
    }

    std::size_t bodyBytes_;
    std::chrono::milliseconds interval_;
    int status_;
    std::mutex lock_;
    std::condition_variable ended_;
    std::vector<Connection> connections_;
    std::size_t requests_ = 0;
    Script script_;
    LoopbackAcceptLoop loop_;
};

}  // namespace pelm::testing
