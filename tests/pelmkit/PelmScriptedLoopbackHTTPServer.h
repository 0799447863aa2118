#pragma once

#include "tests/pelmkit/PelmLoopbackHTTPServer.h"

#include <atomic>
#include <mutex>

namespace pelm::testing {

// An HTTP server on 127.0.0.1 and an ephemeral port that serves connection after connection,
// one request each ("Connection: close"), until it is destroyed. The script answers each request
// with the bytes to write back (LoopbackHTTPServer::reply, or anything else); every request is
// recorded in arrival order. Stands in for peers that a client talks to several times: a model
// server across the turns of an agent run, the agent browser's API.
class ScriptedLoopbackHTTPServer {
  public:
    using Script = std::function<std::string(const RecordedHTTPRequest& request)>;

    explicit ScriptedLoopbackHTTPServer(Script script) : script_(std::move(script)) {
        std::tie(listener_, port_) = bindLoopbackSocket(/*backlog=*/8);
        thread_ = std::thread([this] { serve(); });
    }

    ~ScriptedLoopbackHTTPServer() {
        stopping_ = true;
        thread_.join();
        ::close(listener_);
    }
    ScriptedLoopbackHTTPServer(const ScriptedLoopbackHTTPServer&) = delete;
    ScriptedLoopbackHTTPServer& operator=(const ScriptedLoopbackHTTPServer&) = delete;

    std::uint16_t port() const { return port_; }
    std::string baseURL() const { return "http://127.0.0.1:" + std::to_string(port_); }

    std::vector<RecordedHTTPRequest> requests() const {
        const std::lock_guard lock(mutex_);
        return requests_;
    }

    // Waits until `count` requests have been answered; false when they have not after `limit`
    // (a stop for a hang, never a measured duration).
    bool waitForRequests(std::size_t count,
                         std::chrono::milliseconds limit = std::chrono::seconds(20)) const {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (answered_.load() < count) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

  private:
    void serve() {
        while (!stopping_) {
            pollfd entry{listener_, POLLIN, 0};
            if (::poll(&entry, 1, 20) <= 0) {
                continue;
            }
            const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) {
                continue;
            }
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            if (std::optional<RecordedHTTPRequest> request =
                    LoopbackHTTPServer::readRequest(connection, deadline)) {
                {
                    const std::lock_guard lock(mutex_);
                    requests_.push_back(*request);
                }
                LoopbackHTTPServer::writeAll(connection, script_(*request));
                ++answered_;
            }
            ::shutdown(connection, SHUT_WR);
            ::close(connection);
        }
    }

    Script script_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<std::size_t> answered_{0};
    mutable std::mutex mutex_;
    std::vector<RecordedHTTPRequest> requests_;
    std::thread thread_;
};

}  // namespace pelm::testing
