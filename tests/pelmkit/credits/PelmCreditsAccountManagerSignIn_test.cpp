/*
 * Drives the account manager's sign-in flows against the fixture's loopback gateway and a loopback
 * browser. startBrowserSignIn runs startOneClickSignIn on its own thread, waits for the connect
 * address it reports, and reads the loopback port and state from that address's query. The test
 * then plays the portal by sending the callback to that port, while acceptCode plays the gateway's
 * code exchange. challenge_ must hold the connect address's code challenge before the exchange
 * arrives, and stop_ is the cancellation source each flow is given. Later tests cover address
 * checks, the device sign-in start, poll reply mapping and reply size.
 */
#include "pelmkit/core/credits/PelmCreditsAccountManager.h"

#include "pelmkit/core/credits/PelmCreditsError.h"
#include "pelmkit/core/credits/PelmPKCECrypto.h"
#include "pelmkit/core/net/PelmURLComponents.h"
#include "tests/pelmkit/credits/CreditsGatewayFixture.h"
#include "tests/pelmkit/credits/LoopbackBrowser.h"
#include "tests/support/ScopedUmask.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

namespace pelm {
namespace {

using namespace std::chrono_literals;
using test_support::GatewayReply;
using test_support::LoopbackBrowser;
using test_support::LoopbackGateway;

using Query = std::vector<std::pair<std::string, std::string>>;

// Decodes each "%XY" escape as one hexadecimal byte, e.g. "a%2Fb" becomes "a/b"; a '%' with fewer
// than two characters after it is copied literally, and '+' is left as is.
std::string percentDecoded(const std::string& text) {
    std::string decoded;
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] == '%' && index + 2 < text.size()) {
            decoded += static_cast<char>(std::stoi(text.substr(index + 1, 2), nullptr, 16));
            index += 2;
        } else {
            decoded += text[index];
        }
    }
    return decoded;
}

// Splits the query on '&' into name/value pairs in their original order, decoding only the values,
// so a test can compare the whole list, order included, with an expected one. An address without a
// query gives an empty list.
Query queryOf(const std::string& address) {
    Query items;
    std::string query = PelmURLComponents::parse(address)->percentEncodedQuery.value_or("");
    while (!query.empty()) {
        const std::string item = query.substr(0, query.find('&'));
        query = query.find('&') == std::string::npos ? "" : query.substr(query.find('&') + 1);
        const std::size_t equals = item.find('=');
        items.emplace_back(item.substr(0, equals), percentDecoded(item.substr(equals + 1)));
    }
    return items;
}

// Returns the value of the first pair with that name, or an empty string when none has it.
std::string valueIn(const Query& query, const std::string& name) {
    for (const auto& [key, value] : query) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

// Adds the steps of a browser sign-in to the gateway fixture: starting it on a thread, answering
// the code exchange and waiting for the result.
class PelmCreditsAccountManagerSignInTest : public test_support::CreditsGatewayFixture {
  protected:
    // A browser sign-in running on a thread of its own, and the connect address it reported.
    struct BrowserSignIn {
        // Yields the token, or rethrows the flow's error through get().
        std::future<std::string> token;
        std::string connectURL;
        // Parsed from redirect_uri; stays 0, with connectURL empty, when no address was reported
        // in time.
        std::uint16_t port = 0;
        std::string state;
    };

    // The future from std::async blocks in its destructor until the thread ends. Because account
    // is captured by reference, it must outlive the returned future. The reporting callback
    // fulfils a promise held by shared_ptr, so the copy kept inside the flow can still reach it.
    BrowserSignIn startBrowserSignIn(const PelmCreditsAccountManager& account,
                                     double timeoutSeconds = 30, bool syncSharedStore = false) {
        auto reported = std::make_shared<std::promise<std::string>>();
        BrowserSignIn signIn;
        signIn.token = std::async(
            std::launch::async, [&account, reported, timeoutSeconds, syncSharedStore, this] {
                return account.startOneClickSignIn(
                    "https://portal.test/", timeoutSeconds, true, syncSharedStore,
                    [reported](const std::string& url) { reported->set_value(url); },
                    stop_.get_token());
            });
        std::future<std::string> url = reported->get_future();
        // Waits at most ten seconds for the connect address; on a time-out the test is marked
        // failed, but the half-filled result is still returned so the caller can go on.
        if (url.wait_for(10s) != std::future_status::ready) {
            ADD_FAILURE() << "no connect address";
            return signIn;
        }
        signIn.connectURL = url.get();
        const Query query = queryOf(signIn.connectURL);
        signIn.port = static_cast<std::uint16_t>(std::stoi(
            valueIn(query, "redirect_uri").substr(std::string("http://127.0.0.1:").size())));
        signIn.state = valueIn(query, "state");
        return signIn;
    }

    // The gateway's code exchange, checking the proof key against the challenge of the connect
    // address as a real gateway does.
    void acceptCode(const std::string& code, GatewayReply reply) {
        // The handler reads challenge_ when the request arrives, not when the route is set, so
        // challenge_ must be filled before the browser sends the callback. A wrong code, or a
        // verifier whose base64url SHA-256 differs from the challenge, gets 400 invalid_grant
        // instead of the given reply.
        gateway_.route("POST", "/v1/connect/token",
                       [this, code, reply](const LoopbackGateway::Request& request) {
                           const auto body = nlohmann::json::parse(request.body);
                           const std::string verifier = body["code_verifier"];
                           if (body["code"] != code ||
                               PelmPKCECrypto::sha256Base64URL(verifier) != challenge_) {
                               return GatewayReply{400, R"({"error":"invalid_grant"})", {}};
                           }
                           return reply;
                       });
    }

    // get() rethrows any error raised on the sign-in thread, which the failure tests rely on. If
    // the flow has not ended after ten seconds, the test is marked failed and get() still blocks
    // until it does.
    static std::string finish(std::future<std::string>& token) {
        if (token.wait_for(10s) != std::future_status::ready) {
            ADD_FAILURE() << "the sign-in did not end";
        }
        return token.get();
    }

    // Once stopped, a stop source stays stopped, so a test running several flows replaces it
    // first.
    std::stop_source stop_;
    std::string challenge_;
};

TEST_F(PelmCreditsAccountManagerSignInTest, BrowserSignInRunsEndToEnd) {
    // With a zero umask, the 0600 mode checked below can only come from the account manager
    // itself, not from the creation mask.
    const test_support::ScopedUmask noUmask(0);
    const PelmCreditsAccountManager account = manager();
    BrowserSignIn signIn = startBrowserSignIn(account);
    const Query query = queryOf(signIn.connectURL);
    challenge_ = valueIn(query, "code_challenge");
    acceptCode("the-code", {200, R"({"access_token":"tok-pkce"})", {}});

    EXPECT_EQ(signIn.connectURL.substr(0, signIn.connectURL.find('?')),
              "https://portal.test/baglan");
    // Parameters must appear in exactly this order, since queryOf keeps order and the vectors are
    // compared whole.
    EXPECT_EQ(query, (Query{{"redirect_uri", "http://127.0.0.1:" + std::to_string(signIn.port)},
                            {"code_challenge", challenge_},
                            {"code_challenge_method", "S256"},
                            {"state", signIn.state},
                            {"client", PelmCreditsAccountManager::currentAppHeader()}}));
    // A SHA-256 digest is 32 bytes, which base64url without padding writes as 43 characters; the
    // state is pinned at 22 characters.
    EXPECT_EQ(challenge_.size(), 43u);
    EXPECT_EQ(signIn.state.size(), 22u);

    LoopbackBrowser browser(signIn.port);
    ASSERT_TRUE(browser.send(LoopbackBrowser::get("/cb?code=the-code&state=" + signIn.state)));
    const std::string page = browser.reply();
    EXPECT_EQ(finish(signIn.token), "tok-pkce");
    // The browser was opened once, on the reported connect address.
    EXPECT_EQ(opened(), std::vector<std::string>{signIn.connectURL});
    EXPECT_EQ(page.substr(0, page.find("\r\n")), "HTTP/1.1 200 OK");
    EXPECT_NE(page.find("✓ Fennimor Account Connected"), std::string::npos);

    EXPECT_EQ(storedToken(), "tok-pkce");
    struct stat info {};
    ASSERT_EQ(::stat(accountFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600);
    // After the flow ends, the loopback listener must no longer accept connections.
    EXPECT_FALSE(LoopbackBrowser::accepts(signIn.port));
    const auto exchange = gateway_.requestsTo("/v1/connect/token");
    ASSERT_EQ(exchange.size(), 1u);
    // The code exchange carries neither an authorization header nor the app header.
    EXPECT_EQ(exchange[0].header("authorization"), std::nullopt);
    EXPECT_EQ(exchange[0].header("x-quastle-app"), std::nullopt);
}

TEST_F(PelmCreditsAccountManagerSignInTest, SharedStoreCatchesUpBeforeTheBrowserIsLetGo) {
    // Atomic because the refresh hook runs on the sign-in thread while the test thread sets the
    // pointer; it is set before the callback is sent, so the hook never sees null.
    std::atomic<LoopbackBrowser*> browser = nullptr;
    std::string seenDuringRefresh;
    bool openDuringRefresh = false;
    PelmCreditsAccountManager::Options options = managerOptions();
    // Records what the browser can already read, and whether its connection is open, at the moment
    // the shared store is refreshed.
    options.refreshSharedStore = [&] {
        // The page has been sent, and the connection is still open.
        seenDuringRefresh = browser.load()->available();
        openDuringRefresh = browser.load()->isOpen();
    };
    const PelmCreditsAccountManager account = manager(std::nullopt, std::move(options));
    // The last argument turns the shared-store sync on, which is what makes the flow call
    // refreshSharedStore.
    BrowserSignIn signIn = startBrowserSignIn(account, 30, true);
    challenge_ = valueIn(queryOf(signIn.connectURL), "code_challenge");
    acceptCode("c", {200, R"({"access_token":"tok"})", {}});
    LoopbackBrowser connection(signIn.port);
    browser = &connection;
    ASSERT_TRUE(connection.send(LoopbackBrowser::get("/?code=c&state=" + signIn.state)));
    EXPECT_EQ(finish(signIn.token), "tok");
    // The success page must be readable during the refresh, with the connection still open, and
    // nothing more arrives afterwards.
    EXPECT_EQ(seenDuringRefresh.substr(0, 15), "HTTP/1.1 200 OK");
    EXPECT_TRUE(openDuringRefresh);
    EXPECT_EQ(connection.reply(), "");
}

TEST_F(PelmCreditsAccountManagerSignInTest, FailedRedeemShowsTheFailurePageAndSavesNothing) {
    struct Case {
        const char* name;
        GatewayReply reply;
        std::string error;
    };
    // Each reply must fail the redeem. The error text keeps the status and body but shows
    // "[hidden]" for a non-empty token, blank or not, and for the echoed code; an empty token is
    // shown as is.
    const Case cases[] = {
        {"empty token", {200, R"({"access_token":""})", {}}, R"(HTTP 200: {"access_token":""})"},
        {"blank token",
         {200, R"({"access_token":"  "})", {}},
         R"(HTTP 200: {"access_token":"[hidden]"})"},
        {"token with a line break",
         {200, R"({"access_token":"tok\r\nX-Evil: 1"})", {}},
         R"(HTTP 200: {"access_token":"[hidden]"})"},
        {"refused, echoing the code",
         {400, R"({"error":"bad code the-code"})", {}},
         R"(HTTP 400: {"error":"bad code [hidden]"})"},
    };
    // Each case makes its own manager and sign-in, and resets challenge_ to that sign-in's
    // challenge so the exchange check matches.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PelmCreditsAccountManager account = manager();
        BrowserSignIn signIn = startBrowserSignIn(account);
        challenge_ = valueIn(queryOf(signIn.connectURL), "code_challenge");
        acceptCode("the-code", c.reply);
        LoopbackBrowser browser(signIn.port);
        ASSERT_TRUE(browser.send(LoopbackBrowser::get("/?code=the-code&state=" + signIn.state)));
        EXPECT_NE(browser.reply().find("Connection code expired or invalid"), std::string::npos);
        // creditsErrorText runs the lambda and gives the text of the credits error it throws;
        // finish rethrows the flow's error from its thread.
        EXPECT_EQ(creditsErrorText([&] { finish(signIn.token); }), c.error);
        EXPECT_EQ(storedToken(), std::nullopt);
        EXPECT_FALSE(LoopbackBrowser::accepts(signIn.port));
    }
}

TEST_F(PelmCreditsAccountManagerSignInTest, TimeOutAndCancelCloseTheListener) {
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancel" : "time-out");
        // A fresh source is needed because the cancel pass must not inherit an earlier stop, and
        // the time-out pass needs one that is never stopped.
        stop_ = std::stop_source();
        const PelmCreditsAccountManager account = manager();
        // The time-out pass allows 0.2 seconds, far less than finish's ten-second wait, so that
        // flow ends on its own limit; the cancel pass allows 30 and is ended by the stop request.
        BrowserSignIn signIn = startBrowserSignIn(account, cancel ? 30 : 0.2);
        if (cancel) {
            stop_.request_stop();
        }
        try {
            finish(signIn.token);
            ADD_FAILURE() << "the sign-in succeeded";
        } catch (const PelmCreditsError& error) {
            EXPECT_EQ(error, cancel ? PelmCreditsError::signInCancelled()
                                    : PelmCreditsError::signInTimedOut());
        }
        EXPECT_FALSE(LoopbackBrowser::accepts(signIn.port));
    }
}

TEST_F(PelmCreditsAccountManagerSignInTest, TokenArrivingAfterAStopRequestIsNotSaved) {
    const PelmCreditsAccountManager account = manager();
    BrowserSignIn signIn = startBrowserSignIn(account);
    // The gateway answers only after the flow was asked to stop, as after a sign-out.
    gateway_.route("POST", "/v1/connect/token", [this](const LoopbackGateway::Request&) {
        // Because the stop is requested from inside the exchange, with no challenge check, the
        // flow already holds a redeemed token when it sees the stop; it must then report
        // cancellation and save nothing.
        stop_.request_stop();
        return GatewayReply{200, R"({"access_token":"late-token"})", {}};
    });
    LoopbackBrowser browser(signIn.port);
    ASSERT_TRUE(browser.send(LoopbackBrowser::get("/?code=c&state=" + signIn.state)));
    EXPECT_EQ(creditsErrorText([&] { finish(signIn.token); }), "Sign-in was cancelled.");
    EXPECT_EQ(storedToken(), std::nullopt);
}

TEST_F(PelmCreditsAccountManagerSignInTest, OnlySecureAddressesReceiveSignInsOrCodes) {
    const PelmCreditsAccountManager account = manager();
    // A portal that is not https is refused before any browser is opened, as the empty opened()
    // list below confirms.
    for (const char* portal : {"http://portal.test", "file:///tmp/x", "javascript:alert(1)"}) {
        EXPECT_THROW(account.startOneClickSignIn(portal, 1, true, false), PelmCreditsError)
            << portal;
    }
    EXPECT_TRUE(opened().empty());
    // A plain-http gateway that is not loopback is refused by both the device start and the code
    // redeem, with the same gateway error.
    const PelmCreditsAccountManager plain = manager("http://gateway.example");
    EXPECT_EQ(creditsErrorText([&] { plain.startDeviceSignIn("Dovrel"); }),
              "Invalid Fennimor API gateway URL.");
    EXPECT_EQ(creditsErrorText([&] { plain.redeemConnectCode("c", "v"); }),
              "Invalid Fennimor API gateway URL.");
}

TEST_F(PelmCreditsAccountManagerSignInTest, DeviceStartSendsTheClientWithoutCredentials) {
    // A token is saved first, so the missing authorization header below shows that the device
    // start never sends it.
    manager().saveToken("saved-token");
    gateway_.reply("POST", "/v1/device/code", 200,
                   R"({"device_code":"dc","user_code":"U","verification_uri":"https://p.test/d",)"
                   R"("verification_uri_complete":"https://p.test/d?u=U","expires_in":600,)"
                   R"("interval":5})");
    const PelmDeviceSignInStart start = manager().startDeviceSignIn("Dovrel");
    EXPECT_EQ(start.userCode, "U");
    const auto requests = gateway_.requestsTo("/v1/device/code");
    ASSERT_EQ(requests.size(), 1u);
    // The body holds only the client: the given name followed by the platform.
    EXPECT_EQ(requests[0].body, R"({"client":"Dovrel macOS"})");
    EXPECT_EQ(requests[0].header("content-type"), "application/json");
    EXPECT_EQ(requests[0].header("authorization"), std::nullopt);

    // A non-success status becomes an error of the form "HTTP <status>: <body>".
    gateway_.reply("POST", "/v1/device/code", 503, "busy");
    EXPECT_EQ(creditsErrorText([&] { manager().startDeviceSignIn("Dovrel"); }), "HTTP 503: busy");
}

TEST_F(PelmCreditsAccountManagerSignInTest, PollRepliesBecomeResultsOrErrors) {
    struct Case {
        int status;
        std::string body;
        std::optional<PelmDevicePollResult> result;
        std::string error;
    };
    // The error field maps to a poll state, with invalid_grant counted as expired. An unknown
    // error, an empty object or a non-JSON body becomes an error, and a device code echoed inside
    // an error is hidden. A blank access token is ignored in favour of the error field, while a
    // non-blank one wins over it.
    const Case cases[] = {
        {400, R"({"error":"authorization_pending"})", PelmDevicePollResult::pending(), ""},
        {400, R"({"error":"slow_down"})", PelmDevicePollResult::slowDown(), ""},
        {403, R"({"error":"access_denied"})", PelmDevicePollResult::denied(), ""},
        {400, R"({"error":"expired_token"})", PelmDevicePollResult::expired(), ""},
        {400, R"({"error":"invalid_grant"})", PelmDevicePollResult::expired(), ""},
        {400, R"({"error":"bogus for dc-secret"})", std::nullopt,
         R"(HTTP 400: {"error":"bogus for [hidden]"})"},
        {200, R"({})", std::nullopt, "HTTP 200: {}"},
        {200, "not json", std::nullopt, "HTTP 200: not json"},
        {200, R"({"access_token":" ","error":"authorization_pending"})",
         PelmDevicePollResult::pending(), ""},
        {200, R"({"access_token":"tok-device","error":"authorization_pending"})",
         PelmDevicePollResult::approved("tok-device"), ""},
    };
    // Cases run in order and only the last one approves, so the token stored after the loop can
    // only come from it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        gateway_.reply("POST", "/v1/device/token", c.status, c.body);
        if (c.result) {
            EXPECT_EQ(manager().pollDeviceSignIn("dc-secret"), *c.result);
        } else {
            EXPECT_EQ(creditsErrorText([&] { manager().pollDeviceSignIn("dc-secret"); }), c.error);
        }
    }
    EXPECT_EQ(storedToken(), "tok-device");
    // The poll body carries just the device code.
    EXPECT_EQ(gateway_.requestsTo("/v1/device/token").back().body,
              R"({"device_code":"dc-secret"})");
}

TEST_F(PelmCreditsAccountManagerSignInTest, OversizedReplyIsRefused) {
    // The body holds over 2 MiB of device code, and the manager refuses it as a transfer error
    // rather than parsing it.
    gateway_.reply("POST", "/v1/device/code", 200,
                   R"({"device_code":")" + std::string(2 * 1024 * 1024, 'x') + R"("})");
    EXPECT_THROW(manager().startDeviceSignIn("Dovrel"), PelmHTTPTransferError);
}

}  // namespace
}  // namespace pelm
