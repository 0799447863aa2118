#include "pelmkit/core/ai/PelmAIClient.h"

#include "pelmkit/core/net/PelmCurlHTTPSession.h"
#include "tests/pelmkit/PelmDrippingLoopbackPeer.h"
#include "tests/pelmkit/PelmLoopbackHTTPServer.h"
#include "tests/pelmkit/ai/FakeGatewayAccount.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace pelm {
namespace {

using testing::DrippingLoopbackPeer;
using testing::FakeGatewayAccount;
using testing::LoopbackHTTPServer;
using testing::RecordedHTTPRequest;
using namespace std::chrono_literals;

constexpr const char* savedToken = "saved-test-token";

// A peer that answers with a chunked body, one chunk per piece, and optionally stops without
// the last chunk (a peer that dies mid-stream) or goes quiet after the pieces.
struct ChunkedReply {
    int status = 200;
    std::string headers;
    std::vector<std::string> chunks;
    enum class Ending { complete, closeMidStream, goQuiet } ending = Ending::complete;
};

LoopbackHTTPServer::Responder respondWith(ChunkedReply reply) {
    return [reply](int socket, const RecordedHTTPRequest&) {
        std::string bytes = LoopbackHTTPServer::chunkedHead(reply.status, reply.headers);
        for (const std::string& piece : reply.chunks) {
            bytes += LoopbackHTTPServer::chunk(piece);
        }
        if (reply.ending == ChunkedReply::Ending::complete) {
            bytes += LoopbackHTTPServer::lastChunk();
        }
        LoopbackHTTPServer::writeAll(socket, bytes);
        if (reply.ending == ChunkedReply::Ending::goQuiet) {
            LoopbackHTTPServer::waitForClientToLeave(socket);
        }
    };
}

class PelmAIClientTest : public ::testing::Test {
  protected:
    // A client with small caps over the real transport; the account's gateway is `gateway` (a
    // loopback peer's address in most tests). Its deadlines are far above any run on a loaded
    // machine, so that a peer that answers never meets them; a test about a time-out asks for
    // shortDeadlines() and gives it a peer that never answers.
    PelmAIClient client(const std::string& gateway, bool withCallback = true,
                        PelmAIClientLimits limits = roomyLimits()) {
        account_ = std::make_shared<FakeGatewayAccount>(gateway, savedToken);
        PelmAIClient::BillingUpdate callback;
        if (withCallback) {
            callback = [this](std::optional<double> usd, std::optional<double> credits) {
                reported_.push_back({usd, credits});
            };
        }
        return PelmAIClient(std::make_shared<PelmCurlHTTPSession>(), account_, callback, limits);
    }

    static PelmAIClientLimits roomyLimits() {
        PelmAIClientLimits limits;
        limits.wholeAnswerTimeout = 120s;
        limits.streamTimeout = 120s;
        limits.maximumBodySize = 64 * 1024;
        limits.maximumLineSize = 4096;
        return limits;
    }

    static PelmAIClientLimits shortDeadlines() {
        PelmAIClientLimits limits = roomyLimits();
        limits.wholeAnswerTimeout = 300ms;
        limits.streamTimeout = 300ms;
        return limits;
    }

    static PelmAIConfig config(PelmAIProvider provider, const LoopbackHTTPServer& server) {
        return PelmAIConfig{provider, server.baseURL() + "/chat", "test-model"};
    }

    std::vector<std::string> streamed(const PelmAIClient& chat, const PelmAIConfig& chatConfig,
                                      std::optional<std::string> key = "user-key",
                                      std::size_t stopAfter = 0) {
        std::vector<std::string> pieces;
        chat.completeStreaming("sys", "hi", chatConfig, key, [&](const std::string& piece) {
            pieces.push_back(piece);
            return pieces.size() != stopAfter;
        });
        return pieces;
    }

    std::shared_ptr<FakeGatewayAccount> account_;
    std::vector<PelmAIBillingBalance> reported_;
};

std::string answer(const std::string& content) {
    return nlohmann::json{{"choices", {{{"message", {{"content", content}}}}}}}.dump();
}

TEST_F(PelmAIClientTest, SendsEachProvidersHeadersAndBody) {
    struct Case {
        PelmAIProvider provider;
        bool stream;
        std::optional<std::string> key;
        std::optional<std::string> accept;
        std::optional<std::string> authorization;
        std::optional<std::string> app;
        nlohmann::json streamField;  // null: absent
    };
    const std::vector<Case> cases{
        {PelmAIProvider::ollamaLocal, false, "ignored", {}, {}, {}, false},
        {PelmAIProvider::ollamaLocal, true, "ignored", {}, {}, {}, true},
        {PelmAIProvider::openAI, false, "  user-key \n", {}, "Bearer user-key", {}, nullptr},
        {PelmAIProvider::openAI,
         true,
         "user-key",
         "text/event-stream",
         "Bearer user-key",
         {},
         true},
        {PelmAIProvider::fennimorCredits,
         false,
         {},
         {},
         std::string("Bearer ") + savedToken,
         "Dovrel/1.0.0 macOS",
         nullptr},
        {PelmAIProvider::fennimorCredits, true, "own-key", "text/event-stream", "Bearer own-key",
         "Dovrel/1.0.0 macOS", true},
    };
    for (const Case& c : cases) {
        LoopbackHTTPServer server(c.stream ? respondWith({.chunks = {"data: [DONE]\n"}})
                                           : LoopbackHTTPServer::answering(200, answer("ok")));
        const PelmAIClient chat = client(server.baseURL());
        if (c.stream) {
            streamed(chat, config(c.provider, server), c.key);
        } else {
            EXPECT_EQ(chat.complete("system text", "user text", config(c.provider, server), c.key),
                      "ok");
        }
        const RecordedHTTPRequest& request = server.request().value();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.target, "/chat");
        EXPECT_EQ(request.header("content-type"), "application/json");
        // Without an Accept of its own the request carries the transport's "*/*".
        EXPECT_EQ(request.header("accept"), c.accept.value_or("*/*"));
        EXPECT_EQ(request.header("authorization"), c.authorization);
        EXPECT_EQ(request.header("x-quastle-app"), c.app);
        const nlohmann::json body = nlohmann::json::parse(request.body);
        EXPECT_EQ(body["model"], "test-model");
        EXPECT_EQ(body["messages"].size(), 2u);
        EXPECT_EQ(body["messages"][0]["role"], "system");
        EXPECT_EQ(body["messages"][1]["role"], "user");
        EXPECT_EQ(body.contains("stream") ? body["stream"] : nlohmann::json(), c.streamField);
        // A caller's own key is used without reading the saved token.
        EXPECT_EQ(account_->tokenReads(),
                  c.provider == PelmAIProvider::fennimorCredits && !c.key ? 1 : 0);
    }
}

TEST_F(PelmAIClientTest, RefusesBeforeSendingWithoutAUsableEndpointOrKey) {
    const PelmAIClient chat = client("http://127.0.0.1:9");
    struct Case {
        PelmAIConfig config;
        std::optional<std::string> key;
        PelmAIClientError expected;
    };
    const std::string local = "http://127.0.0.1:9/chat";
    const std::vector<Case> cases{
        {{PelmAIProvider::ollamaLocal, "", "m"}, {}, PelmAIClientError::invalidEndpoint()},
        {{PelmAIProvider::openAI, "http://bad host/", "m"},
         "k",
         PelmAIClientError::invalidEndpoint()},
        {{PelmAIProvider::openAI, local, "m"}, "   ", PelmAIClientError::missingAPIKey()},
        {{PelmAIProvider::openAI, local, "m"}, {}, PelmAIClientError::missingAPIKey()},
        // A key that would end the header line and start another.
        {{PelmAIProvider::openAI, local, "m"},
         "key\r\nX-Injected: 1",
         PelmAIClientError::missingAPIKey()},
        {{PelmAIProvider::fennimorCredits, local, "m"},
         "has space",
         PelmAIClientError::missingAPIKey()},
    };
    for (const Case& c : cases) {
        try {
            chat.complete("s", "u", c.config, c.key);
            ADD_FAILURE() << "no error for " << c.config.endpointURL;
        } catch (const PelmAIClientError& error) {
            EXPECT_EQ(error, c.expected);
            // No key, not even part of one, reaches an error text.
            EXPECT_EQ(std::string(error.what()).find("key\r"), std::string::npos);
        }
    }
}

// The saved token goes only to the account's own gateway, over https unless the gateway is on
// this machine; every other endpoint is refused as if there were no token.
TEST_F(PelmAIClientTest, SendsTheSavedTokenOnlyToTheAccountsGateway) {
    struct Case {
        std::string gateway;
        std::string endpoint;
        bool tokenSent;
    };
    const std::vector<Case> cases{
        {"http://127.0.0.1:4000", "http://127.0.0.1:4001/v1/ai/chat/completions", false},
        {"http://127.0.0.1:4000", "http://localhost:4000/v1/ai/chat/completions", false},
        {"https://gw.example", "http://gw.example/v1/ai/chat/completions", false},
        {"https://gw.example", "https://evil.example/v1/ai/chat/completions", false},
        {"http://gw.example", "http://gw.example/v1/ai/chat/completions", false},
        {"https://gw.example", "https://GW.example:443/v1/ai/chat/completions", true},
        {"http://127.0.0.1:4000", "http://127.0.0.1:4000/any/path", true},
    };
    for (const Case& c : cases) {
        // A session that records instead of sending.
        struct Recording : PelmHTTPSession {
            PelmHTTPResponse send(const PelmHTTPRequest& request) override {
                sent.push_back(request);
                return {200, answer("ok"), {}};
            }
            std::vector<PelmHTTPRequest> sent;
        };
        auto session = std::make_shared<Recording>();
        auto account = std::make_shared<FakeGatewayAccount>(c.gateway, savedToken);
        const PelmAIClient chat(session, account, {});
        const PelmAIConfig gatewayConfig{PelmAIProvider::fennimorCredits, c.endpoint, "m"};
        if (c.tokenSent) {
            EXPECT_EQ(chat.complete("s", "u", gatewayConfig, std::nullopt), "ok") << c.endpoint;
            ASSERT_EQ(session->sent.size(), 1u);
            EXPECT_EQ(headerValue(session->sent[0].headers, "Authorization"),
                      std::string("Bearer ") + savedToken);
        } else {
            EXPECT_THROW(chat.complete("s", "u", gatewayConfig, std::nullopt), PelmAIClientError)
                << c.endpoint;
            EXPECT_TRUE(session->sent.empty());
            EXPECT_EQ(account->tokenReads(), 0);
        }
    }
    auto noToken = std::make_shared<FakeGatewayAccount>("https://gw.example");
    struct Unused : PelmHTTPSession {
        PelmHTTPResponse send(const PelmHTTPRequest&) override { throw std::logic_error("sent"); }
    };
    EXPECT_THROW(PelmAIClient(std::make_shared<Unused>(), noToken, {})
                     .complete("s", "u",
                               {PelmAIProvider::fennimorCredits,
                                "https://gw.example/v1/ai/chat/completions", "m"},
                               std::nullopt),
                 PelmAIClientError);
}

// A key or token travels only where nobody on the way can read it: over https, or over http to
// this machine. A model server on the local network without a key is still reached.
TEST_F(PelmAIClientTest, SendsAKeyOnlyOverHttpsOrToThisMachine) {
    struct Case {
        PelmAIProvider provider;
        std::string endpoint;
        std::optional<std::string> key;
        bool sent;
    };
    const std::vector<Case> cases{
        {PelmAIProvider::openAI, "http://192.168.1.20:1234/v1/chat/completions", "sk-user", false},
        {PelmAIProvider::openAI, "HTTP://models.example/v1/chat/completions", "sk-user", false},
        {PelmAIProvider::fennimorCredits, "http://gw.example/v1/ai/chat/completions", "own-key",
         false},
        {PelmAIProvider::openAI, "https://models.example/v1/chat/completions", "sk-user", true},
        {PelmAIProvider::openAI, "http://127.0.0.1:1234/v1/chat/completions", "sk-user", true},
        {PelmAIProvider::openAI, "http://localhost:1234/v1/chat/completions", "sk-user", true},
        {PelmAIProvider::openAI, "http://[::1]:1234/v1/chat/completions", "sk-user", true},
        // Ollama sends no key whatever it is given.
        {PelmAIProvider::ollamaLocal, "http://192.168.1.20:11434/api/chat", "sk-user", true},
        {PelmAIProvider::ollamaLocal, "http://192.168.1.20:11434/api/chat", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endpoint);
        struct Recording : PelmHTTPSession {
            PelmHTTPResponse send(const PelmHTTPRequest& request) override {
                sent.push_back(request);
                return {200, answer("ok"), {}};
            }
            std::vector<PelmHTTPRequest> sent;
        };
        auto session = std::make_shared<Recording>();
        const PelmAIClient chat(session, std::make_shared<FakeGatewayAccount>("https://gw.example"),
                                {});
        const PelmAIConfig chatConfig{c.provider, c.endpoint, "m"};
        if (c.sent) {
            EXPECT_EQ(chat.complete("s", "u", chatConfig, c.key), "ok");
            ASSERT_EQ(session->sent.size(), 1u);
            EXPECT_EQ(headerValue(session->sent[0].headers, "Authorization").has_value(),
                      c.provider != PelmAIProvider::ollamaLocal);
            continue;
        }
        for (const bool stream : {false, true}) {
            try {
                if (stream) {
                    chat.completeStreaming("s", "u", chatConfig, c.key,
                                           [](const std::string&) { return true; });
                } else {
                    chat.complete("s", "u", chatConfig, c.key);
                }
                ADD_FAILURE() << "sent";
            } catch (const PelmAIClientError& error) {
                EXPECT_EQ(error, PelmAIClientError::insecureEndpoint());
                EXPECT_EQ(error.localizedDescription(PelmLanguage::en),
                          "An API key or token is sent only over https, or over http to this "
                          "computer. Use an https address for this AI endpoint, or no key.");
            }
        }
        EXPECT_TRUE(session->sent.empty());
    }
}

TEST_F(PelmAIClientTest, FindsTheWholeAnswerInEachReplyShape) {
    struct Case {
        std::string body;
        std::optional<std::string> expected;  // absent: emptyResponse
    };
    const std::vector<Case> cases{
        {answer("  word \n"), "word"},
        {answer(""), ""},
        {R"({"choices":[{"message":{"content":[{"text":"one"},{"text":"two"},{"image":1}]}}]})",
         "one\ntwo"},
        {R"({"choices":[{"message":{"content":[{"image":1}]}}],"response":" r "})", "r"},
        {R"({"message":{"role":"assistant","content":" ollama "},"done":true})", "ollama"},
        {R"({"response":"  generated\n"})", "generated"},
        {R"({"choices":[]})", {}},
        {"not json", {}},
        {"[1,2]", {}},
    };
    for (const Case& c : cases) {
        LoopbackHTTPServer server(LoopbackHTTPServer::answering(200, c.body));
        const PelmAIClient chat = client(server.baseURL());
        if (c.expected) {
            EXPECT_EQ(chat.complete("s", "u", config(PelmAIProvider::openAI, server), "k"),
                      *c.expected)
                << c.body;
        } else {
            EXPECT_THROW(chat.complete("s", "u", config(PelmAIProvider::openAI, server), "k"),
                         PelmAIClientError)
                << c.body;
        }
    }
}

TEST_F(PelmAIClientTest, TurnsErrorRepliesAndTransportFailuresIntoErrors) {
    LoopbackHTTPServer refusing(
        LoopbackHTTPServer::answering(402, R"({"error":{"code":"app_budget_exceeded",
        "message":"limit","app":"Dovrel"}})"));
    const PelmAIClient chat = client(refusing.baseURL());
    try {
        chat.complete("s", "u", config(PelmAIProvider::fennimorCredits, refusing), "k");
        ADD_FAILURE();
    } catch (const PelmAIClientError& error) {
        EXPECT_EQ(error, PelmAIClientError::appBudgetExceeded("Dovrel", "limit"));
    }

    LoopbackHTTPServer quiet([](int socket, const RecordedHTTPRequest&) {
        LoopbackHTTPServer::waitForClientToLeave(socket);
    });
    EXPECT_THROW(client(quiet.baseURL(), true, shortDeadlines())
                     .complete("s", "u", config(PelmAIProvider::openAI, quiet), "k"),
                 PelmHTTPTransferError);

    LoopbackHTTPServer huge(
        LoopbackHTTPServer::answering(200, answer(std::string(100 * 1024, 'x'))));
    EXPECT_THROW(chat.complete("s", "u", config(PelmAIProvider::openAI, huge), "k"),
                 PelmHTTPTransferError);
    EXPECT_TRUE(reported_.empty());
}

// A balance in the headers is passed on even when the answer then turns out to be missing.
TEST_F(PelmAIClientTest, PassesTheWholeReplysBalanceOnBeforeLookingForTheAnswer) {
    LoopbackHTTPServer server(
        LoopbackHTTPServer::answering(200, "not json", "X-Quastle-Credits-Available: 12\r\n"));
    const PelmAIClient chat = client(server.baseURL());
    EXPECT_THROW(chat.complete("s", "u", config(PelmAIProvider::fennimorCredits, server), "k"),
                 PelmAIClientError);
    EXPECT_EQ(reported_, (std::vector<PelmAIBillingBalance>{{{}, 12}}));
}

// Without a callback, only a reply obtained with the account's own saved token from its own
// gateway changes the account; a caller's key may belong to another account.
TEST_F(PelmAIClientTest, ChangesTheAccountOnlyForItsOwnTokensReplies) {
    const std::string billed = R"({"choices":[{"message":{"content":"ok"}}],
        "fennimor_billing":{"available_usd":4.5,"credits_available":45}})";
    LoopbackHTTPServer server(LoopbackHTTPServer::answering(200, billed), 20s, 2);
    const PelmAIClient chat = client(server.baseURL(), /*withCallback=*/false);
    EXPECT_EQ(chat.complete("s", "u", config(PelmAIProvider::fennimorCredits, server), "other-key"),
              "ok");
    EXPECT_TRUE(account_->applied().empty());
    EXPECT_EQ(chat.complete("s", "u", config(PelmAIProvider::fennimorCredits, server), {}), "ok");
    EXPECT_EQ(account_->applied(), (std::vector<PelmAIBillingBalance>{{4.5, 45}}));
}

TEST_F(PelmAIClientTest, StreamsServerSentEventsWhereverTheyAreSplit) {
    const std::string events =
        ": keep-alive\n"
        "event: message\nid: 7\nretry: 100\n"
        "data: {\"choices\":[{\"delta\":{\"content\":\"Mer\"}}]}\r\n"
        "data:{\"choices\":[{\"delta\":{\"content\":\"haba ş🍋\"}}]}\r\n"
        "{\"choices\":[{\"delta\":{\"content\":[{\"text\":\" a\"},{\"text\":\"b\"}]}}]}\n"
        "data: {\"choices\":[{\"delta\":{\"content\":\"\"}}]}\n"
        "data: not json\n"
        "garbage line\n"
        "data: {\"choices\":[{\"text\":\" end \"}]}\n"
        "data: [DONE]\n"
        "data: {\"choices\":[{\"delta\":{\"content\":\"after done\"}}]}\n";
    const std::vector<std::string> expected{"Mer", "haba ş🍋", " ab", " end "};
    // Cut in the middle of a line, inside "ş" and "🍋", and between CR and LF.
    const std::size_t inLetter = events.find("ş") + 1;
    const std::size_t inLemon = events.find("🍋") + 2;
    const std::size_t betweenCRAndLF = events.find("\r\n") + 1;
    const std::vector<std::vector<std::string>> chunkings{
        {events},
        {events.substr(0, 40), events.substr(40)},
        {events.substr(0, inLetter), events.substr(inLetter, inLemon - inLetter),
         events.substr(inLemon)},
        {events.substr(0, betweenCRAndLF), events.substr(betweenCRAndLF)},
    };
    for (const auto& chunks : chunkings) {
        LoopbackHTTPServer server(respondWith({.chunks = chunks}));
        EXPECT_EQ(streamed(client(server.baseURL()), config(PelmAIProvider::openAI, server)),
                  expected);
    }
}

TEST_F(PelmAIClientTest, StreamsOllamaLinesUntilDone) {
    const std::string lines =
        "{\"message\":{\"content\":\"Hel\"},\"done\":false}\n"
        "not json\n"
        "{\"message\":{\"content\":\"lo\"},\"done\":\"true\"}\n"
        "{\"response\":\" there\"}\n"
        "{\"done\":true}\n"
        "{\"message\":{\"content\":\"after done\"}}\n";
    LoopbackHTTPServer server(respondWith({.chunks = {lines.substr(0, 10), lines.substr(10)}}));
    EXPECT_EQ(streamed(client(server.baseURL()), config(PelmAIProvider::ollamaLocal, server), {}),
              (std::vector<std::string>{"Hel", "lo", " there"}));
}

TEST_F(PelmAIClientTest, StreamedGatewayBalanceFollowsEventsValueByValue) {
    const std::string events =
        "data: {\"choices\":[{\"delta\":{\"content\":\"a\"}}],"
        "\"fennimor_billing\":{\"available_usd\":1.5}}\n"
        "data: {\"choices\":[{\"delta\":{\"content\":\"b\"}}],"
        "\"fennimor_billing\":{\"credits_available\":11}}\n";
    LoopbackHTTPServer server(respondWith({.headers = "X-Quastle-Credits-Available: 12\r\n",
                                           .chunks = {events, "data: [DONE]\n"}}),
                              20s, 2);
    EXPECT_EQ(streamed(client(server.baseURL()), config(PelmAIProvider::fennimorCredits, server)),
              (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(reported_, (std::vector<PelmAIBillingBalance>{{1.5, 11}}));

    // A consumer that stops after the first piece ends the exchange without an error and
    // without a balance.
    reported_.clear();
    EXPECT_EQ(streamed(client(server.baseURL()), config(PelmAIProvider::fennimorCredits, server),
                       "user-key", 1),
              std::vector<std::string>{"a"});
    EXPECT_TRUE(reported_.empty());
}

TEST_F(PelmAIClientTest, StreamEndsQuietlyWhenStoppedFromAnotherThread) {
    LoopbackHTTPServer server(
        respondWith({.chunks = {"data: {\"choices\":[{\"delta\":{\"content\":\"first\"}}]}\n"},
                     .ending = ChunkedReply::Ending::goQuiet}));
    const PelmAIClient chat = client(server.baseURL());
    std::stop_source stop;
    std::vector<std::string> pieces;
    std::thread stopper;
    chat.completeStreaming(
        "s", "u", config(PelmAIProvider::fennimorCredits, server), "k",
        [&](const std::string& piece) {
            pieces.push_back(piece);
            stopper = std::thread([&stop] { stop.request_stop(); });
            return true;
        },
        stop.get_token());
    stopper.join();
    EXPECT_EQ(pieces, std::vector<std::string>{"first"});
    EXPECT_TRUE(reported_.empty());
}

TEST_F(PelmAIClientTest, StreamFailuresReachTheConsumer) {
    struct Case {
        ChunkedReply reply;
        std::string name;
        PelmAIClientLimits limits;
    };
    const std::vector<Case> cases{
        {{.chunks = {"data: {\"choices\":[{\"delta\":{\"content\":\"x\"}}]}\n"},
          .ending = ChunkedReply::Ending::closeMidStream},
         "closed mid-stream",
         roomyLimits()},
        {{.chunks = {"data: {\"choices\":[{\"delta\":{\"content\":\"x\"}}]}\n"},
          .ending = ChunkedReply::Ending::goQuiet},
         "silent past the time-out",
         shortDeadlines()},
        {{.chunks = {"data: " + std::string(3000, 'x'), std::string(3000, 'x')}},
         "a line beyond the cap",
         roomyLimits()},
    };
    for (const Case& c : cases) {
        LoopbackHTTPServer server(respondWith(c.reply));
        EXPECT_THROW(streamed(client(server.baseURL(), true, c.limits),
                              config(PelmAIProvider::openAI, server)),
                     PelmHTTPTransferError)
            << c.name;
    }
}

// Of a refusal to a streamed request only the first 8,192 bytes are read: here the cut leaves
// invalid JSON, so only the plain-text rule finds the budget code.
TEST_F(PelmAIClientTest, ReadsOnlyTheStartOfAStreamedErrorReply) {
    const std::string body =
        R"({"error":{"code":"app_budget_exceeded","app":"Dovrel","message":")" +
        std::string(20000, 'm') + "\"}}";
    LoopbackHTTPServer server(respondWith({.status = 402, .chunks = {body}}));
    try {
        streamed(client(server.baseURL()), config(PelmAIProvider::fennimorCredits, server));
        ADD_FAILURE();
    } catch (const PelmAIClientError& error) {
        EXPECT_EQ(error, PelmAIClientError::appBudgetExceeded({}, {}));
    }
    LoopbackHTTPServer missing(respondWith({.status = 404, .chunks = {R"({"error":"no model"})"}}));
    try {
        streamed(client(missing.baseURL()), config(PelmAIProvider::ollamaLocal, missing), {});
        ADD_FAILURE();
    } catch (const PelmAIClientError& error) {
        EXPECT_EQ(error, PelmAIClientError::httpError(404, "no model"));
    }
}

std::string nestedTooDeep() {
    return std::string(100000, '[') + std::string(100000, ']');
}

// A reply, a streamed line or an error body nested a hundred thousand levels deep is one that
// does not read: no answer, a skipped line, an error with the body's text. Nothing crashes.
TEST_F(PelmAIClientTest, RepliesAndLinesNestedTooDeepReadAsNoJSON) {
    const std::string deep = nestedTooDeep();
    PelmAIClientLimits roomy = roomyLimits();
    roomy.maximumBodySize = 1024 * 1024;
    roomy.maximumLineSize = 1024 * 1024;
    LoopbackHTTPServer whole(LoopbackHTTPServer::answering(
        200, R"({"choices":[{"message":{"content":)" + deep + "}}]}"));
    try {
        client(whole.baseURL(), true, roomy)
            .complete("s", "u", config(PelmAIProvider::openAI, whole), "k");
        ADD_FAILURE() << "an answer";
    } catch (const PelmAIClientError& error) {
        EXPECT_EQ(error, PelmAIClientError::emptyResponse());
    }

    const std::string events = "data: {\"choices\":[{\"delta\":{\"content\":" + deep +
                               "}}]}\ndata: {\"choices\":[{\"delta\":{\"content\":\"kept\"}}]}\n" +
                               "data: [DONE]\n";
    LoopbackHTTPServer openAI(respondWith({.chunks = {events}}));
    EXPECT_EQ(
        streamed(client(openAI.baseURL(), true, roomy), config(PelmAIProvider::openAI, openAI)),
        std::vector<std::string>{"kept"});
    const std::string lines = "{\"message\":{\"content\":" + deep +
                              "}}\n{\"message\":{\"content\":\"kept\"},\"done\":true}\n";
    LoopbackHTTPServer ollama(respondWith({.chunks = {lines}}));
    EXPECT_EQ(streamed(client(ollama.baseURL(), true, roomy),
                       config(PelmAIProvider::ollamaLocal, ollama), {}),
              std::vector<std::string>{"kept"});

    LoopbackHTTPServer refusing(LoopbackHTTPServer::answering(500, R"({"error":)" + deep + "}"));
    try {
        client(refusing.baseURL(), true, roomy)
            .complete("s", "u", config(PelmAIProvider::openAI, refusing), "k");
        ADD_FAILURE() << "an answer";
    } catch (const PelmAIClientError& error) {
        EXPECT_EQ(error.errorCase(), PelmAIClientError::Case::httpError);
        EXPECT_EQ(error.statusCode(), 500);
    }
    PelmAIClientError parsed = PelmAIClient::parseHTTPError(402, R"({"error":)" + deep + "}");
    EXPECT_EQ(parsed, PelmAIClientError::insufficientCredits({}));
}

// A server that echoes what it was sent puts no key, no saved token and no Bearer value into
// an error text: whole or streamed, in the message and in the refusal's detail.
TEST_F(PelmAIClientTest, ErrorTextsHideKeysTokensAndBearerValues) {
    struct Case {
        const char* name;
        PelmAIProvider provider;
        std::optional<std::string> key;
        int status;
        std::string body;
        bool streamedRequest;
        std::string secret;
    };
    const std::string userKey = "sk-user-secret-0123456789";
    const std::vector<Case> cases{
        {"key in a message", PelmAIProvider::openAI, userKey, 500,
         R"({"error":{"message":"denied for key )" + userKey + R"("}})", false, userKey},
        {"key padded by the caller", PelmAIProvider::openAI, "  " + userKey + "\n", 500,
         "denied for key " + userKey, false, userKey},
        {"saved token in plain text",
         PelmAIProvider::fennimorCredits,
         {},
         403,
         std::string("token ") + savedToken + " is not allowed",
         false,
         savedToken},
        {"Authorization echoed", PelmAIProvider::openAI, userKey, 400,
         "Authorization: Bearer unknown-credential-9876 refused", false, "unknown-credential-9876"},
        {"refusal detail",
         PelmAIProvider::fennimorCredits,
         {},
         402,
         std::string(R"({"error":{"code":"insufficient","message":"token )") + savedToken +
             R"( is empty"}})",
         false,
         savedToken},
        {"budget detail",
         PelmAIProvider::fennimorCredits,
         {},
         402,
         std::string(R"({"error":{"code":"app_budget_exceeded","app":")") + savedToken + "\"}}",
         false,
         savedToken},
        {"streamed refusal", PelmAIProvider::openAI, userKey, 500,
         R"({"message":"key )" + userKey + R"( revoked"})", true, userKey},
        // A key of base64 characters, echoed as an address or a JSON writer spells it.
        {"key percent-encoded", PelmAIProvider::openAI, "sk-user/secret+0123456789=", 400,
         "GET /v1/chat?key=sk-user%2Fsecret%2B0123456789%3D refused", false,
         "sk-user%2Fsecret%2B0123456789%3D"},
        {"key with its slash escaped", PelmAIProvider::openAI, "sk-user/secret+0123456789=", 400,
         R"({"detail":"key sk-user\/secret+0123456789= refused"})", false,
         R"(sk-user\/secret+0123456789=)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHTTPServer server(c.streamedRequest
                                      ? respondWith({.status = c.status, .chunks = {c.body}})
                                      : LoopbackHTTPServer::answering(c.status, c.body));
        const PelmAIClient chat = client(server.baseURL());
        try {
            if (c.streamedRequest) {
                streamed(chat, config(c.provider, server), c.key);
            } else {
                chat.complete("s", "u", config(c.provider, server), c.key);
            }
            ADD_FAILURE() << "no error";
        } catch (const PelmAIClientError& error) {
            for (const PelmLanguage language : {PelmLanguage::en, PelmLanguage::tr}) {
                const std::string text = error.localizedDescription(language);
                EXPECT_EQ(text.find(c.secret), std::string::npos) << text;
            }
            const std::string all =
                error.message() + error.detail().value_or("") + error.app().value_or("");
            EXPECT_EQ(all.find(c.secret), std::string::npos) << all;
            EXPECT_NE(all.find("[hidden]"), std::string::npos) << all;
        }
    }
}

// The time-outs are totals: a peer that drips its reply, so that no idle time-out fires, still
// cannot hold a whole or a streamed answer past them.
TEST_F(PelmAIClientTest, WholeAndStreamedAnswersEndByTheirDeadlines) {
    for (const bool stream : {false, true}) {
        SCOPED_TRACE(stream ? "streamed" : "whole");
        DrippingLoopbackPeer peer;
        PelmAIClientLimits limits = shortDeadlines();
        limits.wholeAnswerTimeout = 500ms;
        limits.streamTimeout = 500ms;
        const PelmAIClient chat = client(peer.baseURL(), true, limits);
        const PelmAIConfig chatConfig{PelmAIProvider::openAI, peer.baseURL() + "/chat", "m"};
        EXPECT_THROW(stream ? static_cast<void>(streamed(chat, chatConfig))
                            : static_cast<void>(chat.complete("s", "u", chatConfig, "k")),
                     PelmHTTPTransferTimedOut);
        const auto connections = peer.endedConnections(1);
        ASSERT_EQ(connections.size(), 1u);
        EXPECT_TRUE(connections[0].clientLeftEarly);
    }
}

// A whole answer can be stopped like a streamed one: a stop request from another thread ends
// the call in flight.
TEST_F(PelmAIClientTest, AWholeAnswerEndsSoonAfterAStopRequest) {
    DrippingLoopbackPeer peer;
    const PelmAIClient chat = client(peer.baseURL());
    const PelmAIConfig chatConfig{PelmAIProvider::openAI, peer.baseURL() + "/chat", "m"};
    std::stop_source stop;
    auto answering = std::async(std::launch::async, [&] {
        return chat.complete("s", "u", chatConfig, "k", stop.get_token());
    });
    std::this_thread::sleep_for(300ms);
    stop.request_stop();
    EXPECT_THROW(answering.get(), PelmHTTPTransferStopped);
    const auto connections = peer.endedConnections(1);
    ASSERT_EQ(connections.size(), 1u);
    EXPECT_TRUE(connections[0].clientLeftEarly);
}

}  // namespace
}  // namespace pelm
