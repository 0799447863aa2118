#pragma once

#include "pelmkit/core/credits/PelmCreditsError.h"
#include "pelmkit/core/credits/PelmLoopbackCancelSignal.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace pelm {

// A browser's redirect that carried the authorization code: `clientFD` is its connection, still
// open and not yet answered. Whoever receives a hit writes exactly one response on it and
// closes it.
struct PelmLoopbackCallbackHit {
    std::string code;
    int clientFD = -1;
};

// How a loopback wait treats its clients; the defaults are the real ones, tests shorten them.
struct PelmLoopbackWaitOptions {
    // The whole time one connection has to send its request line. It is a total, not a time-out
    // per read, so a client that trickles bytes cannot hold the wait; it never reaches past the
    // wait's own deadline.
    std::chrono::milliseconds clientReadBudget{5000};
    // The shortest wait, also for a time-out of 0, below 0 or not a number.
    std::chrono::milliseconds minimumWait{1000};
    // How many connections are read at once; more wait in the listen queue until one is done.
    std::size_t maximumClients = 16;
    // accept(2) on the listening socket; tests put transient failures in its place.
    std::function<int(int listenFD)> acceptConnection;
};

// The one-shot HTTP server that receives the browser's redirect of a proof-key sign-in on
// 127.0.0.1, and the small HTML pages it answers with.
namespace PelmLoopbackHTTP {

struct Listener {
    int fd = -1;
    std::uint16_t port = 0;
};

inline constexpr std::string_view noContentResponse =
    "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n";
inline constexpr std::string_view redColour = "#ff647c";
inline constexpr std::string_view amberColour = "#ffb84d";
inline constexpr std::string_view greenColour = "#3ee6a8";

// A listening socket on 127.0.0.1 and a port the system picks, non-blocking and close-on-exec
// (the browser opener's child must not keep the port alive). The caller closes it. Throws
// PelmCreditsError::signInFailed.
Listener bindEphemeralLoopback();

// Serves connections on `listenFD`, all that are open at once (up to the options' cap), each
// within its own read budget, until a redirect brings a code with `expectedState`, the
// deadline (the larger of `timeoutSeconds` and the minimum wait) passes, the signal fires, or
// the redirect carries an "error" with the right state. Stray requests are answered with a page
// or the 204 answer and the wait goes on; so is a redirect with a missing or wrong state, which
// anyone on this machine or any web page could send. Blocks the calling thread; returns the
// error instead of throwing it. An empty `expectedState` is a programming error
// (std::invalid_argument). The listening socket stays open.
std::variant<PelmLoopbackCallbackHit, PelmCreditsError> blockingAcceptLoop(
    int listenFD, const std::string& expectedState, double timeoutSeconds,
    PelmLoopbackCancelSignal& cancelSignal, const PelmLoopbackWaitOptions& options = {});

// blockingAcceptLoop, with a stop request on `stop` firing the signal; throws the error.
PelmLoopbackCallbackHit awaitCallback(int listenFD, const std::string& expectedState,
                                      double timeoutSeconds, PelmLoopbackCancelSignal& cancelSignal,
                                      std::stop_token stop = {},
                                      const PelmLoopbackWaitOptions& options = {});

enum class ReadOutcome { target, nothing };

// Writes all of `response`, waiting at most five seconds for a slow reader; failures are
// ignored (the browser gets a shorter answer or none).
void writeRawResponse(int clientFD, std::string_view response);

// An HTML page in a complete HTTP/1.1 response; title and message are escaped for HTML.
std::string resultPage(int status, std::string_view reason, std::string_view title,
                       std::string_view message, std::string_view accentColour);

}  // namespace PelmLoopbackHTTP

}  // namespace pelm
