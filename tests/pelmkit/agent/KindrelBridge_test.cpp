#include "pelmkit/core/agent/KindrelBridge.h"

#include "pelmkit/core/agent/KindrelBridgeError.h"
#include "pelmkit/core/net/PelmCurlHTTPSession.h"
#include "pelmkit/core/net/PelmHTTPSession.h"
#include "pelmkit/core/net/PelmURLComponents.h"
#include "tests/pelmkit/PelmDrippingLoopbackPeer.h"
#include "tests/pelmkit/PelmHeldResolver.h"
#include "tests/pelmkit/PelmScriptedLoopbackHTTPServer.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using pelm::KindrelBridge;
using pelm::KindrelBridgeError;
using pelm::testing::LoopbackHTTPServer;
using pelm::testing::RecordedHTTPRequest;
using pelm::testing::ScriptedLoopbackHTTPServer;

const std::string kToken = "kindrel-token-0123456789";

// Kindrel's API as the bridge uses it: replies by path, scripted per test; a request without the
// token is refused as Kindrel refuses it.
class KindrelStandIn {
  public:
    // The server calls answer for every request. server_ is declared after mutex_ and replies_, so
    // it is built after them and destroyed before them.
    KindrelStandIn()
        : server_([this](const RecordedHTTPRequest& request) { return answer(request); }) {}

    // Replaces any earlier reply for the same path. The bytes are a whole raw HTTP response, as
    // LoopbackHTTPServer::reply builds them.
    void reply(const std::string& path, std::string bytes) {
        // answer reads the map from the server's side under the same mutex, so a reply scripted
        // mid-test never races a request in flight.
        const std::lock_guard lock(mutex_);
        replies_[path] = std::move(bytes);
    }
    std::int64_t port() const { return server_.port(); }
    ScriptedLoopbackHTTPServer& server() { return server_; }

  private:
    std::string answer(const RecordedHTTPRequest& request) {
        // The query is cut off before matching, so "/api/agent/snapshot?x=1" finds the reply for
        // "/api/agent/snapshot". Without a '?', find gives npos and substr keeps the whole target.
        const std::string path = request.target.substr(0, request.target.find('?'));
        // Only the health path is answered without the exact header "Bearer " plus kToken. Any
        // other token, or no header, gets 401, and the request is still recorded.
        if (path != "/api/health" && request.header("authorization") != "Bearer " + kToken) {
            return LoopbackHTTPServer::reply(401, R"({"error":"unauthorized"})");
        }
        const std::lock_guard lock(mutex_);
        const auto found = replies_.find(path);
        // An unscripted path answers 200 {"ok":true}. CallRequests relies on this for its expected
        // result, and Health's default reply carries no version.
        return found != replies_.end() ? found->second
                                       : LoopbackHTTPServer::reply(200, R"({"ok":true})");
    }

    std::mutex mutex_;
    // Raw replies keyed by the path without its query.
    std::map<std::string, std::string> replies_;
    ScriptedLoopbackHTTPServer server_;
};

using Addresses = std::optional<std::vector<std::string>>;

// An address of the documentation ranges, which the bridge takes for any public machine.
const std::string kPublicAddress = "203.0.113.7";

// Stands in for the resolver, so that no test asks DNS: the names given, and a public address
// for every other.
KindrelBridge::HostResolver scriptedResolver(std::map<std::string, Addresses> names = {}) {
    // The map is moved into the returned callable, so every call answers from the same fixed
    // table.
    return [names = std::move(names)](const std::string& host) -> Addresses {
        const auto found = names.find(host);
        // Any unlisted host resolves to the one public documentation address, so names such as
        // "x.test" pass resolution. A listed nullopt stands for a name that resolves to nothing.
        return found != names.end() ? found->second : std::vector<std::string>{kPublicAddress};
    };
}

// Returns the same list on every call. nullopt stands for not knowing this machine's addresses,
// which LookupsWaitForThisMachinesAddresses relies on.
KindrelBridge::OwnAddresses scriptedOwnAddresses(Addresses addresses) {
    return [addresses = std::move(addresses)] { return addresses; };
}

class KindrelBridgeTest : public ::testing::Test {
  protected:
    // The folder is 0700 and the token 0600 because the TokenFile cases show that the bridge
    // refuses a token readable by others, or one in a folder open to others.
    void SetUp() override {
        fs::create_directory(folder());
        ::chmod(folder().c_str(), 0700);
        // The trailing newline is written on purpose: readToken returns kToken without it.
        writeToken(kToken + "\n");
    }

    fs::path folder() const { return temporary.path() / ".kindrel"; }

    // The default mode is the one the bridge accepts. Tests pass another mode to make the file
    // readable by others.
    void writeToken(const std::string& contents, mode_t mode = 0600) const {
        // Removing first replaces whatever a case left at the path, such as a symlink or a FIFO;
        // opening a FIFO for writing would block.
        fs::remove(folder() / "token");
        // chmod follows the write because ofstream creates the file with the process's default
        // mode.
        std::ofstream(folder() / "token") << contents;
        ::chmod((folder() / "token").c_str(), mode);
    }

    // Over the real transport and the real check of the port's listeners; the resolver and this
    // machine's addresses are scripted.
    KindrelBridge& bridge() {
        // Built on first use, so a test can change names or ownAddresses before the bridge exists.
        // ownAddresses is copied into the bridge at construction, so later changes do not reach
        // it.
        if (!bridge_) {
            bridge_ = bridgeResolvingWith(scriptedResolver(names));
        }
        return *bridge_;
    }

    // Lets forked tests build a bridge with their own resolver; everything else matches bridge().
    std::unique_ptr<KindrelBridge> bridgeResolvingWith(KindrelBridge::HostResolver resolver) {
        return std::make_unique<KindrelBridge>(
            standIn.port(), folder(), std::make_shared<pelm::PelmCurlHTTPSession>(),
            KindrelBridge::defaultListenerOwners(), std::move(resolver),
            scriptedOwnAddresses(ownAddresses));
    }

    std::vector<RecordedHTTPRequest> requests() { return standIn.server().requests(); }

    // Fails the test if action returns normally. An exception of another type is not caught and
    // fails the test through gtest. The static domain is checked on every error.
    static void expectError(const std::function<void()>& action, int code,
                            const std::string& message) {
        try {
            action();
            ADD_FAILURE() << "no error";
        } catch (const KindrelBridgeError& error) {
            EXPECT_EQ(error.code(), code);
            EXPECT_EQ(error.what(), message);
            EXPECT_STREQ(KindrelBridgeError::domain, "KindrelBridge");
        }
    }

    test_support::TemporaryDirectory temporary;
    KindrelStandIn standIn;
    // What the scripted resolver answers: hosts-file names of this machine, a public name for
    // 127.0.0.1, a name of the user's network among public addresses, a name of this machine's
    // own address, and a name that resolves to nothing.
    std::map<std::string, Addresses> names = {
        {"vm", std::vector<std::string>{"127.0.0.1"}},
        {"ip6-localhost", std::vector<std::string>{"::1"}},
        {"localhost.localdomain", std::vector<std::string>{"127.0.0.1"}},
        {"localtest.me", std::vector<std::string>{"127.0.0.1"}},
        {"mixed.example", std::vector<std::string>{kPublicAddress, "192.168.1.9"}},
        {"myself.example", std::vector<std::string>{"2001:db8::2", "192.0.2.2"}},
        {"nat64.example", std::vector<std::string>{kPublicAddress, "64:ff9b::a00:1"}},
        {"nowhere.example", std::nullopt},
    };
    Addresses ownAddresses = std::vector<std::string>{"127.0.0.1", "192.0.2.2", "2001:db8::2"};
    // Null until bridge() is first called.
    std::unique_ptr<KindrelBridge> bridge_;
};

// 100000 opening brackets, then as many closing ones. Replies that embed this are expected to
// count as no JSON rather than be parsed.
std::string nestedTooDeep() {
    return std::string(100000, '[') + std::string(100000, ']');
}

// The cases run in order on one bridge, each starting from the files the previous one left.
// readToken reads the file again on every call, so each arrangement is seen.
TEST_F(KindrelBridgeTest, TokenFile) {
    EXPECT_EQ(bridge().tokenFileURL(), folder() / "token");
    EXPECT_EQ(bridge().readToken(), kToken);
    struct Case {
        const char* label;
        std::function<void()> arrange;
        bool readable;
    };
    // Leading spaces and the newline are trimmed, so "  0123456789abcdef\n" leaves 16 characters
    // and is accepted.
    const std::vector<Case> cases = {
        {"16 characters", [&] { writeToken("  0123456789abcdef\n"); }, true},
        {"15 characters", [&] { writeToken("0123456789abcde\n"); }, false},
        {"not UTF-8", [&] { writeToken("0123456789abcdef\xFF"); }, false},
        {"readable by others", [&] { writeToken(kToken, 0644); }, false},
        {"missing", [&] { fs::remove(folder() / "token"); }, false},
        {"folder open to others",
         [&] {
             // Restores a private token, so that only the folder's 0755 mode makes this case
             // unreadable.
             writeToken(kToken);
             ::chmod(folder().c_str(), 0755);
         },
         false},
        {"a link to a private file",
         [&] {
             ::chmod(folder().c_str(), 0700);
             // The folder was made private again above, so only the link decides this case.
             fs::remove(folder() / "token");
             std::ofstream(temporary.path() / "elsewhere") << kToken;
             ::chmod((temporary.path() / "elsewhere").c_str(), 0600);
             // The link points to a 0600 file holding a valid token, yet readToken still gives
             // nothing.
             fs::create_symlink(temporary.path() / "elsewhere", folder() / "token");
         },
         false},
        {"a FIFO",
         [&] {
             // mkfifo fails if the path already exists, so the file left by the previous case is
             // removed first.
             fs::remove(folder() / "token");
             ::mkfifo((folder() / "token").c_str(), 0600);
         },
         false},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        testCase.arrange();
        // Only presence is checked here; the token's value is checked at the top of the test.
        EXPECT_EQ(bridge().readToken().has_value(), testCase.readable);
    }
}

TEST_F(KindrelBridgeTest, CallWithoutTokenSendsNothing) {
    // "short" is below the accepted length, so the token counts as not found.
    writeToken("short\n");
    expectError([&] { bridge().call("/api/agent/open", "POST", json::object(), 5); }, 401,
                "Kindrel API token not found (~/.kindrel/token).");
    EXPECT_TRUE(requests().empty());
}

TEST_F(KindrelBridgeTest, CallRequests) {
    EXPECT_EQ(bridge().call("api/agent/snapshot?x=1", "POST", json({{"a", 1}}), 5),
              json({{"ok", true}}));
    // For "GET" the body is dropped, but content-type is still application/json.
    bridge().call("/api/agent/open", "GET", json{{"a", 1}}, 5);
    // "get" is sent exactly as written and keeps its body, so only the exact "GET" goes without
    // one.
    bridge().call("/api/agent/open", "get", json{{"a", 1}}, 5);
    const std::vector<RecordedHTTPRequest> sent = requests();
    ASSERT_EQ(sent.size(), 3U);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].target, "/api/agent/snapshot?x=1");
    EXPECT_EQ(sent[0].body, R"({"a":1})");
    EXPECT_EQ(sent[0].header("authorization"), "Bearer " + kToken);
    EXPECT_EQ(sent[1].method, "GET");
    EXPECT_EQ(sent[1].body, "");
    EXPECT_EQ(sent[1].header("content-type"), "application/json");
    EXPECT_EQ(sent[2].method, "get");
    EXPECT_EQ(sent[2].body, R"({"a":1})");
}

// Paths outside the agent API, paths with dot segments, and paths with a space are all refused
// with 400 before sending.
TEST_F(KindrelBridgeTest, CallRefusesForeignPathsAndMalformedMethods) {
    for (const auto& [path, method] :
         std::vector<std::pair<std::string, std::string>>{{"/api/profiles/export", "POST"},
                                                          {"/api/agent/open/../../admin", "POST"},
                                                          {"/api/agent/open x", "POST"}}) {
        SCOPED_TRACE(path);
        // Named references: clang 14 cannot capture structured bindings in a lambda.
        const std::string& foreignPath = path;
        const std::string& postMethod = method;
        expectError([&] { bridge().call(foreignPath, postMethod, std::nullopt, 5); }, 400,
                    "Invalid Kindrel endpoint path.");
    }
    // A method carrying CR LF, a space, or nothing at all is refused, so no header can be injected
    // through it.
    for (const std::string method : {"POST\r\nX-Injected: 1", "PO ST", ""}) {
        expectError([&] { bridge().call("/api/agent/open", method, std::nullopt, 5); }, 400,
                    "Invalid Kindrel request method.");
    }
    EXPECT_TRUE(requests().empty());
}

// Each case scripts the same path again on the same bridge. A success whose body is empty, HTML,
// or a JSON array yields an empty object. An error takes the reply's "error" field when it is a
// string; otherwise, or when the body does not parse, the message is "HTTP " plus the status.
TEST_F(KindrelBridgeTest, CallReplies) {
    struct Case {
        std::string reply;
        std::optional<json> result;
        int code;
        std::string message;
    };
    const std::vector<Case> cases = {
        {LoopbackHTTPServer::reply(201, ""), json::object(), 0, ""},
        {LoopbackHTTPServer::reply(200, "<html>hi</html>", "text/html"), json::object(), 0, ""},
        {LoopbackHTTPServer::reply(200, "[1]"), json::object(), 0, ""},
        {LoopbackHTTPServer::reply(404, R"({"error":"no agent"})"), std::nullopt, 404, "no agent"},
        {LoopbackHTTPServer::reply(500, "<html>boom</html>", "text/html"), std::nullopt, 500,
         "HTTP 500"},
        {LoopbackHTTPServer::reply(409, R"({"error":{"code":"x"}})"), std::nullopt, 409,
         "HTTP 409"},
        // Nested beyond what any reader of outside JSON takes: no JSON, no crash.
        {LoopbackHTTPServer::reply(200, R"({"snapshot":)" + nestedTooDeep() + "}"), json::object(),
         0, ""},
        {LoopbackHTTPServer::reply(404, R"({"error":)" + nestedTooDeep() + "}"), std::nullopt, 404,
         "HTTP 404"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.reply);
        standIn.reply("/api/agent/open", testCase.reply);
        if (testCase.result) {
            EXPECT_EQ(bridge().call("/api/agent/open", "POST", std::nullopt, 5), *testCase.result);
        } else {
            expectError([&] { bridge().call("/api/agent/open", "POST", std::nullopt, 5); },
                        testCase.code, testCase.message);
        }
    }
}

TEST_F(KindrelBridgeTest, Health) {
    struct Case {
        std::string reply;
        pelm::KindrelHealth health;
    };
    // Health is reported only for status 200 with "ok" being boolean true; 201, a string "true",
    // or no JSON give the default. The version is kept only when it is a string, so 2 gives
    // nullopt.
    const std::vector<Case> cases = {
        {LoopbackHTTPServer::reply(200, R"({"ok":true,"version":"2.1"})"), {true, "2.1"}},
        {LoopbackHTTPServer::reply(200, R"({"ok":true,"version":2})"), {true, std::nullopt}},
        {LoopbackHTTPServer::reply(201, R"({"ok":true})"), {}},
        {LoopbackHTTPServer::reply(204, ""), {}},
        {LoopbackHTTPServer::reply(200, R"({"ok":"true"})"), {}},
        {LoopbackHTTPServer::reply(200, "not json"), {}},
        {LoopbackHTTPServer::reply(200, R"({"ok":true,"version":)" + nestedTooDeep() + "}"), {}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.reply);
        standIn.reply("/api/health", testCase.reply);
        EXPECT_EQ(bridge().checkHealth(), testCase.health);
    }
    // The last request was a health check, and it carried no authorization header at all.
    EXPECT_FALSE(requests().back().header("authorization"));
    pelm::testing::UnreachableLoopbackAddress nobody;
    // Takes the port from the text after the last ':' of the base URL.
    const auto port = std::stoll(nobody.baseURL().substr(nobody.baseURL().rfind(':') + 1));
    // Built with the default listener check, resolver and own addresses. Nothing listens on that
    // port, so checkHealth returns default health instead of throwing.
    KindrelBridge down(port, folder(), std::make_shared<pelm::PelmCurlHTTPSession>());
    EXPECT_EQ(down.checkHealth(), pelm::KindrelHealth{});
}

TEST_F(KindrelBridgeTest, LookupWithSnapshotInTheOpenReply) {
    standIn.reply("/api/agent/open",
                  LoopbackHTTPServer::reply(200, R"({"snapshot":{"compactText":"PAGE: t | u"}})"));
    // The open reply already carries compactText, so no separate snapshot is asked for; the URL,
    // space included, is passed on unchanged.
    EXPECT_EQ(bridge().ephemeralWebLookup("https://example.test/a b", "agent-1"), "PAGE: t | u");
    // The release is recorded only after this wait, and the count of two (open, then release)
    // depends on it.
    bridge().waitForScheduledReleases();
    const std::vector<RecordedHTTPRequest> sent = requests();
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_EQ(sent[0].target, "/api/agent/open");
    EXPECT_EQ(json::parse(sent[0].body),
              json::parse(R"({"agentId":"agent-1","url":"https://example.test/a b",
                  "ephemeral":true,"snapshot":true,"tokenMode":"max","focus":false,
                  "aiClient":"jastrel"})"));
    EXPECT_EQ(sent[1].target, "/api/agent/release");
    EXPECT_EQ(json::parse(sent[1].body),
              json::parse(R"({"agentId":"agent-1","deleteProfile":true})"));
}

TEST_F(KindrelBridgeTest, LookupAsksForTheSnapshotSeparately) {
    struct Case {
        std::string snapshotReply;
        std::string text;
    };
    // An empty compactText in the open reply makes the bridge ask /api/agent/snapshot. There
    // compactText wins, plain text is used when compactText is empty, and without either string a
    // sentence naming the URL is returned.
    const std::vector<Case> cases = {
        {R"({"compactText":"compact","text":"plain"})", "compact"},
        {R"({"compactText":"","text":"plain"})", "plain"},
        {R"({"text":5})", "Loaded http://x.test/p?q=1 via Kindrel."},
    };
    standIn.reply("/api/agent/open",
                  LoopbackHTTPServer::reply(200, R"({"snapshot":{"compactText":""}})"));
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.snapshotReply);
        standIn.reply("/api/agent/snapshot",
                      LoopbackHTTPServer::reply(200, testCase.snapshotReply));
        EXPECT_EQ(bridge().ephemeralWebLookup("http://x.test/p?q=1", "a"), testCase.text);
        bridge().waitForScheduledReleases();
    }
    const std::vector<RecordedHTTPRequest> sent = requests();
    // Three lookups of open, snapshot and release each give 3 × 3 = 9 requests. Index 1 is the
    // first snapshot and index 2 its release.
    ASSERT_EQ(sent.size(), 9U);
    EXPECT_EQ(sent[1].target, "/api/agent/snapshot");
    EXPECT_EQ(json::parse(sent[1].body), json::parse(R"({"agentId":"a","format":"compact"})"));
    EXPECT_EQ(sent[2].target, "/api/agent/release");
}

TEST_F(KindrelBridgeTest, LookupFailures) {
    // "{}" carries no snapshot, so a separate snapshot is requested, and its 500 "crashed" error
    // reaches the caller.
    standIn.reply("/api/agent/open", LoopbackHTTPServer::reply(200, "{}"));
    standIn.reply("/api/agent/snapshot", LoopbackHTTPServer::reply(500, R"({"error":"crashed"})"));
    expectError([&] { bridge().ephemeralWebLookup("https://x.test", "a"); }, 500, "crashed");
    bridge().waitForScheduledReleases();
    // Open, snapshot and release: the agent is released even though the lookup failed.
    ASSERT_EQ(requests().size(), 3U);
    EXPECT_EQ(requests()[2].target, "/api/agent/release");

    // A failed open is followed by no release, so the count rises by one only.
    standIn.reply("/api/agent/open", LoopbackHTTPServer::reply(503, R"({"error":"busy"})"));
    expectError([&] { bridge().ephemeralWebLookup("https://x.test", "a"); }, 503, "busy");
    bridge().waitForScheduledReleases();
    EXPECT_EQ(requests().size(), 4U);

    // Non-web schemes, an "https:" without "//", and the empty string are all refused with 400
    // before any request, so the count stays 4.
    for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "ftp://x.test/a",
                                "chrome://settings", "https:relative", ""}) {
        SCOPED_TRACE(address);
        expectError([&] { bridge().ephemeralWebLookup(address, "a"); }, 400,
                    "Only http and https addresses can be looked up.");
    }
    EXPECT_EQ(requests().size(), 4U);
}

// The model chooses what is looked up, and the page goes back to it: a service of this machine,
// of its link or of the user's network must not be read through the user's browser, in whatever
// form the browser reads its address, nor through a name that resolves to one.
TEST_F(KindrelBridgeTest, LookupsOfThisMachineOrItsNetworksAreRefusedBeforeAnyRequest) {
    // Every address below must be refused with the same 400 before any request. Besides the ranges
    // named in the comments, the list covers other spellings a browser reads as such an address:
    // short, octal, hex and integer forms, trailing dots, percent-encoding, non-ASCII digits, user
    // info, a backslash, and an embedded newline.
    const char* const refused[] = {
        "http://127.0.0.1:8080/admin",
        "http://127.8.9.10/",
        "http://localhost:631/",
        "http://LOCALHOST./",
        "http://localhost../",
        "http://printer.localhost/",
        "http://169.254.169.254/latest/meta-data/",
        "http://169.254.0.1/",
        "http://0.0.0.0:3000/",
        "http://0/",
        "http://0.1.2.3/",
        "http://[::1]/",
        "http://[0:0:0:0:0:0:0:1]:9/",
        "http://[::]/",
        "http://[fe80::1]/",
        "http://[febf::1]/",
        "http://[::ffff:127.0.0.1]/",
        "http://[::ffff:a9fe:a9fe]/",
        "http:///etc/passwd",
        "http:////127.0.0.1/",
        "http://127.1/",
        "http://0x7f.0.0.1/",
        "http://0177.0.0.1/",
        "http://2130706433/",
        "http://0x7F000001/",
        "http://127.0.0.1./",
        "http://127.0.0.%31/",
        ("http://\xef\xbc\x91\xef\xbc\x92\xef\xbc\x97\xe3\x80\x82\xef\xbc\x90\xe3\x80\x82"
         "\xef\xbc\x90\xe3\x80\x82\xef\xbc\x91/"),
        "http://user:pw@127.0.0.1/",
        "http://example.test@127.0.0.1/",
        "http://127.0.0.1\\@example.test/",
        "http://127.0.0.\n1/",
        "HTTPS://[::1]/",
        // Private, shared and unique-local networks, the cloud's IPv6 metadata address among
        // them, and their IPv4-mapped forms.
        "http://10.0.0.1/",
        "http://10.255.255.255/",
        "http://172.16.0.1/",
        "http://172.31.255.255/",
        "http://192.168.1.1/",
        "http://012.1/",
        "http://100.64.0.1/",
        "http://100.127.255.255/",
        "http://[fc00::1]/",
        "http://[fd00:ec2::254]/",
        "http://[fec0::1]/",
        "http://[::ffff:10.0.0.1]/",
        "http://[::ffff:c0a8:101]/",
        // Names that resolve to one of those, or to one address of this machine among others.
        "http://vm:631/",
        "http://ip6-localhost/",
        "http://localhost.localdomain/",
        "http://localtest.me/",
        "http://mixed.example/",
        "http://myself.example/",
        // This machine's own addresses.
        "http://192.0.2.2/",
        "http://[2001:db8::2]/",
        "http://[::ffff:192.0.2.2]/",
        // Addresses of no single public machine: protocol assignments, benchmarking networks,
        // the broadcast address, multicast and the reserved range.
        "http://192.0.0.1/",
        "http://198.18.0.1/",
        "http://198.19.255.255/",
        "http://255.255.255.255/",
        "http://224.0.0.1/",
        "http://240.0.0.1/",
        "http://[ff02::1]/",
        // IPv6 addresses that carry one of those IPv4 addresses, or this machine's own, for a
        // translator or tunnel to deliver: NAT64, local-use NAT64, IPv4-compatible, SIIT, 6to4,
        // Teredo; and a name that resolves to one.
        "http://[64:ff9b::127.0.0.1]/",
        "http://[64:ff9b::a00:1]/",
        "http://[64:ff9b:1::a00:1]/",
        "http://[::127.0.0.1]/",
        "http://[::ffff:0:127.0.0.1]/",
        "http://[::ffff:0:a00:1]/",
        "http://[2002:7f00:1::]/",
        "http://[2002:c0a8:101::1]/",
        "http://[2001:0:4136:e378:8000:63bf:80ff:fffe]/",
        "http://[64:ff9b::c000:202]/",
        "http://[2002:c000:202::]/",
        "http://nat64.example/",
        // Hosts no browser opens.
        "http://999.1.1.1/",
        "http://[fe80::1%25eth0]/",
        "http://[::1/",
    };
    for (const char* address : refused) {
        SCOPED_TRACE(address);
        expectError([&] { bridge().ephemeralWebLookup(address, "a"); }, 400,
                    "Addresses of this machine, its local link or a private network, and "
                    "addresses without a host, cannot be looked up.");
    }
    // nowhere.example resolves to nullopt and gets its own message, separate from the
    // local-address refusal.
    expectError([&] { bridge().ephemeralWebLookup("https://nowhere.example/", "a"); }, 400,
                "The address's host resolves to no address; it was not looked up.");
    // Neither the refusals nor the unresolved name sent anything.
    EXPECT_TRUE(requests().empty());

    standIn.reply("/api/agent/open",
                  LoopbackHTTPServer::reply(200, R"({"snapshot":{"compactText":"PAGE"}})"));
    const char* const allowed[] = {
        "https://example.test/a b",
        "http://11.0.0.1/",
        "http://172.32.0.1/",
        "http://192.169.0.1/",
        "http://100.128.0.1/",
        "http://169.255.1.1/",
        "http://192.0.2.3/",
        "http://[2001:db8::1]:8080/",
        "http://[::ffff:8.8.8.8]/",
        "http://198.20.0.1/",
        "http://192.0.1.1/",
        "http://223.255.255.255/",
        "http://[64:ff9b::808:808]/",
        "http://[2002:808:808::1]/",
        ("https://b\xc3\xbc"
         "cher.example/"),
        "http://localhost.example/",
        "http://example.test/?u=http://127.0.0.1/",
    };
    for (const char* address : allowed) {
        SCOPED_TRACE(address);
        EXPECT_EQ(bridge().ephemeralWebLookup(address, "a"), "PAGE");
        bridge().waitForScheduledReleases();
        // The open reply carries the snapshot, so each lookup sends an open and then a release.
        // The request second from the end is therefore the open, and its "url" is the address
        // exactly as given.
        EXPECT_EQ(json::parse(requests()[requests().size() - 2].body)["url"], address);
    }
}

// Whether an address is this machine's own cannot be told without the list of them: nothing is
// looked up then.
TEST_F(KindrelBridgeTest, LookupsWaitForThisMachinesAddresses) {
    // Set before bridge() is first called, so the bridge is built without a list of this machine's
    // addresses.
    ownAddresses = std::nullopt;
    expectError([&] { bridge().ephemeralWebLookup("https://example.test/", "a"); }, 503,
                "Could not tell this machine's own addresses; nothing was looked up.");
    EXPECT_TRUE(requests().empty());
}

// A name whose name servers never answer is refused as one that resolves to nothing once the
// bridge's limit has passed; nothing is sent.
TEST_F(KindrelBridgeTest, ALookupWaitsForItsHostsAddressesOnlySoLong) {
    // Runs in a forked child with a 20-second limit, so a resolver that never answers fails the
    // test by time-out instead of hanging the suite. Exit 0 means the expected refusal, 3 means a
    // wrong error, and 2 means no error.
    const test_support::ProcessResult result =
        test_support::runForkedWithin(std::chrono::seconds(20), [&] {
            pelm::testing::PelmHeldResolver silent;
            // This bridge uses the held resolver, which never answers, instead of the scripted
            // one.
            const std::unique_ptr<KindrelBridge> bridge = bridgeResolvingWith(silent.resolver());
            try {
                bridge->ephemeralWebLookup("https://silent.example/", "a");
            } catch (const KindrelBridgeError& error) {
                return error.code() == 400 &&
                               std::string(error.what()) ==
                                   "The address's host resolves to no address; it was not "
                                   "looked up."
                           ? 0
                           : 3;
            }
            return 2;
        });
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_TRUE(requests().empty());
}

// A stop request of the caller's (an agent run's) ends the wait for a host's addresses at once,
// well within the limit: the lookup is stopped, not refused, and nothing is sent.
TEST_F(KindrelBridgeTest, AStopEndsTheWaitForAHostsAddresses) {
    const test_support::ProcessResult result =
        test_support::runForkedWithin(std::chrono::seconds(20), [&] {
            pelm::testing::PelmHeldResolver silent;
            const std::unique_ptr<KindrelBridge> bridge = bridgeResolvingWith(silent.resolver());
            std::stop_source stop;
            // Requests the stop only once the resolver has been asked, so the first lookup is
            // truly waiting when the stop arrives.
            std::thread stopper([&] {
                silent.waitUntilAsked();
                stop.request_stop();
            });
            int status = 0;
            // Once while the resolver is asked, once with the stop already requested.
            for (int lookup = 0; lookup < 2; ++lookup) {
                try {
                    // PelmHTTPTransferStopped is the expected outcome on both passes. status stays
                    // 0 only if neither lookup returned nor threw anything else.
                    bridge->ephemeralWebLookup("https://silent.example/", "a", stop.get_token());
                    status = 2;
                } catch (const pelm::PelmHTTPTransferStopped&) {
                } catch (const std::exception&) {
                    status = 3;
                }
            }
            // Joined before returning, so the thread is not destroyed while still joinable.
            stopper.join();
            return status;
        });
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_TRUE(requests().empty());
}

// Names that this machine's hosts file gives a loopback address (other than localhost, which is
// refused by its name alone).
std::vector<std::string> hostsFileLoopbackNames() {
    std::vector<std::string> names;
    std::ifstream hosts("/etc/hosts");
    for (std::string line; std::getline(hosts, line);) {
        // Text after '#' is dropped. The first field is the address and the rest are its names;
        // blank or comment-only lines fail the read and are skipped.
        std::istringstream fields(line.substr(0, line.find('#')));
        std::string address;
        if (!(fields >> address) || !pelm::isLoopbackHost(address)) {
            continue;
        }
        for (std::string name; fields >> name;) {
            // Names the bridge refuses by name alone are skipped, so that every remaining name is
            // refused only through resolution.
            if (!pelm::isLocalOrPrivateHost(name)) {
                names.push_back(name);
            }
        }
    }
    return names;
}

// Through the system's resolver and this machine's own addresses: a name of this machine is
// refused before anything is sent.
TEST_F(KindrelBridgeTest, TheSystemsResolverRefusesANameOfThisMachine) {
    const std::vector<std::string> loopbackNames = hostsFileLoopbackNames();
    if (loopbackNames.empty()) {
        GTEST_SKIP() << "the hosts file names no loopback address but localhost";
    }
    // Only the port, the folder and the session are given, so the system resolver and this
    // machine's real addresses are used.
    KindrelBridge bridge(standIn.port(), folder(), std::make_shared<pelm::PelmCurlHTTPSession>());
    for (const std::string& name : loopbackNames) {
        SCOPED_TRACE(name);
        expectError([&] { bridge.ephemeralWebLookup("http://" + name + ":631/", "a"); }, 400,
                    "Addresses of this machine, its local link or a private network, and "
                    "addresses without a host, cannot be looked up.");
    }
    EXPECT_TRUE(requests().empty());
}

// A page of an allowed host may redirect to one that is not: the address the reply gives for the
// page it read is judged as the one asked for was, and the page's text goes no further. The
// agent is released all the same.
TEST_F(KindrelBridgeTest, APageThatEndedOnThisMachineOrItsNetworksIsNotPassedOn) {
    struct Case {
        const char* label;
        std::string openReply;
        std::string snapshotReply;
        std::optional<std::string> text;  // absent: refused
    };
    // The address checked is the one after the last " | " on the first non-blank "PAGE" line,
    // after a byte order mark or whitespace; the "url" beside the snapshot text; the open reply's
    // "url"; or the separate snapshot's "url". view-source: and blob: prefixes are looked through
    // in any case of letters. Text that is allowed comes back unchanged, leading newline included.
    const std::vector<Case> cases = {
        {"page line of the opened page",
         R"({"snapshot":{"compactText":"PAGE: Router | http://192.168.1.1/\nREFS (0):"}})", "",
         std::nullopt},
        {"page line of a diff, by a name of this machine",
         R"({"snapshot":{"compactText":"PAGE (DIFF): x | http://vm:631/ [total refs: 1, +0/-0]"}})",
         "", std::nullopt},
        {"address beside the text",
         R"({"snapshot":{"url":"http://[::1]:631/","compactText":"PAGE: t | u"}})", "",
         std::nullopt},
        {"address of the open reply",
         R"({"url":"http://10.1.2.3/","snapshot":{"compactText":"t"}})", "", std::nullopt},
        {"address beside the separate snapshot's text", R"({"snapshot":{"compactText":""}})",
         R"({"text":"plain","url":"http://localtest.me/"})", std::nullopt},
        {"this machine's own address",
         R"({"snapshot":{"compactText":"PAGE: t | http://192.0.2.2/"}})", "", std::nullopt},
        {"address beside the opened page's empty text, before a separate snapshot",
         R"({"snapshot":{"compactText":"","url":"http://10.0.0.1/"}})", R"({"text":"plain"})",
         std::nullopt},
        {"page line after blank lines",
         R"({"snapshot":{"compactText":"\n \r\n\tPAGE: x | http://127.0.0.1/"}})", "",
         std::nullopt},
        {"page line after a byte order mark",
         "{\"snapshot\":{\"compactText\":\"\xEF\xBB\xBF\\nPAGE: x | http://192.168.1.1/\"}}", "",
         std::nullopt},
        {"a local address in view-source:",
         R"({"snapshot":{"compactText":"PAGE: x | view-source:http://127.0.0.1:631/"}})", "",
         std::nullopt},
        {"a local address in blob:",
         R"({"url":"blob:http://10.0.0.1/3f2a","snapshot":{"compactText":"t"}})", "", std::nullopt},
        {"a local address in view-source: and blob:",
         R"({"snapshot":{"compactText":"PAGE: x | VIEW-SOURCE:blob:http://[::1]/x"}})", "",
         std::nullopt},
        {"an address that carries a private one",
         R"({"snapshot":{"compactText":"PAGE: x | http://[64:ff9b::a00:1]/"}})", "", std::nullopt},
        {"a public page in view-source:",
         R"({"snapshot":{"compactText":"\nPAGE: t | view-source:https://ok.example/"}})", "",
         "\nPAGE: t | view-source:https://ok.example/"},
        {"a title that names a local address",
         R"({"snapshot":{"compactText":"PAGE: a | http://127.0.0.1/ | https://ok.example/"}})", "",
         "PAGE: a | http://127.0.0.1/ | https://ok.example/"},
        {"a public page", R"({"snapshot":{"compactText":""}})",
         R"({"compactText":"PAGE: t | https://ok.example/x","url":"https://ok.example/x"})",
         "PAGE: t | https://ok.example/x"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        standIn.reply("/api/agent/open", LoopbackHTTPServer::reply(200, testCase.openReply));
        standIn.reply("/api/agent/snapshot",
                      LoopbackHTTPServer::reply(200, testCase.snapshotReply));
        // The count before the lookup, so the check below sees that this case sent at least one
        // request.
        const std::size_t before = requests().size();
        if (testCase.text) {
            EXPECT_EQ(bridge().ephemeralWebLookup("https://example.test/", "a"), *testCase.text);
        } else {
            // Refused pages fail with 403, not the 400 that refused addresses get.
            expectError([&] { bridge().ephemeralWebLookup("https://example.test/", "a"); }, 403,
                        "The page ended at an address that cannot be looked up; its text was not "
                        "passed on.");
        }
        bridge().waitForScheduledReleases();
        const std::vector<RecordedHTTPRequest> sent = requests();
        ASSERT_GT(sent.size(), before);
        // Whether the text was passed on or refused, the last request is the release.
        EXPECT_EQ(sent.back().target, "/api/agent/release");
    }
}

TEST_F(KindrelBridgeTest, OnlyWebLinksAreOpened) {
    standIn.reply("/api/health", LoopbackHTTPServer::reply(200, R"({"ok":true})"));
    for (const char* link : {"file:///etc/passwd", "javascript:alert(1)", "chrome://settings",
                             "data:text/html,<script>alert(1)</script>", "ftp://x.test/a", "",
                             "JAVASCRIPT://%0aalert(1)"}) {
        SCOPED_TRACE(link);
        expectError([&] { bridge().openExternalLink(link, "link", true); }, 400,
                    "Only http and https links can be opened.");
    }
    // None of the refused links sent anything, not even a health check.
    EXPECT_TRUE(requests().empty());
    // Unlike lookups, opened links are not judged by host, so a loopback address opens.
    EXPECT_TRUE(bridge().openExternalLink("HTTP://127.0.0.1:3000/", "link", true));
}

TEST_F(KindrelBridgeTest, OpenExternalLink) {
    standIn.reply("/api/health", LoopbackHTTPServer::reply(200, R"({"ok":true})"));
    // Health, then open, then release: three requests. The open body has no ephemeral or snapshot
    // fields, and the release body only the agent id.
    EXPECT_TRUE(bridge().openExternalLink("https://x.test", "link", true));
    std::vector<RecordedHTTPRequest> sent = requests();
    ASSERT_EQ(sent.size(), 3U);
    EXPECT_EQ(json::parse(sent[1].body),
              json::parse(R"({"agentId":"link","url":"https://x.test","focus":true,
                              "aiClient":"jastrel"})"));
    EXPECT_EQ(json::parse(sent[2].body), json::parse(R"({"agentId":"link"})"));

    standIn.reply("/api/agent/release", LoopbackHTTPServer::reply(500, "{}"));
    // A failed release still counts as opened; the count rises by three to 6.
    EXPECT_TRUE(bridge().openExternalLink("https://x.test", "link", false));
    EXPECT_EQ(requests().size(), 6U);

    standIn.reply("/api/agent/open", LoopbackHTTPServer::reply(500, "{}"));
    // A failed open gives false, and the count rises by two to 8.
    EXPECT_FALSE(bridge().openExternalLink("https://x.test", "link", false));
    EXPECT_EQ(requests().size(), 8U);  // health and the refused open, no release

    standIn.reply("/api/health", LoopbackHTTPServer::reply(503, "{}"));
    // Health failing stops the link at once, and the count rises by one to 9.
    EXPECT_FALSE(bridge().openExternalLink("https://x.test", "link", false));
    EXPECT_EQ(requests().size(), 9U);  // the health request alone
}

// The stand-in listens as this user: every test above reached it through the real check of
// the socket tables. Another user's listener, or none, gets nothing.
TEST_F(KindrelBridgeTest, TheTokenGoesOnlyToAPortOnlyOursListenOn) {
    // Another user is made up as this user's id plus one.
    const uid_t self = ::geteuid();
    const std::string where = "127.0.0.1:" + std::to_string(standIn.port());
    struct Case {
        const char* label;
        std::optional<std::vector<uid_t>> owners;
        int code;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"another user", std::vector<uid_t>{self + 1}, 403,
         "Another user's program listens on " + where + "; the Kindrel token was not sent."},
        {"another user beside us", std::vector<uid_t>{self, self + 1}, 403,
         "Another user's program listens on " + where + "; the Kindrel token was not sent."},
        {"nobody", std::vector<uid_t>{}, 503,
         "Kindrel is not running: nothing listens on " + where + "."},
        {"unknown", std::nullopt, 503,
         "Could not tell who listens on " + where + "; the Kindrel token was not sent."},
    };
    standIn.reply("/api/health", LoopbackHTTPServer::reply(200, R"({"ok":true})"));
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        std::vector<std::int64_t> askedAbout;
        // Each case gets its own bridge, with a listener check that records the port it is asked
        // about and answers the case's owners.
        KindrelBridge guarded(
            standIn.port(), folder(), std::make_shared<pelm::PelmCurlHTTPSession>(),
            [&](std::int64_t port) {
                askedAbout.push_back(port);
                return testCase.owners;
            },
            scriptedResolver(), scriptedOwnAddresses(ownAddresses));
        // An empty list means nothing listens (503), nullopt means the owners are unknown (503),
        // and any foreign id, even beside ours, means 403.
        expectError([&] { guarded.call("/api/agent/open", "POST", json::object(), 5); },
                    testCase.code, testCase.message);
        expectError([&] { guarded.ephemeralWebLookup("https://x.test", "a"); }, testCase.code,
                    testCase.message);
        // The health request carries no token, but a listener of another user could still hold
        // it: it is not sent either, and the link is not opened.
        EXPECT_EQ(guarded.checkHealth(), pelm::KindrelHealth{});
        EXPECT_FALSE(guarded.openExternalLink("https://x.test", "link", true));
        EXPECT_EQ(askedAbout, std::vector<std::int64_t>(4, standIn.port()));
    }
    // No case let a request through, not even a health check.
    EXPECT_TRUE(requests().empty());
}

// Programs on the port that drip their replies a byte at a time, so that no idle time-out
// fires: another user's gets not even the health request; one of ours holds no request past its
// time-out, and a release still dripping when the bridge goes is stopped, not waited for.
TEST_F(KindrelBridgeTest, DrippingPeersHoldNoBridgeRequest) {
    pelm::testing::DrippingLoopbackPeer peer;
    // Only the open is answered at once; for every other request the callback gives nullopt and
    // the peer drips its reply.
    peer.answerAtOnce([](const RecordedHTTPRequest& request) -> std::optional<std::string> {
        if (request.target == "/api/agent/open") {
            return LoopbackHTTPServer::reply(200, R"({"snapshot":{"compactText":"PAGE"}})");
        }
        return std::nullopt;
    });
    const auto session = std::make_shared<pelm::PelmCurlHTTPSession>();
    // Its listener check reports only another user, so neither health nor the link sends anything.
    KindrelBridge foreign(peer.port(), folder(), session,
                          [](std::int64_t) { return std::vector<uid_t>{::geteuid() + 1}; });
    EXPECT_EQ(foreign.checkHealth(), pelm::KindrelHealth{});
    EXPECT_FALSE(foreign.openExternalLink("https://x.test", "link", true));
    EXPECT_EQ(peer.requestsReceived(0), 0U);  // none has come, without waiting

    // Uses the real listener check, which finds this process behind the peer. The empty list of
    // own addresses keeps lookups possible.
    auto ours = std::make_unique<KindrelBridge>(
        peer.port(), folder(), session, KindrelBridge::defaultListenerOwners(), scriptedResolver(),
        scriptedOwnAddresses(std::vector<std::string>{}));
    // The dripping health reply ends in default health rather than holding the call.
    EXPECT_EQ(ours->checkHealth(), pelm::KindrelHealth{});
    // A 0.3-second time-out on a dripping reply throws PelmHTTPTransferTimedOut instead of waiting
    // without end.
    EXPECT_THROW(ours->call("/api/agent/snapshot", "POST", json::object(), 0.3),
                 pelm::PelmHTTPTransferTimedOut);
    // The open is answered at once with text, so the lookup returns "PAGE" and its release is left
    // dripping.
    EXPECT_EQ(ours->ephemeralWebLookup("https://x.test", "a"), "PAGE");
    // Health, snapshot, open and release: four requests.
    ASSERT_EQ(peer.requestsReceived(4), 4U);  // the release has come and drips
    // Destroying the bridge stops the dripping release instead of waiting for it.
    ours.reset();
    const auto connections = peer.endedConnections(4);
    ASSERT_EQ(connections.size(), 4U);
    for (const auto& connection : connections) {
        // Only the open's connection ran to its end; the client left the other three early.
        EXPECT_EQ(connection.clientLeftEarly, connection.request.target != "/api/agent/open")
            << connection.request.target;
    }
}

}  // namespace

namespace {

// Stands in for the socket tables where no socket is behind the port: the session is a fake.
std::optional<std::vector<uid_t>> onlyOurs(std::int64_t) {
    // Gives this process's effective user as the only listener, so the gate passes for fake
    // sessions on port 1, where nothing listens.
    return std::vector<uid_t>{::geteuid()};
}

// A transport whose reply was no HTTP response.
class NoHTTPSession : public pelm::PelmHTTPSession {
  public:
    // A default-built response, which the bridge reports as 502 "No HTTP response".
    pelm::PelmHTTPResponse send(const pelm::PelmHTTPRequest&) override { return {}; }
};

// A transport that answers 200 and keeps the time-out it was given, which is also the deadline
// of the whole request.
class TimeoutRecordingSession : public pelm::PelmHTTPSession {
  public:
    // Records each time-out and checks that the whole-request deadline equals it. Answers status
    // 200 with body "{}".
    pelm::PelmHTTPResponse send(const pelm::PelmHTTPRequest& request) override {
        timeouts.push_back(request.timeout);
        EXPECT_EQ(request.totalTimeout, request.timeout);
        return {200, "{}", {}};
    }
    std::vector<std::chrono::milliseconds> timeouts;
};

// Seconds become whole milliseconds: 1.5 becomes 1500, 0.0001 becomes 1 rather than 0, and 0 stays
// 0. Anything from 86400 up, infinity included, is capped at one day. NaN and negative values are
// refused with 400 before the session is called.
TEST_F(KindrelBridgeTest, TimeOutsBecomeWholeMillisecondsUpToADay) {
    using std::chrono::milliseconds;
    constexpr double infinity = std::numeric_limits<double>::infinity();
    constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
    const milliseconds day = std::chrono::hours(24);
    const struct {
        double seconds;
        std::optional<milliseconds> sent;
    } cases[] = {
        {1.5, milliseconds(1500)},
        {0.0001, milliseconds(1)},
        {0, milliseconds(0)},
        {86400, day},
        {1e300, day},
        {infinity, day},
        {notANumber, std::nullopt},
        {-1, std::nullopt},
        {-infinity, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        // A new session for each case, so timeouts holds only that case's value.
        auto session = std::make_shared<TimeoutRecordingSession>();
        // Port 1 is never contacted; the fake session answers instead.
        KindrelBridge bridge(1, folder(), session, onlyOurs);
        if (c.sent) {
            bridge.call("/api/agent/open", "POST", std::nullopt, c.seconds);
            EXPECT_EQ(session->timeouts, std::vector<milliseconds>{*c.sent});
        } else {
            expectError([&] { bridge.call("/api/agent/open", "POST", std::nullopt, c.seconds); },
                        400, "Invalid Kindrel time-out.");
            EXPECT_TRUE(session->timeouts.empty());
        }
    }
}

TEST_F(KindrelBridgeTest, ReplyThatIsNoHTTPResponse) {
    // The fake session gives a response with no status, which the bridge turns into 502.
    KindrelBridge bridge(1, folder(), std::make_shared<NoHTTPSession>(), onlyOurs);
    expectError([&] { bridge.call("/api/agent/open", "POST", std::nullopt, 5); }, 502,
                "No HTTP response from Kindrel.");
}

}  // namespace
