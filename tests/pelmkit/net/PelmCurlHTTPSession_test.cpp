#include "pelmkit/core/net/PelmCurlHTTPSession.h"

#include "tests/pelmkit/PelmLoopbackHTTPServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelm {
namespace {

using testing::LoopbackHTTPServer;
using testing::RecordedHTTPRequest;
using testing::UnreachableLoopbackAddress;

// Collects what a stream delivers; stops after `stopAfterPieces` pieces when given.
class CollectingReceiver : public PelmHTTPStreamReceiver {
  public:
    bool receiveHead(int statusCode, const PelmHTTPHeaders& fields) override {
        status = statusCode;
        headers = fields;
        return true;
    }
    bool receiveBody(std::string_view bytes) override {
        pieces.emplace_back(bytes);
        return pieces.size() != stopAfterPieces;
    }

    int status = 0;
    PelmHTTPHeaders headers;
    std::vector<std::string> pieces;
    std::size_t stopAfterPieces = 0;
};

TEST(PelmCurlHTTPSession, ReadsTheHeaderFieldsOfAReply) {
    LoopbackHTTPServer server([](int socket, const RecordedHTTPRequest&) {
        LoopbackHTTPServer::writeAll(socket,
                                     "HTTP/1.1 201 Created\r\nETag: \"v1\"\r\nX-Count:  12 \r\n"
                                     "Content-Length: 2\r\nConnection: close\r\n\r\nok");
    });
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
    UnreachableLoopbackAddress elsewhere;
    LoopbackHTTPServer server([&](int socket, const RecordedHTTPRequest&) {
        LoopbackHTTPServer::writeAll(socket,
                                     "HTTP/1.1 302 Found\r\nLocation: " + elsewhere.baseURL() +
                                         "/steal\r\nContent-Length: 0\r\n\r\n");
    });
    const PelmHTTPResponse response = PelmCurlHTTPSession().send(PelmHTTPRequest{
        .url = server.baseURL() + "/x", .headers = {{"Authorization", "Bearer secret"}}});
    EXPECT_EQ(response.statusCode, 302);
}

TEST(PelmCurlHTTPSession, RefusesABodyBeyondItsCap) {
    LoopbackHTTPServer server([](int socket, const RecordedHTTPRequest&) {
        LoopbackHTTPServer::writeAll(socket,
                                     LoopbackHTTPServer::reply(200, std::string(4096, 'x')));
    });
    PelmHTTPRequest request{.url = server.baseURL() + "/big"};
    request.maximumBodySize = 1024;
    EXPECT_THROW(PelmCurlHTTPSession().send(request), PelmHTTPTransferError);
}

TEST(PelmCurlHTTPSession, RefusesSchemesOtherThanHTTP) {
    EXPECT_THROW(PelmCurlHTTPSession().send(PelmHTTPRequest{.url = "file:///etc/passwd"}),
                 PelmHTTPTransferError);
}

TEST(PelmCurlHTTPSession, StreamsEachChunkAsItArrivesAndStopsWhenTheReceiverSaysSo) {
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
    EXPECT_EQ(whole.pieces, (std::vector<std::string>{"one", "two", "three"}));

    CollectingReceiver stopping;
    stopping.stopAfterPieces = 1;
    PelmCurlHTTPSession().stream(PelmHTTPRequest{.url = server.baseURL() + "/s"}, stopping);
    EXPECT_EQ(stopping.pieces, std::vector<std::string>{"one"});
}

TEST(PelmCurlHTTPSession, StreamFailsWhenThePeerClosesMidBodyOrSendsNoHTTP) {
    LoopbackHTTPServer closing([](int socket, const RecordedHTTPRequest&) {
        LoopbackHTTPServer::writeAll(
            socket, LoopbackHTTPServer::chunkedHead(200) + LoopbackHTTPServer::chunk("partial"));
    });
    CollectingReceiver receiver;
    EXPECT_THROW(
        PelmCurlHTTPSession().stream(PelmHTTPRequest{.url = closing.baseURL() + "/s"}, receiver),
        PelmHTTPTransferError);

    LoopbackHTTPServer garbage([](int socket, const RecordedHTTPRequest&) {
        LoopbackHTTPServer::writeAll(socket, "hello there\r\n\r\n");
    });
    EXPECT_THROW(
        PelmCurlHTTPSession().stream(PelmHTTPRequest{.url = garbage.baseURL() + "/s"}, receiver),
        PelmHTTPTransferError);
}

// What a receiver throws reaches the caller unchanged, through curl's C frames.
TEST(PelmCurlHTTPSession, StreamPassesTheReceiversExceptionOn) {
    struct Failing : CollectingReceiver {
        bool receiveBody(std::string_view) override { throw std::logic_error("receiver failed"); }
    } failing;
    LoopbackHTTPServer server([](int socket, const RecordedHTTPRequest&) {
        LoopbackHTTPServer::writeAll(socket, LoopbackHTTPServer::reply(200, "body"));
    });
    EXPECT_THROW(
        PelmCurlHTTPSession().stream(PelmHTTPRequest{.url = server.baseURL() + "/s"}, failing),
        std::logic_error);
}

// A session that cannot stream hands the whole reply over in one piece.
TEST(PelmHTTPSession, StreamsAWholeReplyWhereTheSessionCannotStream) {
    struct Whole : PelmHTTPSession {
        PelmHTTPResponse send(const PelmHTTPRequest&) override {
            return {status, "whole body", {{"ETag", "x"}}};
        }
        std::optional<int> status = 200;
    } session;
    CollectingReceiver receiver;
    session.stream(PelmHTTPRequest{}, receiver);
    EXPECT_EQ(receiver.status, 200);
    EXPECT_EQ(headerValue(receiver.headers, "etag"), "x");
    EXPECT_EQ(receiver.pieces, std::vector<std::string>{"whole body"});

    session.status = std::nullopt;
    EXPECT_THROW(session.stream(PelmHTTPRequest{}, receiver), PelmHTTPTransferError);
}

}  // namespace
}  // namespace pelm
