#include "pelmkit/core/agent/KindrelBridge.h"

#include "pelmkit/core/agent/KindrelBridgeError.h"
#include "pelmkit/core/agent/PelmLoopbackListeners.h"
#include "pelmkit/core/files/PelmFileDescriptor.h"
#include "pelmkit/core/files/PelmHomeFolder.h"
#include "pelmkit/core/net/PelmCurlHTTPSession.h"
#include "pelmkit/core/net/PelmHostAddresses.h"
#include "pelmkit/core/net/PelmURLComponents.h"
#include "pelmkit/core/text/PelmOutsideJSON.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace pelm {

namespace {

constexpr std::size_t kShortestToken = 16;
constexpr std::size_t kLargestTokenFile = 4096;
constexpr std::array<std::string_view, 4> kBridgeEndpoints = {
    "/api/health", "/api/agent/open", "/api/agent/snapshot", "/api/agent/release"};

// Kindrel runs on this machine: no wait on it needs to be longer.
constexpr double kLongestTimeoutSeconds = 24 * 60 * 60;

// Hosts may pass a time-out a model chose. Not-a-number and negative ones are refused (their
// conversion to an integer could be undefined); longer ones, infinity too, wait a day.
std::chrono::milliseconds timeout(double seconds) {
    if (std::isnan(seconds) || seconds < 0) {
        throw KindrelBridgeError(400, "Invalid Kindrel time-out.");
    }
    return std::chrono::milliseconds(
        static_cast<std::int64_t>(std::ceil(std::min(seconds, kLongestTimeoutSeconds) * 1000)));
}

bool isPrivateToUs(const struct stat& status, mode_t type, mode_t permissions) {
    return (status.st_mode & S_IFMT) == type && status.st_uid == ::geteuid() &&
           (status.st_mode & 07777) == permissions;
}

std::optional<std::string> privateFileContents(const std::filesystem::path& folder,
                                               const std::filesystem::path& file) {
    struct stat folderStatus {};
    if (::lstat(folder.c_str(), &folderStatus) != 0 ||
        !isPrivateToUs(folderStatus, S_IFDIR, 0700)) {
        return std::nullopt;
    }
    // O_NONBLOCK: a FIFO put in the token's place must not hang the caller.
    const PelmFileDescriptor descriptor(
        ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat fileStatus {};
    if (!descriptor.isOpen() || ::fstat(descriptor.get(), &fileStatus) != 0 ||
        !isPrivateToUs(fileStatus, S_IFREG, 0600) ||
        static_cast<std::size_t>(fileStatus.st_size) > kLargestTokenFile) {
        return std::nullopt;
    }
    std::string contents(kLargestTokenFile, '\0');
    std::size_t filled = 0;
    while (filled < contents.size()) {
        const ssize_t count =
            ::read(descriptor.get(), contents.data() + filled, contents.size() - filled);
        if (count < 0) {
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        filled += static_cast<std::size_t>(count);
    }
    contents.resize(filled);
    return contents;
}

// An RFC 7230 token: a method holding a blank or a line break would write headers of its own.
bool isMethodToken(std::string_view method) {
    static constexpr std::string_view kSymbols = "!#$%&'*+-.^_`|~";
    return !method.empty() && std::all_of(method.begin(), method.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               kSymbols.find(c) != std::string_view::npos;
    });
}

bool isBridgeEndpoint(std::string_view path) {
    const std::string_view withoutQuery = path.substr(0, path.find('?'));
    return std::find(kBridgeEndpoints.begin(), kBridgeEndpoints.end(), withoutQuery) !=
           kBridgeEndpoints.end();
}

std::optional<std::string> nonEmptyString(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string() ||
        found->get_ref<const std::string&>().empty()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

// The address on the page line of a compact snapshot ("PAGE: <title> | <address>", and the diff
// forms, where " [total refs: …]" follows it): after the line's last " | ", up to a blank. A
// page's title may hold " | ", the address that follows it no blank. The line is the first that
// holds anything but blanks and byte order marks, which may stand before it.
std::optional<std::string> pageLineAddress(std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    for (;;) {
        const std::size_t start = text.find_first_not_of(" \t\r\n\f\v");
        if (start == std::string_view::npos) {
            return std::nullopt;
        }
        text.remove_prefix(start);
        if (!text.starts_with(kByteOrderMark)) {
            break;
        }
        text.remove_prefix(kByteOrderMark.size());
    }
    const std::string_view line = text.substr(0, text.find('\n'));
    const std::size_t bar = line.rfind(" | ");
    if (!line.starts_with("PAGE") || bar == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view rest = line.substr(bar + 3);
    return std::string(rest.substr(0, rest.find(' ')));
}

// The address a "view-source:" or "blob:" address is made from, which the browser reads
// ("view-source:http://10.0.0.1/", "blob:http://127.0.0.1/<id>"); any other as it stands.
std::string_view withoutViewerSchemes(std::string_view address) {
    const auto outside = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    for (;;) {
        while (!address.empty() && outside(address.front())) {
            address.remove_prefix(1);
        }
        bool unwrapped = false;
        for (const std::string_view scheme :
             {std::string_view("view-source:"), std::string_view("blob:")}) {
            if (address.size() >= scheme.size() &&
                unicode::lowercased(address.substr(0, scheme.size())) == scheme) {
                address.remove_prefix(scheme.size());
                unwrapped = true;
            }
        }
        if (!unwrapped) {
            return address;
        }
    }
}

// The scheme alone decides; the rest of the address goes to Kindrel as the caller wrote it.
bool isWebAddress(const std::string& url) {
    const std::size_t separator = url.find("://");
    if (separator == std::string::npos || separator + 3 == url.size()) {
        return false;
    }
    const std::string scheme = unicode::lowercased(std::string_view(url).substr(0, separator));
    return scheme == "http" || scheme == "https";
}

}  // namespace

KindrelBridge::KindrelBridge(std::int64_t port, std::optional<std::filesystem::path> baseDirectory,
                             std::shared_ptr<PelmHTTPSession> session,
                             ListenerOwners listenerOwners, HostResolver resolveHost,
                             OwnAddresses ownAddresses)
    : port_(port),
      baseDirectory_(baseDirectory
                         ? std::move(*baseDirectory)
                         : currentUserHomeFolder().value_or(std::filesystem::path()) / ".kindrel"),
      session_(std::move(session)),
      listenerOwners_(std::move(listenerOwners)),
      resolveHost_(std::move(resolveHost)),
      ownAddresses_(std::move(ownAddresses)) {}

KindrelBridge::ListenerOwners KindrelBridge::defaultListenerOwners() {
    return &PelmLoopbackListeners::owners;
}

KindrelBridge::HostResolver KindrelBridge::defaultHostResolver() {
    return &resolvedHostAddresses;
}

KindrelBridge::OwnAddresses KindrelBridge::defaultOwnAddresses() {
    return &thisMachinesAddresses;
}

KindrelBridge::~KindrelBridge() {
    stop_.request_stop();
    waitForScheduledReleases();
}

KindrelBridge& KindrelBridge::shared() {
    // Never destroyed: a release still under way at exit must not hold the process up.
    static KindrelBridge* const bridge =
        new KindrelBridge(defaultPort, std::nullopt, std::make_shared<PelmCurlHTTPSession>());
    return *bridge;
}

std::optional<std::string> KindrelBridge::readToken() const {
    const std::optional<std::string> contents = privateFileContents(baseDirectory_, tokenFileURL());
    if (!contents || !unicode::isValidUTF8(*contents)) {
        return std::nullopt;
    }
    std::string token = unicode::trimmed(*contents);
    if (unicode::graphemeCount(token) < kShortestToken) {
        return std::nullopt;
    }
    return token;
}

std::string KindrelBridge::address(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

// The time-out bounds the whole request, not only a silence: a program on the port that drips
// its reply would hold the caller without end.
PelmHTTPRequest KindrelBridge::request(const std::string& method, const std::string& path,
                                       std::chrono::milliseconds limit,
                                       const std::stop_token& stop) const {
    return {.method = method,
            .url = address(path),
            .timeout = limit,
            .totalTimeout = limit,
            .stop = stop};
}

// Any local user can bind Kindrel's port before Kindrel does and would receive the token, which
// opens the user's browser profiles, and could answer with text of its own. Only a port on which
// every listener is the user's own is trusted; when nothing listens, a program binding the port
// between this check and the connection could still catch the token, so that is refused too.
void KindrelBridge::ensureOnlyOursListen() const {
    const std::string where = "127.0.0.1:" + std::to_string(port_);
    const std::optional<std::vector<uid_t>> owners = listenerOwners_(port_);
    if (!owners) {
        throw KindrelBridgeError(
            503, "Could not tell who listens on " + where + "; the Kindrel token was not sent.");
    }
    if (owners->empty()) {
        throw KindrelBridgeError(503, "Kindrel is not running: nothing listens on " + where + ".");
    }
    const uid_t self = ::geteuid();
    if (std::any_of(owners->begin(), owners->end(), [&](uid_t owner) { return owner != self; })) {
        throw KindrelBridgeError(403, "Another user's program listens on " + where +
                                          "; the Kindrel token was not sent.");
    }
}

// The health request carries no token, but another user's program on the port could still hold
// the caller by dripping its reply: it is not asked either.
KindrelHealth KindrelBridge::checkHealth() const {
    try {
        ensureOnlyOursListen();
        const PelmHTTPResponse response =
            session_->send(request("GET", "/api/health", timeout(1.5), stop_.get_token()));
        if (response.statusCode != 200) {
            return {};
        }
        const nlohmann::json reply = parseOutsideJSON(response.body);
        if (!reply.is_object() || reply.value("ok", nlohmann::json()) != true) {
            return {};
        }
        const auto version = reply.find("version");
        return {true, version != reply.end() && version->is_string()
                          ? std::optional<std::string>(version->get<std::string>())
                          : std::nullopt};
    } catch (const std::exception&) {
        return {};
    }
}

nlohmann::json KindrelBridge::call(std::string path, const std::string& method,
                                   const std::optional<nlohmann::json>& body,
                                   double timeoutSeconds) const {
    return callUntilStopped(std::move(path), method, body, timeoutSeconds, stop_.get_token());
}

nlohmann::json KindrelBridge::callUntilStopped(std::string path, const std::string& method,
                                               const std::optional<nlohmann::json>& body,
                                               double timeoutSeconds,
                                               const std::stop_token& stop) const {
    const std::optional<std::string> token = readToken();
    if (!token) {
        throw KindrelBridgeError(401, "Kindrel API token not found (~/.kindrel/token).");
    }
    if (path.empty() || path.front() != '/') {
        path.insert(path.begin(), '/');
    }
    // Hosts may pass paths and methods a model chose; the token must reach nothing but the
    // bridge's own endpoints, and only through a well-formed request line.
    if (!PelmURLComponents::parse(address(path)) || !isBridgeEndpoint(path)) {
        throw KindrelBridgeError(400, "Invalid Kindrel endpoint path.");
    }
    if (!isMethodToken(method)) {
        throw KindrelBridgeError(400, "Invalid Kindrel request method.");
    }
    const std::chrono::milliseconds wait = timeout(timeoutSeconds);
    ensureOnlyOursListen();
    PelmHTTPRequest authorised = request(method, path, wait, stop);
    authorised.headers = {{"Authorization", "Bearer " + *token},
                          {"Content-Type", "application/json"}};
    if (body && method != "GET") {
        authorised.body = body->dump();
    }
    const PelmHTTPResponse response = session_->send(authorised);
    if (!response.statusCode) {
        throw KindrelBridgeError(502, "No HTTP response from Kindrel.");
    }
    nlohmann::json reply = parseOutsideJSON(response.body);
    if (!reply.is_object()) {
        reply = nlohmann::json::object();
    }
    const int status = *response.statusCode;
    if (isSuccessStatus(status)) {
        return reply;
    }
    const auto error = reply.find("error");
    throw KindrelBridgeError(status, error != reply.end() && error->is_string()
                                         ? error->get<std::string>()
                                         : "HTTP " + std::to_string(status));
}

// The page comes back to the model: one of this machine's services, of its link (a cloud
// metadata service at 169.254.169.254) or of the user's network (a router, a printer) must not
// be read through the user's browser. A name is judged by every address it resolves to, as a
// hosts-file name for this machine ("vm") or a public name for 127.0.0.1 may stand for one, and
// an IPv6 address also by the IPv4 addresses it carries, which a translator on the way (NAT64,
// 6to4) delivers to; the browser asks the resolver again, so the page's own address is judged
// again on its way back.
KindrelBridge::HostJudgement KindrelBridge::judgedLookupHost(const std::string& host,
                                                             const std::stop_token& stop) const {
    if (isLocalOrPrivateHost(host)) {
        return HostJudgement::local;
    }
    const std::optional<std::vector<std::string>> own = ownAddresses_();
    if (!own) {
        return HostJudgement::ownAddressesUnknown;
    }
    std::vector<std::string> addresses = {host};
    if (!isIPAddress(host)) {
        PelmBoundedHostLookup lookup =
            resolvedHostAddressesWithin(host, hostLookupLimit, stop, resolveHost_);
        if (lookup.end == PelmHostLookupEnd::stopped) {
            throw PelmHTTPTransferStopped();
        }
        if (!lookup.addresses || lookup.addresses->empty()) {
            return HostJudgement::unresolved;
        }
        addresses = std::move(*lookup.addresses);
    }
    const auto isOwn = [&](const std::string& address) {
        return std::any_of(own->begin(), own->end(),
                           [&](const std::string& ours) { return isSameIPAddress(address, ours); });
    };
    const bool local =
        std::any_of(addresses.begin(), addresses.end(), [&](const std::string& address) {
            const std::vector<std::string> carried = carriedIPv4Addresses(address);
            return isLocalOrPrivateHost(address) || isOwn(address) ||
                   std::any_of(carried.begin(), carried.end(), isOwn);
        });
    return local ? HostJudgement::local : HostJudgement::allowed;
}

void KindrelBridge::ensureMayBeLookedUp(const std::string& url, const std::stop_token& stop) const {
    // A model-chosen file:, javascript: or internal address must not reach the browser.
    if (!isWebAddress(url)) {
        throw KindrelBridgeError(400, "Only http and https addresses can be looked up.");
    }
    // The host is judged as the browser will read it.
    const std::optional<std::string> host = webBrowserHost(url);
    switch (host ? judgedLookupHost(*host, stop) : HostJudgement::local) {
        case HostJudgement::allowed:
            return;
        case HostJudgement::local:
            throw KindrelBridgeError(400,
                                     "Addresses of this machine, its local link or a private "
                                     "network, and addresses without a host, cannot be looked "
                                     "up.");
        case HostJudgement::unresolved:
            throw KindrelBridgeError(400,
                                     "The address's host resolves to no address; it was not "
                                     "looked up.");
        case HostJudgement::ownAddressesUnknown:
            throw KindrelBridgeError(
                503, "Could not tell this machine's own addresses; nothing was looked up.");
    }
}

// A page of an allowed host may redirect to one that is not: the address the reply gives for
// the page it read is judged as the one asked for was.
void KindrelBridge::ensureMayBePassedOn(const std::vector<const nlohmann::json*>& replies,
                                        const std::string& text,
                                        const std::stop_token& stop) const {
    std::vector<std::string> addresses;
    for (const nlohmann::json* reply : replies) {
        if (auto url = nonEmptyString(*reply, "url")) {
            addresses.push_back(std::move(*url));
        }
    }
    if (auto url = pageLineAddress(text)) {
        addresses.push_back(std::move(*url));
    }
    for (const std::string& address : addresses) {
        const std::optional<std::string> host = webBrowserHost(withoutViewerSchemes(address));
        if (host && judgedLookupHost(*host, stop) != HostJudgement::allowed) {
            throw KindrelBridgeError(403,
                                     "The page ended at an address that cannot be looked up; "
                                     "its text was not passed on.");
        }
    }
}

std::string KindrelBridge::ephemeralWebLookup(const std::string& url, const std::string& agentId,
                                              std::stop_token stop) {
    // The caller's stop and the bridge's own end every wait of the lookup.
    std::stop_source lookupStop;
    const auto stopLookup = [&lookupStop] { lookupStop.request_stop(); };
    const std::stop_callback onBridgeStop(stop_.get_token(), stopLookup);
    const std::stop_callback onCallerStop(stop, stopLookup);
    const std::stop_token until = lookupStop.get_token();

    ensureMayBeLookedUp(url, until);
    const nlohmann::json opened = callUntilStopped("/api/agent/open", "POST",
                                                   nlohmann::json{{"agentId", agentId},
                                                                  {"url", url},
                                                                  {"ephemeral", true},
                                                                  {"snapshot", true},
                                                                  {"tokenMode", "max"},
                                                                  {"focus", false},
                                                                  {"aiClient", "jastrel"}},
                                                   30, until);
    struct ReleaseOnExit {
        KindrelBridge& bridge;
        const std::string& agentId;
        ~ReleaseOnExit() { bridge.scheduleRelease(agentId); }
    } releaseOnExit{*this, agentId};

    const nlohmann::json noSnapshot = nlohmann::json::object();
    const auto snapshotMember = opened.find("snapshot");
    const nlohmann::json& snapshot = snapshotMember != opened.end() && snapshotMember->is_object()
                                         ? *snapshotMember
                                         : noSnapshot;
    if (auto compactText = nonEmptyString(snapshot, "compactText")) {
        ensureMayBePassedOn({&opened, &snapshot}, *compactText, until);
        return *compactText;
    }
    const nlohmann::json reply =
        callUntilStopped("/api/agent/snapshot", "POST",
                         nlohmann::json{{"agentId", agentId}, {"format", "compact"}}, 30, until);
    for (const char* key : {"compactText", "text"}) {
        if (auto text = nonEmptyString(reply, key)) {
            ensureMayBePassedOn({&opened, &snapshot, &reply}, *text, until);
            return *text;
        }
    }
    return "Loaded " + url + " via Kindrel.";
}

void KindrelBridge::scheduleRelease(const std::string& agentId) {
    const std::lock_guard lock(releasesMutex_);
    std::erase_if(releases_, [](const std::future<void>& release) {
        return release.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    releases_.push_back(std::async(std::launch::async, [this, agentId] {
        try {
            call("/api/agent/release", "POST",
                 nlohmann::json{{"agentId", agentId}, {"deleteProfile", true}}, 30);
        } catch (const std::exception&) {
            // Nobody waits for the release: the lookup's result is already with its caller.
        }
    }));
}

void KindrelBridge::waitForScheduledReleases() {
    std::vector<std::future<void>> pending;
    {
        const std::lock_guard lock(releasesMutex_);
        pending.swap(releases_);
    }
    for (std::future<void>& release : pending) {
        release.wait();
    }
}

bool KindrelBridge::openExternalLink(const std::string& url, const std::string& agentId,
                                     bool bringToFront) {
    // A file:, javascript:, data: or chrome: link would run or read something in the browser
    // rather than show a page.
    if (!isWebAddress(url)) {
        throw KindrelBridgeError(400, "Only http and https links can be opened.");
    }
    if (!checkHealth().running) {
        return false;
    }
    try {
        call("/api/agent/open", "POST",
             nlohmann::json{{"agentId", agentId},
                            {"url", url},
                            {"focus", bringToFront},
                            {"aiClient", "jastrel"}},
             8);
    } catch (const std::exception&) {
        return false;
    }
    try {
        call("/api/agent/release", "POST", nlohmann::json{{"agentId", agentId}}, 4);
    } catch (const std::exception&) {
        // The link is open, which is all the caller asked for.
    }
    return true;
}

}  // namespace pelm
