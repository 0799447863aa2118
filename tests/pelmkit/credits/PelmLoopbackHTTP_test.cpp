#include "pelmkit/core/credits/PelmLoopbackHTTP.h"

#include "tests/pelmkit/credits/CreditsTestEnvironment.h"
#include "tests/pelmkit/credits/LoopbackBrowser.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <future>
#include <list>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>

namespace pelm {
namespace {

using namespace std::chrono_literals;
using test_support::LoopbackBrowser;
using Result = std::variant<PelmLoopbackCallbackHit, PelmCreditsError>;

constexpr const char* kState = "expected-state-value01";

class PelmLoopbackHTTPTest : public test_support::CreditsTestEnvironment {
  protected:
    void SetUp() override {
        CreditsTestEnvironment::SetUp();
        listener_ = PelmLoopbackHTTP::bindEphemeralLoopback();
    }
    void TearDown() override {
        ::close(listener_.fd);
        CreditsTestEnvironment::TearDown();
    }

    std::future<Result> startWaiting(double timeoutSeconds = 30,
                                     PelmLoopbackWaitOptions options = {}) {
        return std::async(std::launch::async, [this, timeoutSeconds, options] {
            return PelmLoopbackHTTP::blockingAcceptLoop(listener_.fd, kState, timeoutSeconds,
                                                        signal_, options);
        });
    }

    // The wait's result; a wait that does not end is failed and stopped, not waited for.
    Result finish(std::future<Result>& waiting) {
        if (waiting.wait_for(10s) != std::future_status::ready) {
            ADD_FAILURE() << "the wait did not end";
            signal_.fire();
        }
        return waiting.get();
    }

    static PelmCreditsError errorOf(const Result& result) {
        if (const PelmCreditsError* error = std::get_if<PelmCreditsError>(&result)) {
            return *error;
        }
        ::close(std::get<PelmLoopbackCallbackHit>(result).clientFD);
        ADD_FAILURE() << "the wait gave a hit";
        return PelmCreditsError::signInFailed("hit");
    }

    // Answers and closes the browser's connection of a hit, giving its code.
    static std::string codeOf(const Result& result) {
        if (const auto* hit = std::get_if<PelmLoopbackCallbackHit>(&result)) {
            PelmLoopbackHTTP::writeRawResponse(hit->clientFD, PelmLoopbackHTTP::noContentResponse);
            ::close(hit->clientFD);
            return hit->code;
        }
        ADD_FAILURE() << "the wait failed: " << std::get<PelmCreditsError>(result).what();
        return {};
    }

    std::string redirect(const std::string& query) const {
        return LoopbackBrowser::get("/callback?" + query);
    }

    PelmLoopbackHTTP::Listener listener_;
    PelmLoopbackCancelSignal signal_;
};

TEST_F(PelmLoopbackHTTPTest, ListensOnLoopbackOnlyAndKeepsItsSocketFromChildren) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(listener_.fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
    EXPECT_EQ(ntohl(address.sin_addr.s_addr), INADDR_LOOPBACK);
    EXPECT_EQ(ntohs(address.sin_port), listener_.port);
    EXPECT_NE(::fcntl(listener_.fd, F_GETFD) & FD_CLOEXEC, 0);
    EXPECT_NE(::fcntl(listener_.fd, F_GETFL) & O_NONBLOCK, 0);
}

TEST_F(PelmLoopbackHTTPTest, StrayRequestsAreAnsweredAndTheWaitGoesOn) {
    struct Case {
        std::string request;
        std::string statusLine;  // empty: dropped without an answer
        std::string pagePart;
    };
    const std::string stateItem = std::string("state=") + kState;
    const Case cases[] = {
        {LoopbackBrowser::get("/favicon.ico"), "HTTP/1.1 204 No Content", ""},
        {LoopbackBrowser::get("/robots.txt?code=c&" + stateItem), "HTTP/1.1 204 No Content", ""},
        {redirect("code=c"), "HTTP/1.1 400 Bad Request", "Connection verification failed"},
        {redirect("code=c&state="), "HTTP/1.1 400 Bad Request", "Connection verification failed"},
        {redirect("code=c&state=EXPECTED-STATE-VALUE01"), "HTTP/1.1 400 Bad Request",
         "Connection verification failed"},
        {redirect("code=c&state=expected-state-value0"), "HTTP/1.1 400 Bad Request",
         "Connection verification failed"},
        {redirect("error=access_denied"), "HTTP/1.1 400 Bad Request",
         "Connection verification failed"},
        {redirect("error=access_denied&state=forged"), "HTTP/1.1 400 Bad Request",
         "Connection verification failed"},
        {redirect("code=&" + stateItem), "HTTP/1.1 400 Bad Request", "#ffb84d"},
        {redirect("code=%20%0A&" + stateItem), "HTTP/1.1 400 Bad Request",
         "Missing authorization code"},
        {LoopbackBrowser::get("/a%zz"), "HTTP/1.1 400 Bad Request", "Invalid request"},
        {"GET\r\n\r\n", "", ""},
        {"\xff\xfe /x HTTP/1.1\r\n\r\n", "", ""},
    };
    PelmLoopbackWaitOptions options;
    // A request line that is not UTF-8 is read on until the client's budget runs out.
    options.clientReadBudget = 200ms;
    std::future<Result> waiting = startWaiting(30, options);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        LoopbackBrowser browser(listener_.port);
        ASSERT_TRUE(browser.send(c.request));
        const std::string reply = browser.reply();
        EXPECT_EQ(reply.substr(0, reply.find("\r\n")), c.statusLine);
        EXPECT_NE(reply.find(c.pagePart), std::string::npos) << reply;
    }
    LoopbackBrowser browser(listener_.port);
    ASSERT_TRUE(browser.send(redirect("code=%20the-code%0A&" + stateItem)));
    EXPECT_EQ(codeOf(finish(waiting)), "the-code");
}

TEST_F(PelmLoopbackHTTPTest, DeclinedRedirectWithTheRightStateEndsTheWait) {
    struct Case {
        std::string query;
        std::string pageMessage;
        std::string errorText;
    };
    const Case cases[] = {
        {"error=access_denied", ">access_denied</p>", "access_denied"},
        {"error=access_denied&error_description=", "margin:0\"></p>", ""},
        {"error=x&error_description=%3Cb%3Eno%3C%2Fb%3E", "&lt;b&gt;no&lt;/b&gt;", "<b>no</b>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        std::future<Result> waiting = startWaiting();
        LoopbackBrowser browser(listener_.port);
        ASSERT_TRUE(browser.send(redirect(c.query + "&state=" + kState)));
        const std::string reply = browser.reply();
        EXPECT_NE(reply.find("Connection declined"), std::string::npos);
        EXPECT_NE(reply.find(c.pageMessage), std::string::npos) << reply;
        const PelmCreditsError error = errorOf(finish(waiting));
        EXPECT_EQ(error, PelmCreditsError::signInFailed(c.errorText));
    }
}

TEST_F(PelmLoopbackHTTPTest, EmptyExpectedStateIsAProgrammingError) {
    EXPECT_THROW(PelmLoopbackHTTP::blockingAcceptLoop(listener_.fd, "", 1, signal_),
                 std::invalid_argument);
}

TEST_F(PelmLoopbackHTTPTest, ShortOrMeaninglessTimeOutsWaitTheMinimum) {
    PelmLoopbackWaitOptions options;
    options.minimumWait = 50ms;
    for (const double timeout : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN()}) {
        std::future<Result> waiting = startWaiting(timeout, options);
        EXPECT_EQ(errorOf(finish(waiting)), PelmCreditsError::signInTimedOut()) << timeout;
    }
}

TEST_F(PelmLoopbackHTTPTest, TricklingClientHoldsNeitherTheDeadlineNorTheRedirect) {
    PelmLoopbackWaitOptions options;
    options.clientReadBudget = 200ms;
    std::future<Result> waiting = startWaiting(30, options);
    LoopbackBrowser trickler(listener_.port);
    std::atomic<bool> stop = false;
    std::thread trickle([&] {
        while (!stop && trickler.send("G")) {
            std::this_thread::sleep_for(20ms);
        }
    });
    // The trickler is dropped once its budget is spent; the real redirect still comes through.
    LoopbackBrowser browser(listener_.port);
    ASSERT_TRUE(browser.send(redirect(std::string("code=c&state=") + kState)));
    EXPECT_EQ(codeOf(finish(waiting)), "c");
    stop = true;
    trickle.join();
}

// Browsers open spare connections they never use, and anything on this machine can connect:
// idle clients are read side by side with the real redirect, which does not wait for their
// budgets to run out one after the other.
TEST_F(PelmLoopbackHTTPTest, IdleConnectionsDoNotHoldBackTheRedirect) {
    PelmLoopbackWaitOptions options;
    options.clientReadBudget = 60s;
    std::future<Result> waiting = startWaiting(120, options);
    std::list<LoopbackBrowser> idle;
    for (int index = 0; index < 4; ++index) {
        idle.emplace_back(listener_.port);
    }
    LoopbackBrowser trickler(listener_.port);
    ASSERT_TRUE(trickler.send("GET /callback?co"));
    LoopbackBrowser browser(listener_.port);
    ASSERT_TRUE(browser.send(redirect(std::string("code=c&state=") + kState)));
    EXPECT_EQ(codeOf(finish(waiting)), "c");
}

// No more connections are read at once than the cap allows; the others wait in the listen queue
// and are served as places free up, the redirect among them.
TEST_F(PelmLoopbackHTTPTest, NoMoreClientsThanTheCapAreReadAtOnce) {
    struct Accepted {
        int fd;
        dev_t device;
        ino_t inode;
    };
    std::mutex lock;
    std::vector<Accepted> accepted;
    std::size_t mostOpen = 0;
    // A descriptor that still names the socket it was accepted as is still open; a number the
    // system gave out again names another file.
    const auto stillOpen = [](const Accepted& entry) {
        struct stat info {};
        return ::fstat(entry.fd, &info) == 0 && info.st_dev == entry.device &&
               info.st_ino == entry.inode;
    };
    PelmLoopbackWaitOptions options;
    options.maximumClients = 2;
    options.clientReadBudget = 200ms;
    options.acceptConnection = [&](int fd) {
        const int client = ::accept4(fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (client >= 0) {
            const std::lock_guard guard(lock);
            const auto open = std::count_if(accepted.begin(), accepted.end(), stillOpen);
            mostOpen = std::max(mostOpen, static_cast<std::size_t>(open) + 1);
            struct stat info {};
            ::fstat(client, &info);
            accepted.push_back({client, info.st_dev, info.st_ino});
        }
        return client;
    };
    std::future<Result> waiting = startWaiting(60, options);
    std::list<LoopbackBrowser> idle;
    for (int index = 0; index < 6; ++index) {
        idle.emplace_back(listener_.port);
    }
    LoopbackBrowser browser(listener_.port);
    ASSERT_TRUE(browser.send(redirect(std::string("code=c&state=") + kState)));
    EXPECT_EQ(codeOf(finish(waiting)), "c");
    const std::lock_guard guard(lock);
    EXPECT_EQ(accepted.size(), 7u);
    EXPECT_EQ(mostOpen, 2u);
}

TEST_F(PelmLoopbackHTTPTest, TricklingClientCannotOutlastTheDeadlineOrACancel) {
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancel" : "deadline");
        PelmLoopbackWaitOptions options;
        options.minimumWait = 10ms;
        PelmLoopbackCancelSignal signal;
        std::future<Result> waiting = std::async(std::launch::async, [&] {
            return PelmLoopbackHTTP::blockingAcceptLoop(listener_.fd, kState, cancel ? 60 : 0.3,
                                                        signal, options);
        });
        LoopbackBrowser trickler(listener_.port);
        ASSERT_TRUE(trickler.send("G"));
        if (cancel) {
            std::this_thread::sleep_for(100ms);
            signal.fire();
        }
        if (waiting.wait_for(10s) != std::future_status::ready) {
            signal.fire();
            FAIL() << "a trickling client held the wait";
        }
        EXPECT_EQ(errorOf(waiting.get()), cancel ? PelmCreditsError::signInCancelled()
                                                 : PelmCreditsError::signInTimedOut());
    }
}

TEST_F(PelmLoopbackHTTPTest, StopRequestCancelsTheWaitAndAFiredSignalEndsItAtOnce) {
    std::stop_source stop;
    auto waiting = std::async(std::launch::async, [&] {
        return PelmLoopbackHTTP::awaitCallback(listener_.fd, kState, 60, signal_, stop.get_token());
    });
    std::this_thread::sleep_for(50ms);
    stop.request_stop();
    ASSERT_EQ(waiting.wait_for(10s), std::future_status::ready);
    EXPECT_THROW(waiting.get(), PelmCreditsError);
    EXPECT_EQ(errorOf(PelmLoopbackHTTP::blockingAcceptLoop(listener_.fd, kState, 60, signal_)),
              PelmCreditsError::signInCancelled());
}

TEST_F(PelmLoopbackHTTPTest, TransientAcceptErrorsKeepWaitingOthersFail) {
    struct Case {
        int error;
        bool keepsWaiting;
    };
    for (const Case c : {Case{ECONNABORTED, true}, Case{EPROTO, true}, Case{ENETDOWN, true},
                         Case{EMFILE, false}}) {
        SCOPED_TRACE(c.error);
        PelmLoopbackWaitOptions options;
        std::atomic<int> calls = 0;
        options.acceptConnection = [&calls, c](int fd) {
            if (calls++ == 0) {
                errno = c.error;
                return -1;
            }
            return ::accept4(fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        };
        std::future<Result> waiting = startWaiting(30, options);
        {
            LoopbackBrowser first(listener_.port);
            std::this_thread::sleep_for(20ms);
        }
        if (c.keepsWaiting) {
            LoopbackBrowser browser(listener_.port);
            ASSERT_TRUE(browser.send(redirect(std::string("code=c&state=") + kState)));
            EXPECT_EQ(codeOf(finish(waiting)), "c");
        } else {
            EXPECT_EQ(errorOf(finish(waiting)),
                      PelmCreditsError::signInFailed("Loopback accept error (" +
                                                     std::to_string(c.error) + ")."));
        }
    }
}

TEST_F(PelmLoopbackHTTPTest, ResultPageBytes) {
    const std::string body =
        "<!doctype html>\n<html lang=\"en\">\n<head><meta charset=\"utf-8\"><title>✓ "
        "&lt;Bağlandı&gt;</title></head>\n<body "
        "style=\"font-family:-apple-system,BlinkMacSystemFont,system-ui,sans-serif;background:#"
        "0d0e1a;color:#f8fafc;padding:48px;text-align:center;line-height:1.5\">\n<div "
        "style=\"max-width:460px;margin:0 auto;padding:28px;border-radius:16px;background:rgba("
        "255,255,255,0.06);border:1px solid rgba(255,255,255,0.14)\">\n<h2 "
        "style=\"color:#3ee6a8;margin:0 0 12px 0\">✓ &lt;Bağlandı&gt;</h2>\n<p "
        "style=\"color:rgba(255,255,255,0.78);margin:0\">a &amp; &quot;b&quot; 'c'</p>\n</div>\n"
        "</body>\n</html>";
    EXPECT_EQ(PelmLoopbackHTTP::resultPage(200, "OK", "✓ <Bağlandı>", "a & \"b\" 'c'", "#3ee6a8"),
              "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                  std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
}

}  // namespace
}  // namespace pelm
