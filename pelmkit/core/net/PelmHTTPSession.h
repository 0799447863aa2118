#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelm {

// Header fields in the order they came or go, names as written.
using PelmHTTPHeaders = std::vector<std::pair<std::string, std::string>>;

// The value of the first field called `name`, compared without regard to letter case as HTTP
// field names are.
std::optional<std::string> headerValue(const PelmHTTPHeaders& headers, std::string_view name);

// Whether `status` is one of the 2xx codes.
bool isSuccessStatus(int status);

struct PelmHTTPRequest {
    std::string method = "GET";
    std::string url;
    // Sent in this order; names as written.
    PelmHTTPHeaders headers;
    std::string body;
    // An idle time-out: the transfer fails when nothing moves for this long (connecting, sending
    // or waiting for the reply), never because a large upload takes long as a whole.
    std::chrono::milliseconds timeout{std::chrono::seconds(60)};
    // A reply body longer than this fails the transfer instead of growing without bound.
    std::size_t maximumBodySize = 16 * 1024 * 1024;
    // A deadline for the whole transfer, from connecting to the reply's last byte: a peer that
    // keeps the idle time-out at bay by dripping a byte now and then still cannot hold the
    // caller past it. Absent, only the idle time-out applies.
    std::optional<std::chrono::milliseconds> totalTimeout;
    // A stop request from another thread ends the transfer within about a second.
    std::stop_token stop;
};

struct PelmHTTPResponse {
    // Absent when what came back was not an HTTP response.
    std::optional<int> statusCode;
    std::string body;
    PelmHTTPHeaders headers;
};

// A transfer that did not complete: no connection, a broken connection, a time-out, a reply
// that is not HTTP, a body beyond its cap. what() is the transport's own description.
class PelmHTTPTransferError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The transfer ran out of time: nothing moved for the idle time-out, or the total deadline passed.
class PelmHTTPTransferTimedOut : public PelmHTTPTransferError {
  public:
    using PelmHTTPTransferError::PelmHTTPTransferError;
};

// The transfer was ended by a stop request of the request's own stop token.
class PelmHTTPTransferStopped : public PelmHTTPTransferError {
  public:
    PelmHTTPTransferStopped() : PelmHTTPTransferError("The request was stopped") {}
};

// Receives a reply as it arrives. Both calls may throw: the transfer stops and the exception
// reaches the caller of stream() as it was thrown.
class PelmHTTPStreamReceiver {
  public:
    virtual ~PelmHTTPStreamReceiver() = default;
    // Once, before any body bytes, with the final status and its header fields. False stops the
    // transfer at once; that is an end, not a failure.
    virtual bool receiveHead(int statusCode, const PelmHTTPHeaders& headers) = 0;
    // Each piece of the body in order, split wherever the network split it. False stops.
    virtual bool receiveBody(std::string_view bytes) = 0;
    // Asked now and then while the transfer waits for data; false stops it as above, so that a
    // consumer on another thread can end a stream that has gone quiet.
    virtual bool shouldContinue() { return true; }
};

// Sends one request and waits for its reply; what the kit's web clients take so that tests can
// answer in place of the network.
class PelmHTTPSession {
  public:
    virtual ~PelmHTTPSession() = default;
    // Blocks until the reply is complete. Throws PelmHTTPTransferError when the transfer fails;
    // any status code is a reply, not a failure.
    virtual PelmHTTPResponse send(const PelmHTTPRequest& request) = 0;
    // Hands the reply to `receiver` as it arrives and returns when it ends or the receiver stops
    // it. Failures throw as send() does; a reply that is not HTTP throws too. The body cap does
    // not apply: the receiver decides what it keeps. Sessions that cannot stream deliver the
    // whole reply from send() in one piece.
    virtual void stream(const PelmHTTPRequest& request, PelmHTTPStreamReceiver& receiver);
};

}  // namespace pelm
