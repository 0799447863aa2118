// The account manager's sign-in flows: the browser sign-in with a proof key, the device sign-in
// and the redeem of a connection code.
#include "pelmkit/core/credits/PelmCreditsAccountManager.h"

#include "pelmkit/core/credits/PelmCreditsAccountStore.h"
#include "pelmkit/core/credits/PelmCreditsError.h"
#include "pelmkit/core/credits/PelmCreditsGatewayReply.h"
#include "pelmkit/core/credits/PelmCreditsToken.h"
#include "pelmkit/core/localization/PelmLocalization.h"
#include "pelmkit/core/net/PelmHTTPSession.h"
#include "pelmkit/core/net/PelmURLComponents.h"
#include "pelmkit/core/process/PelmURLOpener.h"

#include <unistd.h>

#include <map>
#include <utility>

namespace pelm {
namespace {

// Closes a socket on every way out of the flow.
class SocketGuard {
  public:
    // Takes ownership of the descriptor. The destructor closes it once when the guard leaves
    // scope, and copying is deleted so a second guard can never close the same descriptor again.
    explicit SocketGuard(int fd) : fd_(fd) {}
    ~SocketGuard() { ::close(fd_); }
    SocketGuard(const SocketGuard&) = delete;
    SocketGuard& operator=(const SocketGuard&) = delete;

  private:
    int fd_;
};

// Builds the portal address the browser opens: the portal base plus "/baglan", with query items
// for the loopback redirect on the listener's port, the S256 challenge, the state and the app
// header. Returns nullopt when the joined address does not parse, which the caller turns into
// invalidGatewayURL.
std::optional<std::string> connectURL(const std::string& portalBase, std::uint16_t port,
                                      const std::string& challenge, const std::string& state) {
    std::optional<PelmURLComponents> components = PelmURLComponents::parse(portalBase + "/baglan");
    if (!components) {
        return std::nullopt;
    }
    components->setQueryItems({
        {"redirect_uri", "http://127.0.0.1:" + std::to_string(port)},
        {"code_challenge", challenge},
        {"code_challenge_method", "S256"},
        {"state", state},
        {"client", PelmCreditsAccountManager::currentAppHeader()},
    });
    return components->string();
}

// The page the browser shows after the code was redeemed: status 200 and a green heading, in
// English or Turkish as `language` picks.
std::string successPage(PelmLanguage language) {
    return PelmLoopbackHTTP::resultPage(
        200, "OK",
        pelmText("✓ Fennimor Account Connected", "✓ Fennimor Hesabı Bağlandı", {}, language),
        pelmText("Your shared credits are ready across all Fennimor apps. You can close this "
                 "browser tab.",
                 "Ortak kredileriniz tüm Fennimor uygulamalarında kullanıma hazır. Bu tarayıcı "
                 "sekmesini kapatabilirsiniz.",
                 {}, language),
        PelmLoopbackHTTP::greenColour);
}

// Sent instead of the success page whenever redeeming the code throws. It carries status 400 and
// the red colour, so the browser tab tells the user to start the connection again.
std::string failurePage(PelmLanguage language) {
    return PelmLoopbackHTTP::resultPage(
        400, "Bad Request",
        pelmText("Connection code expired or invalid", "Bağlantı kodu geçersiz veya süresi doldu",
                 {}, language),
        pelmText("Please return to your Fennimor app and click Connect again.",
                 "Lütfen Fennimor uygulamanıza dönüp yeniden Bağlan düğmesine tıklayın.", {},
                 language),
        PelmLoopbackHTTP::redColour);
}

// Serialises a flat JSON object of string members for request bodies. For example,
// {{"device_code", "abc"}} gives an object with the single member device_code.
std::string compactJSON(std::initializer_list<std::pair<const char*, std::string>> members) {
    PelmSuiteJSONObject json = PelmSuiteJSONObject::object();
    for (const auto& [name, value] : members) {
        json[name] = value;
    }
    return dumpSuiteJSON(json);
}

// The token of a reply object when it is a usable one (trimmed, visible ASCII).
std::optional<std::string> usableToken(const PelmSuiteJSONObject& reply) {
    const auto member = reply.find("access_token");
    if (member == reply.end() || !member->is_string()) {
        return std::nullopt;
    }
    return normalizedAccountToken(member->get<std::string>());
}

// Every text of the reply's token member, usable or not, joins the secrets an error hides.
std::vector<std::string> withReplyToken(std::vector<std::string> secrets,
                                        const PelmSuiteJSONObject& reply) {
    // The reply's token is added whether or not usableToken accepted it. A malformed token that
    // the gateway echoes back is therefore hidden from error text as well.
    const auto member = reply.find("access_token");
    if (member != reply.end() && member->is_string()) {
        secrets.push_back(member->get<std::string>());
    }
    return secrets;
}

// A body that does not parse, or that parses to an array or a scalar, yields an empty object.
// Later find() calls then simply miss instead of failing.
PelmSuiteJSONObject replyObject(std::string_view body) {
    std::optional<PelmSuiteJSONObject> json = parseSuiteJSON(body);
    return json && json->is_object() ? std::move(*json) : PelmSuiteJSONObject::object();
}

}  // namespace

// An opener given in the options takes precedence over the platform opener.
void PelmCreditsAccountManager::openInBrowser(const std::string& address) const {
    if (options_.openBrowser) {
        options_.openBrowser(address);
    } else {
        PelmURLOpener::open(address);
    }
}

// Runs the whole proof-key browser sign-in on the calling thread and returns the saved token. It
// blocks until the browser comes back, the wait times out, or `stop` is requested. The verifier
// stays in this process and only its SHA-256 challenge goes into the address; awaitCallback checks
// the redirect against the state.
std::string PelmCreditsAccountManager::startOneClickSignIn(
    const std::string& portalBase, double timeoutSeconds, bool openBrowser, bool syncSharedStore,
    const std::function<void(const std::string&)>& onConnectURLReady, std::stop_token stop) const {
    // Random bytes come from the options when given, otherwise from the system source.
    const PelmPKCECrypto::RandomSource random =
        options_.randomBytes ? options_.randomBytes : PelmPKCECrypto::systemRandomBytes;
    const std::string verifier = PelmPKCECrypto::randomBase64URL(32, random);
    const std::string challenge = PelmPKCECrypto::sha256Base64URL(verifier);
    const std::string state = PelmPKCECrypto::randomBase64URL(16, random);
    // The browser is sent to the portal only over https (http only on this machine).
    const std::string portal = withoutSurroundingSlashes(portalBase);
    // The portal is checked before a port is bound, so a rejected portal leaves no listener
    // behind.
    if (!isAcceptedGatewayURL(portal)) {
        throw PelmCreditsError::invalidGatewayURL();
    }

    // The listener must exist before the address is built, because its port becomes the
    // redirect_uri. Its guard closes it on every return or throw from here on.
    const PelmLoopbackHTTP::Listener listener = PelmLoopbackHTTP::bindEphemeralLoopback();
    const SocketGuard listenerGuard(listener.fd);
    PelmLoopbackCancelSignal cancelSignal;
    const std::optional<std::string> address = connectURL(portal, listener.port, challenge, state);
    if (!address) {
        throw PelmCreditsError::invalidGatewayURL();
    }
    // The address is handed out before any browser opens, so a caller that displays it can still
    // offer it when openBrowser is false.
    if (onConnectURLReady) {
        onConnectURLReady(*address);
    }
    if (openBrowser) {
        openInBrowser(*address);
    }

    // Blocks until a request with the matching state arrives, the timeout elapses, or a stop is
    // requested. The hit carries the accepted client connection and the code.
    const PelmLoopbackCallbackHit hit = PelmLoopbackHTTP::awaitCallback(
        listener.fd, state, timeoutSeconds, cancelSignal, stop, options_.loopback);
    // Closing the client socket is tied to this scope. The browser connection is released only at
    // return, after the page is written and the optional store sync below has run.
    const SocketGuard clientGuard(hit.clientFD);
    const PelmLanguage language = PelmLanguage::current();
    std::string token;
    // Any failure of the redeem, including a cancelled one, still answers the browser with the
    // failure page before the exception continues to the caller.
    try {
        token = redeemConnectCode(hit.code, verifier, stop);
    } catch (...) {
        PelmLoopbackHTTP::writeRawResponse(hit.clientFD, failurePage(language));
        throw;
    }
    PelmLoopbackHTTP::writeRawResponse(hit.clientFD, successPage(language));
    // The browser's connection stays open until the shared store has caught up.
    if (syncSharedStore) {
        // An injected refresh replaces the shared store's blocking refresh.
        if (options_.refreshSharedStore) {
            options_.refreshSharedStore();
        } else {
            PelmCreditsAccountStore::refreshSharedStoreAndWait();
        }
    }
    return token;
}

// A sign-in request that a stop request cut short ends the flow as a cancelled sign-in, as a stop
// during the wait for the browser does.
PelmHTTPResponse PelmCreditsAccountManager::sendSignInRequest(const GatewayCall& call) const {
    // Only a stopped transfer is translated here; every other error from sendToGateway reaches the
    // caller unchanged.
    try {
        return sendToGateway(call);
    } catch (const PelmHTTPTransferStopped&) {
        throw PelmCreditsError::signInCancelled();
    }
}

// Asks the gateway for a device code, naming the client as `clientName` with " macOS" appended. A
// non-success status throws serverError carrying the reply text. On success the reply JSON goes to
// PelmDeviceSignInStart::fromJSON.
PelmDeviceSignInStart PelmCreditsAccountManager::startDeviceSignIn(const std::string& clientName,
                                                                   std::stop_token stop) const {
    const PelmHTTPResponse response =
        sendSignInRequest({.method = "POST",
                           .path = "/v1/device/code",
                           .deadline = options_.deadlines.signIn,
                           .jsonBody = compactJSON({{"client", clientName + " macOS"}}),
                           .stop = std::move(stop)});
    if (!isSuccessStatus(*response.statusCode)) {
        throw PelmCreditsError::serverError(*response.statusCode,
                                            gatewayReplyText(response.body, {}));
    }
    return PelmDeviceSignInStart::fromJSON(gatewayReplyJSON(response.body));
}

// Performs one poll of the device token endpoint. A success status with a usable token saves it
// (unless stopped) and returns approved. Otherwise the reply's error member selects pending,
// slowDown, denied or expired, and anything else throws serverError.
PelmDevicePollResult PelmCreditsAccountManager::pollDeviceSignIn(const std::string& deviceCode,
                                                                 std::stop_token stop) const {
    const PelmHTTPResponse response =
        sendSignInRequest({.method = "POST",
                           .path = "/v1/device/token",
                           .deadline = options_.deadlines.signIn,
                           .jsonBody = compactJSON({{"device_code", deviceCode}}),
                           .stop = stop});
    const int status = *response.statusCode;
    const PelmSuiteJSONObject reply = replyObject(response.body);
    if (isSuccessStatus(status)) {
        // A success status without a usable token falls through to the error member check, and
        // from there to serverError.
        if (std::optional<std::string> token = usableToken(reply)) {
            saveTokenUnlessStopped(*token, stop);
            return PelmDevicePollResult::approved(std::move(*token));
        }
    }
    // Both expired_token and invalid_grant map to expired. An error string outside this table is
    // not treated as a poll state.
    static const std::map<std::string, PelmDevicePollResult::Kind> kErrors{
        {"authorization_pending", PelmDevicePollResult::Kind::pending},
        {"slow_down", PelmDevicePollResult::Kind::slowDown},
        {"access_denied", PelmDevicePollResult::Kind::denied},
        {"expired_token", PelmDevicePollResult::Kind::expired},
        {"invalid_grant", PelmDevicePollResult::Kind::expired},
    };
    const auto error = reply.find("error");
    if (error != reply.end() && error->is_string()) {
        if (const auto known = kErrors.find(error->get<std::string>()); known != kErrors.end()) {
            return {known->second, {}};
        }
    }
    // Both the device code and any token text in the reply are masked in the error text.
    throw PelmCreditsError::serverError(
        status, gatewayReplyText(response.body, withReplyToken({deviceCode}, reply)));
}

// Exchanges the browser's code plus the verifier for a token, which is saved unless `stop` was
// requested and then returned. Any other outcome throws serverError, with the code, the verifier
// and any returned token masked.
std::string PelmCreditsAccountManager::redeemConnectCode(const std::string& code,
                                                         const std::string& codeVerifier,
                                                         std::stop_token stop) const {
    const PelmHTTPResponse response = sendSignInRequest(
        {.method = "POST",
         .path = "/v1/connect/token",
         .deadline = options_.deadlines.signIn,
         .jsonBody = compactJSON({{"code", code}, {"code_verifier", codeVerifier}}),
         .stop = stop});
    const PelmSuiteJSONObject reply = replyObject(response.body);
    if (isSuccessStatus(*response.statusCode)) {
        if (std::optional<std::string> token = usableToken(reply)) {
            saveTokenUnlessStopped(*token, stop);
            return std::move(*token);
        }
    }
    throw PelmCreditsError::serverError(
        *response.statusCode,
        gatewayReplyText(response.body, withReplyToken({code, codeVerifier}, reply)));
}

}  // namespace pelm
