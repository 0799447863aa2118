#include "pelmkit/core/credits/PelmLoopbackHTTP.h"

#include "pelmkit/core/localization/PelmLanguage.h"
#include "pelmkit/core/localization/PelmLocalization.h"
#include "pelmkit/core/net/PelmURLComponents.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <openssl/crypto.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <list>
#include <map>
#include <stdexcept>
#include <vector>

namespace pelm::PelmLoopbackHTTP {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Caps one client's request: readAvailable never asks recv for more than the room left below it,
// and isCompleteRequest counts reaching it as complete, so a client that never sends CRLF is cut
// off at 8192 bytes.
constexpr std::size_t kMaximumRequestBytes = 8192;
// pollMilliseconds clamps every loop poll between these two bounds: 30 ms left polls for 100 ms,
// and 90 s left polls for 60000 ms, after which the loop polls again.
constexpr milliseconds kShortestPoll{100};
constexpr milliseconds kLongestPoll{60000};
// The total time writeRawResponse may spend on one response, counted from its first send.
constexpr milliseconds kWriteBudget{5000};

using WaitResult = std::variant<PelmLoopbackCallbackHit, PelmCreditsError>;

// Owns one accepted connection and closes it on destruction unless release() has handed it on.
class ClientSocket {
  public:
    explicit ClientSocket(int fd) : fd_(fd) {}
    ~ClientSocket() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // The moved-from socket is left at -1, so only one owner ever closes the descriptor;
    // PendingClient relies on this when it is moved out of the list.
    ClientSocket(ClientSocket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    ClientSocket(const ClientSocket&) = delete;
    ClientSocket& operator=(const ClientSocket&) = delete;

    int get() const { return fd_; }
    // Gives up ownership without closing; used only when a redirect becomes a hit, so that the
    // caller can answer it.
    int release() { return std::exchange(fd_, -1); }

  private:
    int fd_;
};

// Closes the half-set-up socket before the error is built, so a throw from bindEphemeralLoopback
// leaves no descriptor open.
PelmCreditsError bindFailure(std::string_view en, std::string_view tr, int socket) {
    if (socket >= 0) {
        ::close(socket);
    }
    return PelmCreditsError::signInFailed(pelmText(en, tr));
}

// Errors accept(2) passes on from a connection that broke before it was taken; its manual says
// to treat them like EAGAIN.
bool isTransientAcceptError(int error) {
    // Any code not listed here, such as running out of descriptors, makes blockingAcceptLoop end
    // the wait with an accept error.
    switch (error) {
        case EINTR:
        case EAGAIN:
#if EWOULDBLOCK != EAGAIN
        case EWOULDBLOCK:
#endif
        case ECONNABORTED:
        case EPROTO:
        case ENETDOWN:
        case ENOPROTOOPT:
        case EHOSTDOWN:
        case ENONET:
        case EHOSTUNREACH:
        case EOPNOTSUPP:
        case ENETUNREACH:
            return true;
        default:
            return false;
    }
}

// The default acceptConnection. Accepted sockets are non-blocking, so recv in readAvailable
// returns EAGAIN instead of stalling the whole loop.
int acceptNonBlocking(int listenFD) {
    return ::accept4(listenFD, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
}

// A negative time left also yields 100, so an overdue client deadline makes poll return after at
// least 100 ms rather than spinning.
int pollMilliseconds(Clock::duration left) {
    const auto wanted = std::chrono::duration_cast<milliseconds>(left);
    return static_cast<int>(std::clamp(wanted, kShortestPoll, kLongestPoll).count());
}

// Waits until `fd` has `events` or the signal's pipe wakes; false on time-out or cancel.
bool waitFor(int fd, short events, Clock::time_point deadline,
             const PelmLoopbackCancelSignal& cancelSignal) {
    // fire() sets the flag under its lock before it writes to the pipe, so when the pipe wakes
    // poll, the flag checked here is already set and the loop ends. Each poll lasts at most
    // kLongestPoll, and EINTR just loops.
    while (!cancelSignal.isCancelled()) {
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd entries[2] = {{fd, events, 0}, {cancelSignal.readFD(), POLLIN, 0}};
        // With no pipe, only `fd` is polled and cancellation is seen at the next wake-up.
        const nfds_t count = entries[1].fd == -1 ? 1 : 2;
        const int ready =
            ::poll(entries, count, static_cast<int>(std::min(left, kLongestPoll).count()));
        if (ready < 0 && errno != EINTR) {
            return false;
        }
        // Any revents counts, POLLERR and POLLHUP included; the caller's next send then fails and
        // it gives up.
        if (ready > 0 && entries[0].revents != 0) {
            return true;
        }
    }
    return false;
}

// Works one character at a time, so an existing "&amp;" becomes "&amp;amp;" rather than being left
// alone; single quotes pass through unchanged.
std::string htmlEscaped(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// The query's items that have a value; a name given twice keeps its last value. Values that are
// not UTF-8 once decoded count as absent.
std::map<std::string, std::string> queryValues(std::string_view query) {
    // For example, "state=x&b&code=&state=y" gives state "y" and code "", and skips "b" because it
    // has no '='.
    std::map<std::string, std::string> values;
    std::string_view rest = query;
    while (!rest.empty()) {
        const std::size_t end = rest.find('&');
        const std::string_view item = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        std::string name = percentDecoded(item.substr(0, equals));
        std::string value = percentDecoded(item.substr(equals + 1));
        if (unicode::isValidUTF8(name) && unicode::isValidUTF8(value)) {
            values[std::move(name)] = std::move(value);
        } else {
            // A later item whose decoded name or value is not UTF-8 also removes an earlier valid
            // value of the same name.
            values.erase(name);
        }
    }
    return values;
}

std::optional<std::string> valueOf(const std::map<std::string, std::string>& values,
                                   const std::string& name) {
    const auto found = values.find(name);
    return found == values.end() ? std::nullopt : std::optional(found->second);
}

// Lengths are compared openly; for equal lengths, CRYPTO_memcmp takes the same time wherever the
// bytes differ.
bool equalInConstantTime(std::string_view left, std::string_view right) {
    return left.size() == right.size() &&
           CRYPTO_memcmp(left.data(), right.data(), left.size()) == 0;
}

// Does not close the connection; the caller's ClientSocket closes it when it goes out of scope.
void answer(int clientFD, int status, std::string_view reason, std::string_view title,
            std::string_view message, std::string_view colour) {
    writeRawResponse(clientFD, resultPage(status, reason, title, message, colour));
}

// Absent: the connection has been answered and closed, and the wait goes on.
using Served = std::optional<WaitResult>;

Served keepWaiting() {
    return std::nullopt;
}

// The request target of the first request line of what a client sent; `nothing` when the bytes
// are not UTF-8 or the line has fewer than two words.
std::pair<ReadOutcome, std::string> requestTargetOf(const std::string& received) {
    // For "GET /cb?code=a HTTP/1.1\r\n" the words are GET, /cb?code=a and HTTP/1.1, and the target
    // is the second. Runs of spaces yield no empty words. Without CRLF (the cap was reached), the
    // whole buffer counts as the line.
    if (!unicode::isValidUTF8(received)) {
        return {ReadOutcome::nothing, {}};
    }
    const std::string_view firstLine = std::string_view(received).substr(0, received.find("\r\n"));
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start < firstLine.size()) {
        const std::size_t end = std::min(firstLine.find(' ', start), firstLine.size());
        if (end > start) {
            pieces.push_back(firstLine.substr(start, end - start));
        }
        start = end + 1;
    }
    if (pieces.size() < 2) {
        return {ReadOutcome::nothing, {}};
    }
    return {ReadOutcome::target, std::string(pieces[1])};
}

// Whether a client has sent all that is read of it: a whole line of UTF-8, or the cap.
bool isCompleteRequest(const std::string& received) {
    // A CRLF that is present but followed or preceded by invalid UTF-8, such as a character split
    // between reads, keeps the read going until the cap or the end of the connection.
    return received.size() >= kMaximumRequestBytes ||
           (received.find("\r\n") != std::string::npos && unicode::isValidUTF8(received));
}

// A connection whose request line is still coming.
struct PendingClient {
    PendingClient(int fd, Clock::time_point until) : socket(fd), deadline(until) {}

    ClientSocket socket;
    Clock::time_point deadline;
    std::string received;
};

// Reads what a client has sent so far; true once it has said all that is read of it (a whole
// line, the cap, or the end of its connection).
bool readAvailable(PendingClient& client) {
    // The recv size shrinks as `received` grows, so it never exceeds the cap: with 8000 bytes
    // held, at most 192 more are read.
    char buffer[kMaximumRequestBytes];
    while (!isCompleteRequest(client.received)) {
        const ssize_t count =
            ::recv(client.socket.get(), buffer, kMaximumRequestBytes - client.received.size(), 0);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return false;
        }
        // Zero means the peer closed; other errors also end the read, and the bytes held so far
        // are answered.
        if (count <= 0) {
            return true;
        }
        client.received.append(buffer, static_cast<std::size_t>(count));
    }
    return true;
}

// One connection's request: the table of answers in the order they are tried. The state is
// checked before anything else the redirect says, so that a forged "error" cannot end the sign-in
// either.
Served answerRequest(ClientSocket& client, const std::string& received,
                     const std::string& expectedState, PelmLanguage language) {
    // A Served value ends the wait: either a hit, whose socket has been released, or the
    // redirect's error. Every other request is answered here and closed by the caller's
    // ClientSocket.
    const auto [outcome, target] = requestTargetOf(received);
    if (outcome != ReadOutcome::target) {
        return keepWaiting();
    }
    const std::optional<PelmURLComponents> url =
        PelmURLComponents::parse("http://127.0.0.1" + target);
    if (!url) {
        answer(client.get(), 400, "Bad Request",
               pelmText("Invalid request", "Geçersiz istek", {}, language),
               pelmText("You can close this tab and try again.",
                        "Bu sekmeyi kapatıp yeniden deneyebilirsiniz.", {}, language),
               redColour);
        return keepWaiting();
    }
    // Browsers' automatic fetches get an empty 204 answer before the state is checked, so they
    // never see an error page.
    if (url->path == "/favicon.ico" || url->path == "/robots.txt") {
        writeRawResponse(client.get(), noContentResponse);
        return keepWaiting();
    }
    const std::map<std::string, std::string> values =
        queryValues(url->percentEncodedQuery ? *url->percentEncodedQuery : std::string_view());
    // A missing state becomes "", which never matches, because blockingAcceptLoop rejects an empty
    // expectedState up front.
    const std::string state = unicode::trimmed(valueOf(values, "state").value_or(""));
    if (!equalInConstantTime(state, expectedState)) {
        answer(client.get(), 400, "Bad Request",
               pelmText("Connection verification failed", "Bağlantı doğrulanamadı", {}, language),
               pelmText("Security state mismatch. Please close this tab and try again.",
                        "Güvenlik durumu uyuşmadı. Bu sekmeyi kapatıp yeniden deneyebilirsiniz.",
                        {}, language),
               redColour);
        return keepWaiting();
    }
    if (const std::optional<std::string> error = valueOf(values, "error");
        error && !error->empty()) {
        // error_description is preferred; without it, the error code itself is the message. The
        // page escapes it, while the returned error carries it raw.
        const std::string message = valueOf(values, "error_description").value_or(*error);
        answer(client.get(), 400, "Bad Request",
               pelmText("Connection declined", "Bağlantı reddedildi", {}, language), message,
               redColour);
        return Served(PelmCreditsError::signInFailed(message));
    }
    // A code that is empty or only whitespace gets an amber page and the wait goes on, so the user
    // can retry in the same wait.
    const std::string code = unicode::trimmed(valueOf(values, "code").value_or(""));
    if (code.empty()) {
        answer(client.get(), 400, "Bad Request",
               pelmText("Missing authorization code", "Yetkilendirme kodu eksik", {}, language),
               pelmText("You can close this tab and try connecting again.",
                        "Bu sekmeyi kapatıp yeniden bağlanmayı deneyebilirsiniz.", {}, language),
               amberColour);
        return keepWaiting();
    }
    return Served(PelmLoopbackCallbackHit{code, client.release()});
}

}  // namespace

// Port 0 lets the kernel choose a port, and getsockname reads back the one it chose. The result of
// SO_REUSEADDR is not checked, and the backlog holds 8 connections.
Listener bindEphemeralLoopback() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        throw bindFailure("Could not open local loopback socket.",
                          "Yerel bağlantı soketi açılamadı.", fd);
    }
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        throw bindFailure("Could not bind loopback callback port.",
                          "Yerel geri çağrı portu bağlanamadı.", fd);
    }
    if (::listen(fd, 8) != 0) {
        throw bindFailure("Could not listen on loopback callback port.",
                          "Yerel geri çağrı portu dinlenemedi.", fd);
    }
    socklen_t length = sizeof address;
    // A port still read as 0 is treated as a failure, so the caller never gets port 0.
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ntohs(address.sin_port) == 0) {
        throw bindFailure("Could not determine assigned loopback port.",
                          "Atanan yerel port okunamadı.", fd);
    }
    return {fd, ntohs(address.sin_port)};
}

std::variant<PelmLoopbackCallbackHit, PelmCreditsError> blockingAcceptLoop(
    int listenFD, const std::string& expectedState, double timeoutSeconds,
    PelmLoopbackCancelSignal& cancelSignal, const PelmLoopbackWaitOptions& options) {
    // Also guarantees that a missing state in a redirect, read as "", can never match.
    if (expectedState.empty()) {
        throw std::invalid_argument(
            "A loopback sign-in needs a state to check the redirect against.");
    }
    const PelmLanguage language = PelmLanguage::current();
    // NaN becomes 0 and then falls to minimumWait, as do -infinity and 0.2 s against the 1000 ms
    // default; 120 gives 120 s.
    const auto requested =
        std::chrono::duration<double>(std::isnan(timeoutSeconds) ? 0.0 : timeoutSeconds);
    // Values above 3.0e9 seconds, infinity included, are clamped so that the cast into
    // Clock::duration and the deadline addition stay in range.
    const Clock::duration wait = requested > options.minimumWait
                                     ? std::chrono::duration_cast<Clock::duration>(std::min(
                                           requested, std::chrono::duration<double>(3.0e9)))
                                     : Clock::duration(options.minimumWait);
    const Clock::time_point deadline = Clock::now() + wait;
    const auto acceptConnection = options.acceptConnection
                                      ? options.acceptConnection
                                      : std::function<int(int)>(acceptNonBlocking);

    // A signal fired before the call ends it before any connection is accepted.
    if (cancelSignal.isCancelled()) {
        return PelmCreditsError::signInCancelled();
    }
    // Browsers open spare connections they may never use, and anything on this machine can
    // connect: every client is served at once, each within its own budget, so that idle ones
    // cannot keep the real redirect waiting. Beyond the cap, new ones wait in the listen queue.
    std::list<PendingClient> clients;
    // A cap of 0 is raised to 1, so the listener is still polled.
    const std::size_t maximumClients = std::max<std::size_t>(options.maximumClients, 1);
    while (true) {
        const Clock::time_point now = Clock::now();
        if (now >= deadline) {
            return PelmCreditsError::signInTimedOut();
        }
        // A client out of time is answered with whatever it sent. An empty buffer yields no target
        // and is closed without a page, but a full request line lacking CRLF can still be a hit.
        for (auto client = clients.begin(); client != clients.end();) {
            if (now < client->deadline) {
                ++client;
                continue;
            }
            // Out of time: what the client sent so far is all it said.
            PendingClient spent = std::move(*client);
            client = clients.erase(client);
            if (Served served =
                    answerRequest(spent.socket, spent.received, expectedState, language)) {
                return std::move(*served);
            }
        }
        // Poll wakes at the earliest client deadline, so expired clients are answered promptly
        // (within the 100 ms floor).
        Clock::time_point wakeUp = deadline;
        std::vector<pollfd> entries;
        // Entry 0 is the cancel pipe (poll ignores -1), entry 1 is the listener, or -1 at the cap
        // so new connections stay queued, and entries from 2 onwards follow the list order, which
        // the read loop below relies on.
        entries.push_back({cancelSignal.readFD(), POLLIN, 0});
        const bool accepting = clients.size() < maximumClients;
        entries.push_back({accepting ? listenFD : -1, POLLIN, 0});
        for (const PendingClient& client : clients) {
            entries.push_back({client.socket.get(), POLLIN, 0});
            wakeUp = std::min(wakeUp, client.deadline);
        }
        const int ready = ::poll(entries.data(), entries.size(), pollMilliseconds(wakeUp - now));
        if (ready < 0 && errno != EINTR) {
            return PelmCreditsError::signInFailed("Loopback poll error (" + std::to_string(errno) +
                                                  ").");
        }
        // The pipe is never drained, so once fired it stays readable and every later round ends
        // here.
        if (cancelSignal.isCancelled() || (entries[0].fd != -1 && entries[0].revents != 0)) {
            return PelmCreditsError::signInCancelled();
        }
        // Zero or EINTR: nothing to read, so the loop goes back to check deadlines.
        if (ready <= 0) {
            continue;
        }
        // The index advances for every client, whether kept or erased, so entries[index] stays
        // aligned with the list; accepted clients are added only after this loop.
        std::size_t index = 2;
        for (auto client = clients.begin(); client != clients.end(); ++index) {
            // readAvailable returns false only on EAGAIN, so the client stays until more bytes
            // arrive or its budget runs out.
            if (entries[index].revents == 0 || !readAvailable(*client)) {
                ++client;
                continue;
            }
            PendingClient complete = std::move(*client);
            client = clients.erase(client);
            if (Served served =
                    answerRequest(complete.socket, complete.received, expectedState, language)) {
                return std::move(*served);
            }
        }
        // At most one accept per round; the listener stays readable, so further queued connections
        // are taken on later rounds.
        if (accepting && (entries[1].revents & POLLIN) != 0) {
            const int accepted = acceptConnection(listenFD);
            if (accepted < 0 && !isTransientAcceptError(errno)) {
                return PelmCreditsError::signInFailed("Loopback accept error (" +
                                                      std::to_string(errno) + ").");
            }
            if (accepted >= 0) {
                // A client's budget never reaches past the wait's deadline, and at that deadline
                // the loop returns a time-out before expiring clients.
                clients.emplace_back(accepted,
                                     std::min(deadline, Clock::now() + options.clientReadBudget));
            }
        }
    }
}

PelmLoopbackCallbackHit awaitCallback(int listenFD, const std::string& expectedState,
                                      double timeoutSeconds, PelmLoopbackCancelSignal& cancelSignal,
                                      std::stop_token stop,
                                      const PelmLoopbackWaitOptions& options) {
    // A stop already requested runs the callback at once; it is removed when onStop is destroyed
    // on return, so a later stop does nothing.
    const std::stop_callback onStop(stop, [&cancelSignal] { cancelSignal.fire(); });
    WaitResult result =
        blockingAcceptLoop(listenFD, expectedState, timeoutSeconds, cancelSignal, options);
    if (PelmCreditsError* error = std::get_if<PelmCreditsError>(&result)) {
        throw *error;
    }
    return std::get<PelmLoopbackCallbackHit>(std::move(result));
}

// MSG_NOSIGNAL makes a closed tab give EPIPE instead of SIGPIPE. Partial sends resume from
// `written`. neverFired is never fired, so waitFor ends only on writability, time-out or poll
// error. A send returning 0 or any other error stops without retrying.
void writeRawResponse(int clientFD, std::string_view response) {
    const Clock::time_point deadline = Clock::now() + kWriteBudget;
    const PelmLoopbackCancelSignal neverFired;
    std::size_t written = 0;
    while (written < response.size()) {
        const ssize_t count =
            ::send(clientFD, response.data() + written, response.size() - written, MSG_NOSIGNAL);
        if (count > 0) {
            written += static_cast<std::size_t>(count);
            continue;
        }
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) &&
            waitFor(clientFD, POLLOUT, deadline, neverFired)) {
            continue;
        }
        return;
    }
}

// reason and accentColour are inserted unescaped; every call in this file passes fixed reasons and
// the header's colour constants.
std::string resultPage(int status, std::string_view reason, std::string_view title,
                       std::string_view message, std::string_view accentColour) {
    const std::string escapedTitle = htmlEscaped(title);
    std::string body = "<!doctype html>\n<html lang=\"en\">\n<head><meta charset=\"utf-8\"><title>";
    body += escapedTitle;
    body +=
        "</title></head>\n<body style=\"font-family:-apple-system,BlinkMacSystemFont,system-ui,"
        "sans-serif;background:#0d0e1a;color:#f8fafc;padding:48px;text-align:center;line-height:"
        "1.5\">\n<div style=\"max-width:460px;margin:0 auto;padding:28px;border-radius:16px;"
        "background:rgba(255,255,255,0.06);border:1px solid rgba(255,255,255,0.14)\">\n<h2 "
        "style=\"color:";
    body += accentColour;
    body += ";margin:0 0 12px 0\">";
    body += escapedTitle;
    body += "</h2>\n<p style=\"color:rgba(255,255,255,0.78);margin:0\">";
    body += htmlEscaped(message);
    body += "</p>\n</div>\n</body>\n</html>";
    std::string response = "HTTP/1.1 " + std::to_string(status) + " ";
    response += reason;
    response += "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: ";
    // std::string size counts bytes, so multibyte UTF-8 text, such as the Turkish messages, gets
    // the right Content-Length.
    response += std::to_string(body.size());
    response += "\r\nConnection: close\r\n\r\n";
    response += body;
    return response;
}

}  // namespace pelm::PelmLoopbackHTTP
