#pragma once

#include "tests/pelmkit/PelmLoopbackHTTPServer.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace test_support {

// One scripted answer of the loopback gateway: a status and a JSON body, or raw bytes written as
// they are (for replies that are not HTTP).
struct GatewayReply {
    int status = 200;
    std::string body;
    std::string raw;
};

// A gateway of our own on 127.0.0.1 and an ephemeral port for the credits account's tests:
// routes by method and path (the query aside), scripted replies and sequences, and every request
// recorded. Serves one connection at a time on a thread of its own until it is destroyed.
class LoopbackGateway {
  public:
    using Request = pelm::testing::RecordedHTTPRequest;
    using Handler = std::function<GatewayReply(const Request&)>;

    LoopbackGateway() = default;
    LoopbackGateway(const LoopbackGateway&) = delete;
    LoopbackGateway& operator=(const LoopbackGateway&) = delete;

    std::string baseURL() const { return "http://127.0.0.1:" + std::to_string(loop_.port()); }

    void route(const std::string& method, const std::string& path, Handler handler) {
        const std::lock_guard<std::mutex> guard(lock_);
        routes_[method + " " + path] = std::move(handler);
    }

    // Answers the requests to one route with `replies` in turn, the last one from then on.
    void script(const std::string& method, const std::string& path,
                std::vector<GatewayReply> replies) {
        auto next = std::make_shared<std::size_t>(0);
        route(method, path, [replies = std::move(replies), next](const Request&) {
            const std::size_t index = std::min(*next, replies.size() - 1);
            ++*next;
            return replies[index];
        });
    }

    void reply(const std::string& method, const std::string& path, int status,
               const std::string& body) {
        script(method, path, {GatewayReply{status, body, {}}});
    }

    std::vector<Request> requests() const {
        const std::lock_guard<std::mutex> guard(lock_);
        return requests_;
    }

    std::vector<Request> requestsTo(const std::string& path) const {
        std::vector<Request> matching;
        for (const Request& request : requests()) {
            if (pathOf(request.target) == path) {
                matching.push_back(request);
            }
        }
        return matching;
    }

  private:
    static std::string pathOf(const std::string& target) {
        return target.substr(0, target.find('?'));
    }

    void serve(int connection) {
        answer(connection);
        ::shutdown(connection, SHUT_WR);
        ::close(connection);
    }

    void answer(int connection) {
        using Server = pelm::testing::LoopbackHTTPServer;
        const auto request = Server::readRequest(
            connection, std::chrono::steady_clock::now() + std::chrono::seconds(5));
        if (!request) {
            return;
        }
        Handler handler;
        {
            const std::lock_guard<std::mutex> guard(lock_);
            requests_.push_back(*request);
            const auto found = routes_.find(request->method + " " + pathOf(request->target));
            if (found != routes_.end()) {
                handler = found->second;
            }
        }
        const GatewayReply reply =
            handler ? handler(*request) : GatewayReply{404, R"({"error":"not_found"})", {}};
        Server::writeAll(connection,
                         reply.raw.empty() ? Server::reply(reply.status, reply.body) : reply.raw);
    }

    mutable std::mutex lock_;
    std::map<std::string, Handler> routes_;
    std::vector<Request> requests_;
    pelm::testing::LoopbackAcceptLoop loop_{/*backlog=*/16,
                                            [this](int connection) { serve(connection); }};
};

}  // namespace test_support
