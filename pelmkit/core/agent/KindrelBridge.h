#pragma once

#include "pelmkit/core/net/PelmHTTPSession.h"

#include <sys/types.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace pelm {

// Whether Kindrel answers its health request, and the version it reports.
struct KindrelHealth {
    bool running = false;
    std::optional<std::string> version;

    friend bool operator==(const KindrelHealth&, const KindrelHealth&) = default;
};

// The client of the loopback API of Kindrel, the suite's agent browser: tells whether it runs,
// calls its agent endpoints with the user's token, looks a web page up through a throw-away
// agent and opens a link in it. Failures of its own are KindrelBridgeError; transport failures
// are the session's PelmHTTPTransferError. Safe to use from several threads.
class KindrelBridge {
  public:
    static constexpr std::int64_t defaultPort = 47891;
    // The longest wait for the addresses of a looked-up host.
    static constexpr std::chrono::seconds hostLookupLimit{3};

    // The owners of the sockets that would take a connection to 127.0.0.1 on a port; absent
    // when nobody can tell (PelmLoopbackListeners::owners on this machine).
    using ListenerOwners = std::function<std::optional<std::vector<uid_t>>(std::int64_t port)>;
    // The addresses a host name resolves to, as inet_ntop writes them; absent when none
    // (resolvedHostAddresses on this machine). Asked on a thread of its own and waited for at
    // most hostLookupLimit (resolvedHostAddressesWithin): it must own what it uses.
    using HostResolver =
        std::function<std::optional<std::vector<std::string>>(const std::string& host)>;
    // This machine's own addresses; absent when they cannot be listed (thisMachinesAddresses).
    using OwnAddresses = std::function<std::optional<std::vector<std::string>>()>;

    // `baseDirectory` holds the token file; absent means ~/.kindrel.
    KindrelBridge(std::int64_t port, std::optional<std::filesystem::path> baseDirectory,
                  std::shared_ptr<PelmHTTPSession> session,
                  ListenerOwners listenerOwners = defaultListenerOwners(),
                  HostResolver resolveHost = defaultHostResolver(),
                  OwnAddresses ownAddresses = defaultOwnAddresses());
    // Stops the releases still under way, which use this bridge, and waits for them to end.
    ~KindrelBridge();
    KindrelBridge(const KindrelBridge&) = delete;
    KindrelBridge& operator=(const KindrelBridge&) = delete;

    // The process-wide bridge on port 47891 over the real transport.
    static KindrelBridge& shared();

    std::int64_t port() const { return port_; }
    const std::filesystem::path& baseDirectoryURL() const { return baseDirectory_; }
    std::filesystem::path tokenFileURL() const { return baseDirectory_ / "token"; }

    // The trimmed token when it has 16 characters or more. The file must be a regular file of
    // ours with mode 0600 in a folder of ours with mode 0700, and a link is not followed: the
    // token opens the user's browser profiles to whoever holds it.
    std::optional<std::string> readToken() const;
    // Every request below goes only to a port on which nothing but the user's own programs
    // listen, and ends when its time-out has passed in all, however steadily the peer keeps
    // sending, or when the bridge is destroyed (PelmHTTPTransferTimedOut, PelmHTTPTransferStopped).

    // GET /api/health without the token, 1.5 seconds; never fails.
    KindrelHealth checkHealth() const;
    // One authorised request to one of the bridge's own endpoints; the reply's JSON object
    // (empty when a 2xx reply holds none). Code 403 when another user's program listens on the
    // port, 503 when nothing does or nobody can tell, and nothing is sent.
    nlohmann::json call(std::string path, const std::string& method,
                        const std::optional<nlohmann::json>& body, double timeoutSeconds) const;
    // The compact text of an http or https page, opened by a throw-away agent whose release
    // (with its profile) is sent after the result, without waiting for it. Code 400, before
    // anything is sent, for any other address, for one without a host, and for one whose host
    // is, or resolves to (any of its addresses), this machine, its local link, a private network
    // or no single public machine (webBrowserHost, isLocalOrPrivateHost; an IPv6 address is also
    // judged by the IPv4 addresses it carries) or one of this machine's own addresses; also when
    // its name resolves to nothing within hostLookupLimit (503 when this machine's addresses
    // cannot be listed). Code 403 when the reply gives the page's address (a "url" member of a
    // reply or of its snapshot, or the address on the compact text's "PAGE: <title> |
    // <address>" line; inside "view-source:" or "blob:" too) and that is such a host: a page may
    // redirect to one. A stop request on `stop` (a host passes its agent run's) ends the lookup
    // at once wherever it is, the wait for the resolver included, with PelmHTTPTransferStopped.
    std::string ephemeralWebLookup(const std::string& url, const std::string& agentId,
                                   std::stop_token stop = {});
    // Opens a link in Kindrel when it runs; true when it accepted the link. Fails only for a
    // link that is not http or https (code 400, before anything is sent); false for every
    // other failure.
    bool openExternalLink(const std::string& url, const std::string& agentId, bool bringToFront);

    // Waits until every release scheduled by ephemeralWebLookup has been answered or has failed.
    void waitForScheduledReleases();

    static ListenerOwners defaultListenerOwners();
    static HostResolver defaultHostResolver();
    static OwnAddresses defaultOwnAddresses();

  private:
    enum class HostJudgement { allowed, local, unresolved, ownAddressesUnknown };

    std::string address(const std::string& path) const;
    HostJudgement judgedLookupHost(const std::string& host, const std::stop_token& stop) const;
    void ensureMayBeLookedUp(const std::string& url, const std::stop_token& stop) const;
    void ensureMayBePassedOn(const std::vector<const nlohmann::json*>& replies,
                             const std::string& text, const std::stop_token& stop) const;
    nlohmann::json callUntilStopped(std::string path, const std::string& method,
                                    const std::optional<nlohmann::json>& body,
                                    double timeoutSeconds, const std::stop_token& stop) const;
    PelmHTTPRequest request(const std::string& method, const std::string& path,
                            std::chrono::milliseconds limit, const std::stop_token& stop) const;
    void ensureOnlyOursListen() const;
    void scheduleRelease(const std::string& agentId);

    std::int64_t port_;
    std::filesystem::path baseDirectory_;
    std::shared_ptr<PelmHTTPSession> session_;
    ListenerOwners listenerOwners_;
    HostResolver resolveHost_;
    OwnAddresses ownAddresses_;
    // Requested by the destructor: ends every request still under way.
    std::stop_source stop_;
    std::mutex releasesMutex_;
    std::vector<std::future<void>> releases_;
};

}  // namespace pelm
