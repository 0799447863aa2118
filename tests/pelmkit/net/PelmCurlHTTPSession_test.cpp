/*
 * Drives PelmCurlHTTPSession against peers started inside each test. LoopbackHTTPServer answers
 * with the bytes its handler lambda writes, DrippingLoopbackPeer keeps a reply trickling in, and
 * UnreachableLoopbackAddress serves as a redirect target. Whole replies go through send, which
 * returns a PelmHTTPResponse. Streamed replies go through stream, which hands the head and then
 * each body piece to a PelmHTTPStreamReceiver such as CollectingReceiver. Failures are told apart
 * by exception type: PelmHTTPTransferError for refused or broken replies, PelmHTTPTransferTimedOut
 * for the total deadline and PelmHTTPTransferStopped for a stop token.
 */
#include "pelmkit/core/net/PelmCurlHTTPSession.h"

#include "tests/pelmkit/PelmDrippingLoopbackPeer.h"
#include "tests/pelmkit/PelmLoopbackHTTPServer.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

namespace pelm {
namespace {

using namespace std::chrono_literals;
using testing::DrippingLoopbackPeer;
using testing::LoopbackHTTPServer;
using testing::RecordedHTTPRequest;
using testing::UnreachableLoopbackAddress;

// Collects what a stream delivers; stops after `stopAfterPieces` pieces when given.
class CollectingReceiver : public PelmHTTPStreamReceiver {
  public:
    // Always returns true, so only receiveBody can end a transfer early.
    bool receiveHead(int statusCode, const PelmHTTPHeaders& fields) override {
        status = statusCode;
        headers = fields;
        return true;
    }
    bool receiveBody(std::string_view bytes) override {
        pieces.emplace_back(bytes);
        // After the emplace the count is at least 1, so the default stopAfterPieces of 0 never
        // matches and every piece is taken. With stopAfterPieces 1, the first piece makes this
        // return false.
        return pieces.size() != stopAfterPieces;
    }

    // Stays 0 until a head arrives, so a test can tell that no head was delivered.
    int status = 0;
    PelmHTTPHeaders headers;
    std::vector<std::string> pieces;
    // 0 means never stop.
    std::size_t stopAfterPieces = 0;
};

TEST(PelmCurlHTTPSession, ReadsTheHeaderFieldsOfAReply) {
    LoopbackHTTPServer server([](int socket, const RecordedHTTPRequest&) {
        LoopbackHTTPServer::writeAll(socket,
                                     "HTTP/1.1 201 Created\r\nETag: \"v1\"\r\nX-Count:  12 \r\n"
                                     "Content-Length: 2\r\nConnection: close\r\n\r\nok");
    });
    // The reply's " 12 " value carries padding and the names are looked up in other letter cases.
    // The checks below expect a case-insensitive lookup, trimmed values and nullopt for an absent
    // name.
    const PelmHTTPResponse response =
        PelmCurlHTTPSession().send(PelmHTTPRequest{.url = server.baseURL() + "/x"});
    EXPECT_EQ(response.statusCode, 201);
    EXPECT_EQ(response.body, "ok");
    EXPECT_EQ(headerValue(response.headers, "etag"), "\"v1\"");
    EXPECT_EQ(headerValue(response.headers, "X-COUNT"), "12");
    EXPECT_EQ(headerValue(response.headers, "X-Missing"), std::nullopt);
}

// A redirect is a reply like any other: following it would carry the request's headers (an
// Authorization among them) to an address nobody checked.
TEST(PelmCurlHTTPSession, FollowsNoRedirect) {
    // Used only as the Location target; the test passes when the session returns the 302 itself.
    UnreachableLoopbackAddress elsewhere;
    LoopbackHTTPServer server([&](int socket, const RecordedHTTPRequest&) {
        LoopbackHTTPServer::writeAll(socket,
                                     "HTTP/1.1 302 Found\r\nLocation: " + elsewhere.baseURL() +
                                         "/steal\r\nContent-Length: 0\r\n\r\n");
    });
    // The Authorization header is what must not travel to the Location address.
    const PelmHTTPResponse response = PelmCurlHTTPSession().send(PelmHTTPRequest{
        .url = server.baseURL() + "/x", .headers = {{"Authorization", "Bearer secret"}}});
    // A 302 status here shows the redirect came back as the answer instead of being followed.
    EXPECT_EQ(response.statusCode, 302);
}

TEST(PelmCurlHTTPSession, RefusesABodyBeyondItsCap) {
    LoopbackHTTPServer server([](int socket, const RecordedHTTPRequest&) {
        LoopbackHTTPServer::writeAll(socket,
                                     LoopbackHTTPServer::reply(200, std::string(4096, 'x')));
    });
    PelmHTTPRequest request{.url = server.baseURL() + "/big"};
    // The 4096-byte body is four times this cap, so send must throw instead of returning a cut-off
    // body.
    request.maximumBodySize = 1024;
    EXPECT_THROW(PelmCurlHTTPSession().send(request), PelmHTTPTransferError);
}

// Needs no server: a file URL must be turned down by scheme alone.
TEST(PelmCurlHTTPSession, RefusesSchemesOtherThanHTTP) {
    EXPECT_THROW(PelmCurlHTTPSession().send(PelmHTTPRequest{.url = "file:///etc/passwd"}),
                 PelmHTTPTransferError);
}

TEST(PelmCurlHTTPSession, StreamsEachChunkAsItArrivesAndStopsWhenTheReceiverSaysSo) {
    // One server answers both stream calls below, each time with the same three chunks after a
    // head carrying X-Balance.
    LoopbackHTTPServer server(
        [](int socket, const RecordedHTTPRequest&) {
            LoopbackHTTPServer::writeAll(
                socket, LoopbackHTTPServer::chunkedHead(200, "X-Balance: 3\r\n") +
                            LoopbackHTTPServer::chunk("one") + LoopbackHTTPServer::chunk("two") +
                            LoopbackHTTPServer::chunk("three") + LoopbackHTTPServer::lastChunk());
        },
        std::chrono::seconds(20), 2);
    CollectingReceiver whole;
    PelmCurlHTTPSession().stream(PelmHTTPRequest{.url = server.baseURL() + "/s"}, whole);
    EXPECT_EQ(whole.status, 200);
    EXPECT_EQ(headerValue(whole.headers, "x-balance"), "3");
    // Each chunk arrives as its own piece, so the pieces mirror the chunk boundaries the server
    // wrote.
    EXPECT_EQ(whole.pieces, (std::vector<std::string>{"one", "two", "three"}));

    CollectingReceiver stopping;
    stopping.stopAfterPieces = 1;
    // Stopping at the receiver's request is not an error: stream returns without throwing after
    // one piece.
    PelmCurlHTTPSession().stream(PelmHTTPRequest{.url = server.baseURL() + "/s"}, stopping);
    EXPECT_EQ(stopping.pieces, std::vector<std::string>{"one"});
}

TEST(PelmCurlHTTPSession, StreamFailsWhenThePeerClosesMidBodyOrSendsNoHTTP) {
    LoopbackHTTPServer closing([](int socket, const RecordedHTTPRequest&) {
        // The handler writes no last chunk and then returns, so the body ends in the middle.
        LoopbackHTTPServer::writeAll(
            socket, LoopbackHTTPServer::chunkedHead(200) + LoopbackHTTPServer::chunk("partial"));
    });
    CollectingReceiver receiver;
    EXPECT_THROW(
        PelmCurlHTTPSession().stream(PelmHTTPRequest{.url = closing.baseURL() + "/s"}, receiver),
        PelmHTTPTransferError);

    // The peer sends text with no status line, so there is no HTTP head to hand over.
    LoopbackHTTPServer garbage([](int socket, const RecordedHTTPRequest&) {
        LoopbackHTTPServer::writeAll(socket, "hello there\r\n\r\n");
    });
    // The same receiver is reused; only the thrown type matters here.
    EXPECT_THROW(
        PelmCurlHTTPSession().stream(PelmHTTPRequest{.url = garbage.baseURL() + "/s"}, receiver),
        PelmHTTPTransferError);
}

// What a receiver throws reaches the caller unchanged, through curl's C frames.
TEST(PelmCurlHTTPSession, StreamPassesTheReceiversExceptionOn) {
    struct Failing : CollectingReceiver {
        // Throws on the first piece; the test expects the logic_error itself, not a
        // PelmHTTPTransferError wrapping it.
        bool receiveBody(std::string_view) override { throw std::logic_error("receiver failed"); }
    } failing;
    LoopbackHTTPServer server([](int socket, const RecordedHTTPRequest&) {
        LoopbackHTTPServer::writeAll(socket, LoopbackHTTPServer::reply(200, "body"));
    });
    EXPECT_THROW(
        PelmCurlHTTPSession().stream(PelmHTTPRequest{.url = server.baseURL() + "/s"}, failing),
        std::logic_error);
}

// A peer that drips its reply a byte at a time never lets the idle time-out fire; the total
// deadline ends the call all the same, whole or streamed, long before the drip would have.
TEST(PelmCurlHTTPSession, TotalDeadlineEndsADrippingReply) {
    // Runs the same deadline check once through send and once through stream.
    for (const bool streamed : {false, true}) {
        SCOPED_TRACE(streamed ? "stream" : "send");
        DrippingLoopbackPeer peer;
        PelmHTTPRequest request{.url = peer.baseURL() + "/drip", .timeout = 10s};
        // The idle timeout of 10s keeps being reset by each dripped byte, so only this 1s total
        // limit can end the call.
        request.totalTimeout = 1s;
        CollectingReceiver receiver;
        // send returns a response and stream returns nothing; the cast makes both branches of the
        // conditional void.
        EXPECT_THROW(streamed ? PelmCurlHTTPSession().stream(request, receiver)
                              : static_cast<void>(PelmCurlHTTPSession().send(request)),
                     PelmHTTPTransferTimedOut);
        // Exactly one connection ended, and the client closed it before the peer finished
        // dripping.
        const auto connections = peer.endedConnections(1);
        ASSERT_EQ(connections.size(), 1u);
        EXPECT_TRUE(connections[0].clientLeftEarly);
    }
}

// A stop request from another thread ends a call that would otherwise wait for the whole drip;
// one made before the call starts ends it before it connects.
TEST(PelmCurlHTTPSession, StopRequestEndsACallInFlight) {
    DrippingLoopbackPeer peer;
    std::stop_source stop;
    PelmHTTPRequest request{.url = peer.baseURL() + "/drip", .timeout = 60s};
    request.stop = stop.get_token();
    // Runs send on another thread; call.get() rethrows whatever that send threw.
    auto call = std::async(std::launch::async, [&] { PelmCurlHTTPSession().send(request); });
    // Gives the call time to connect and start reading the drip before the stop is requested.
    std::this_thread::sleep_for(500ms);
    stop.request_stop();
    EXPECT_THROW(call.get(), PelmHTTPTransferStopped);
    const auto connections = peer.endedConnections(1);
    ASSERT_EQ(connections.size(), 1u);
    EXPECT_TRUE(connections[0].clientLeftEarly);

    // The token is still in the stopped state, so this second send must fail without waiting on
    // the peer.
    EXPECT_THROW(PelmCurlHTTPSession().send(request), PelmHTTPTransferStopped);
}

// curl labels any body it sends, even an empty one, as a form; a request carries only the
// Content-Type its caller gave.
TEST(PelmCurlHTTPSession, SendsNoContentTypeTheCallerDidNotSet) {
    struct Case {
        std::string method;
        std::string body;
        std::optional<std::string> contentType;
    };
    // Covers bodies with and without a caller Content-Type, including an empty POST and a
    // form-looking "a=b". Only the two rows that set application/json may reach the server with
    // that header.
    const Case cases[] = {
        {"DELETE", "", std::nullopt},      {"POST", "", std::nullopt},
        {"POST", "a=b", std::nullopt},     {"GET", "", std::nullopt},
        {"PUT", "{}", "application/json"}, {"POST", "", "application/json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method + " " + c.body);
        // A fresh server per case, so server.request() holds only this case's request.
        LoopbackHTTPServer server(LoopbackHTTPServer::answering(204, ""));
        PelmHTTPRequest request{.method = c.method, .url = server.baseURL() + "/x", .body = c.body};
        if (c.contentType) {
            request.headers.emplace_back("Content-Type", *c.contentType);
        }
        EXPECT_EQ(PelmCurlHTTPSession().send(request).statusCode, 204);
        ASSERT_TRUE(server.request());
        // header returns an optional, so nullopt here means the header was absent from what the
        // server received.
        EXPECT_EQ(server.request()->header("content-type"), c.contentType);
        EXPECT_EQ(server.request()->body, c.body);
    }
}

// A session that cannot stream hands the whole reply over in one piece.
TEST(PelmHTTPSession, StreamsAWholeReplyWhereTheSessionCannotStream) {
    // Overrides only send, so stream comes from PelmHTTPSession and must build on send's whole
    // reply.
    struct Whole : PelmHTTPSession {
        PelmHTTPResponse send(const PelmHTTPRequest&) override {
            // Aggregate order is status, body, headers; a nullopt status stands for a reply
            // without a status code.
            return {status, "whole body", {{"ETag", "x"}}};
        }
        std::optional<int> status = 200;
    } session;
    CollectingReceiver receiver;
    session.stream(PelmHTTPRequest{}, receiver);
    EXPECT_EQ(receiver.status, 200);
    EXPECT_EQ(headerValue(receiver.headers, "etag"), "x");
    // The whole body arrives as a single piece.
    EXPECT_EQ(receiver.pieces, std::vector<std::string>{"whole body"});

    session.status = std::nullopt;
    // With no status code there is no head to hand the receiver, and stream throws.
    EXPECT_THROW(session.stream(PelmHTTPRequest{}, receiver), PelmHTTPTransferError);
}

}  // namespace
}  // namespace pelm
