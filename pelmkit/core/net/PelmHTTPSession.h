#pragma once

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace pelm {

struct PelmHTTPRequest {
    std::string method = "GET";
    std::string url;
    // Sent in this order; names as written.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // An idle time-out: the transfer fails when nothing moves for this long (connecting, sending
    // or waiting for the reply), never because a large upload takes long as a whole.
    std::chrono::seconds timeout{60};
};

struct PelmHTTPResponse {
    // Absent when what came back was not an HTTP response.
    std::optional<int> statusCode;
    std::string body;
};

// A transfer that did not complete: no connection, a broken connection, a time-out, a reply
// that is not HTTP. what() is the transport's own description.
class PelmHTTPTransferError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Sends one request and waits for its reply; what the kit's web clients take so that tests can
// answer in place of the network.
class PelmHTTPSession {
  public:
    virtual ~PelmHTTPSession() = default;
    // Blocks until the reply is complete. Throws PelmHTTPTransferError when the transfer fails;
    // any status code is a reply, not a failure.
    virtual PelmHTTPResponse send(const PelmHTTPRequest& request) = 0;
};

}  // namespace pelm
