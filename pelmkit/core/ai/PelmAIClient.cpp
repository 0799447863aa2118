/*
 * Sends one chat request to a local Ollama server, an OpenAI-compatible service or the account's
 * gateway, and turns the reply into an answer, a series of streamed pieces or a PelmAIClientError.
 * prepareRequest settles the credential, the endpoint checks, the header fields and the limits.
 * buildRequest adds the two-message chat body, while exchange lets a caller send a body of its
 * own. complete reads a whole reply through the session's send; completeStreaming hands the body
 * to a ChatStreamReceiver, which splits it into lines and passes each piece on as it arrives. For
 * the fennimorCredits provider, a balance found in a successful reply goes to notifyBillingUpdate,
 * and the secrets gathered while preparing travel with the request so that parseHTTPError can hide
 * them.
 */
#include "pelmkit/core/ai/PelmAIClient.h"

#include "pelmkit/core/credits/PelmCreditsAccountManager.h"
#include "pelmkit/core/credits/PelmCreditsToken.h"
#include "pelmkit/core/net/PelmHTTPLineSplitter.h"
#include "pelmkit/core/net/PelmHTTPSession.h"
#include "pelmkit/core/net/PelmURLComponents.h"
#include "pelmkit/core/text/PelmOutsideJSON.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace pelm {
namespace {

// Scheme, host and port, the parts that decide which server a request reaches.
struct Origin {
    std::string scheme;
    std::string host;
    std::string port;

    friend bool operator==(const Origin&, const Origin&) = default;
};

std::optional<Origin> originOf(const std::string& url) {
    const std::optional<PelmURLComponents> components = PelmURLComponents::parse(url);
    if (!components || !components->authority || components->host().empty()) {
        return std::nullopt;
    }
    Origin origin{.scheme = unicode::lowercased(components->scheme), .host = components->host()};
    const std::string& authority = *components->authority;
    const std::size_t hostEnd = authority.rfind(']');
    const std::size_t colon = authority.rfind(':');
    if (colon != std::string::npos && (hostEnd == std::string::npos || colon > hostEnd) &&
        colon + 1 < authority.size()) {
        origin.port = authority.substr(colon + 1);
    } else {
        origin.port = origin.scheme == "https" ? "443" : origin.scheme == "http" ? "80" : "";
    }
    return origin;
}

// The saved token only ever goes to the account's own gateway, and over https unless the
// gateway is on this machine (a test peer); any other endpoint gets no token at all.
bool isAccountGateway(const std::string& endpointURL, const std::string& gatewayBaseURL) {
    const std::optional<Origin> endpoint = originOf(endpointURL);
    const std::optional<Origin> gateway = originOf(gatewayBaseURL);
    // If either URL fails to parse, the result is false. The gateway URL must also pass the same
    // https-or-this-machine test that endpoints must pass.
    return endpoint && gateway && *endpoint == *gateway &&
           PelmCreditsAccountManager::isAcceptedGatewayURL(gatewayBaseURL);
}

// Anything that is not a JSON object comes back as a null json value, so callers only need to test
// is_object().
nlohmann::json parsedObject(std::string_view text) {
    nlohmann::json parsed = parseOutsideJSON(text);
    if (parsed.is_object()) {
        return parsed;
    }
    return nlohmann::json();
}

// What one server-sent-events line carries: a payload, or nothing to read.
std::optional<std::string_view> eventPayload(std::string_view line) {
    // Comment lines (a leading ':') and the event, id and retry fields carry no answer text, so
    // they are dropped before the data check.
    for (const std::string_view skipped : {":", "event:", "id:", "retry:"}) {
        if (line.starts_with(skipped)) {
            return std::nullopt;
        }
    }
    if (line.starts_with("data:")) {
        // Only the five characters of "data:" are cut off; a space after the colon stays, and
        // readEventLine trims it.
        return line.substr(5);
    }
    // A line holding a bare JSON object is also read as a payload, so a stream of plain objects
    // without the data: prefix still works.
    if (line.starts_with("{")) {
        return line;
    }
    return std::nullopt;
}

}  // namespace

// Built by prepareRequest; the request lacks only its body and stop token, which later steps fill
// in.
struct PelmAIClient::PreparedRequest {
    PelmHTTPRequest request;
    // The gateway's own saved token is the credential: only then may a balance change the
    // account's shared state.
    bool usesSavedToken = false;
    // What no error text may quote.
    std::vector<std::string> secrets;
};

PelmAIClient::PelmAIClient(std::shared_ptr<PelmHTTPSession> session,
                           std::shared_ptr<PelmAIGatewayAccount> accountManager,
                           BillingUpdate onBillingUpdate, PelmAIClientLimits limits)
    : session_(std::move(session)),
      accountManager_(std::move(accountManager)),
      onBillingUpdate_(std::move(onBillingUpdate)),
      limits_(limits) {}

// The credential depends on the provider. ollamaLocal sends none, even when a key is given. openAI
// uses only the caller's key. fennimorCredits prefers the caller's key and otherwise uses the
// account's saved token, but only when the endpoint has the gateway's origin.
PelmAIClient::PreparedRequest PelmAIClient::prepareRequest(const PelmAIConfig& config,
                                                           const std::optional<std::string>& apiKey,
                                                           bool stream) const {
    if (config.endpointURL.empty() || !PelmURLComponents::parse(config.endpointURL)) {
        throw PelmAIClientError::invalidEndpoint();
    }
    // A key or token must be visible ASCII without blanks: anything else (a line break above
    // all) could end the Authorization line and start another header.
    const bool hasKey = apiKey && !unicode::trimmed(*apiKey).empty();
    // hasKey decides whether the caller's key is used at all. The value that is sent is what
    // normalizedAccountToken makes of it; when that is nothing, no credential is set, and
    // missingAPIKey is thrown below.
    const std::optional<std::string> key = apiKey ? normalizedAccountToken(*apiKey) : std::nullopt;

    PreparedRequest prepared;
    std::optional<std::string> credential;
    switch (config.provider) {
        case PelmAIProvider::ollamaLocal:
            break;
        case PelmAIProvider::openAI:
            credential = key;
            break;
        case PelmAIProvider::fennimorCredits:
            // A blank key counts as no key, so the saved token can still be used.
            if (hasKey) {
                credential = key;
            } else if (isAccountGateway(config.endpointURL, accountManager_->gatewayBaseURL())) {
                const std::optional<std::string> token = accountManager_->savedToken();
                credential = token ? normalizedAccountToken(*token) : std::nullopt;
                // This flag is set even when no token is saved. In that case the missing
                // credential throws below, so the flag only matters for a request that is actually
                // sent.
                prepared.usesSavedToken = true;
            }
            break;
    }
    // Every provider except ollamaLocal needs a credential, so a key that normalizes to nothing
    // fails here.
    if (config.provider != PelmAIProvider::ollamaLocal && !credential) {
        throw PelmAIClientError::missingAPIKey();
    }
    // Anyone on the path of a plain http request reads its Authorization header; a model server
    // on the local network without a key still works.
    if (credential && !PelmCreditsAccountManager::isAcceptedGatewayURL(config.endpointURL)) {
        throw PelmAIClientError::insecureEndpoint();
    }
    // Both the raw key and the normalized credential are kept, since either form could be echoed
    // in an error body. For ollamaLocal, the key is recorded even though it is never sent.
    for (const std::optional<std::string>& secret : {apiKey, credential}) {
        if (secret) {
            prepared.secrets.push_back(*secret);
        }
    }

    PelmHTTPRequest& request = prepared.request;
    request.method = "POST";
    request.url = config.endpointURL;
    // With the defaults, a stream gets 180 s and a whole answer 90 s. totalTimeout is set to the
    // same value, so a peer that keeps trickling data is still cut off at that mark.
    request.timeout = stream ? limits_.streamTimeout : limits_.wholeAnswerTimeout;
    request.totalTimeout = request.timeout;
    request.maximumBodySize = limits_.maximumBodySize;
    request.headers.emplace_back("Content-Type", "application/json");
    // Ollama streams plain JSON lines, so only the event-stream dialects ask for
    // text/event-stream.
    if (stream && config.provider != PelmAIProvider::ollamaLocal) {
        request.headers.emplace_back("Accept", "text/event-stream");
    }
    if (credential) {
        request.headers.emplace_back("Authorization", "Bearer " + *credential);
    }
    // The app header goes to the gateway whichever credential is used.
    if (config.provider == PelmAIProvider::fennimorCredits) {
        request.headers.emplace_back("X-Quastle-App", accountManager_->appHeader());
    }
    return prepared;
}

// The body has the model and two messages, the system message first and then the user message. A
// streamed request sets stream to true. For a whole answer, ollamaLocal gets an explicit false
// because Ollama's chat API streams unless told otherwise; the other providers get no stream
// field.
PelmAIClient::PreparedRequest PelmAIClient::buildRequest(const std::string& systemPrompt,
                                                         const std::string& userPrompt,
                                                         const PelmAIConfig& config,
                                                         const std::optional<std::string>& apiKey,
                                                         bool stream) const {
    PreparedRequest prepared = prepareRequest(config, apiKey, stream);
    nlohmann::json body{
        {"model", config.model},
        {"messages", nlohmann::json::array({{{"role", "system"}, {"content", systemPrompt}},
                                            {{"role", "user"}, {"content", userPrompt}}})},
    };
    if (stream) {
        body["stream"] = true;
    } else if (config.provider == PelmAIProvider::ollamaLocal) {
        body["stream"] = false;
    }
    // dump() throws nlohmann::json::exception when a prompt is not valid UTF-8.
    prepared.request.body = body.dump();
    return prepared;
}

// Unlike complete, this neither checks the status nor reads the answer or the balance. The caller
// gets the response, the saved-token flag and the secrets, and can pass them to parseHTTPError and
// notifyBillingUpdate itself.
PelmAIClient::Exchange PelmAIClient::exchange(const nlohmann::json& body,
                                              const PelmAIConfig& config,
                                              const std::optional<std::string>& apiKey,
                                              std::stop_token stop) const {
    PreparedRequest prepared = prepareRequest(config, apiKey, /*stream=*/false);
    prepared.request.body = body.dump();
    prepared.request.stop = std::move(stop);
    PelmHTTPResponse response = session_->send(prepared.request);
    return {std::move(response), prepared.usesSavedToken, std::move(prepared.secrets)};
}

// A supplied callback receives every balance, whatever credential carried it. Without a callback,
// the account store is updated only for replies sent with the saved token, so a balance seen with
// a caller's own key never overwrites the account's.
void PelmAIClient::notifyBillingUpdate(const PelmAIBillingBalance& balance,
                                       bool fromSavedToken) const {
    if (onBillingUpdate_) {
        onBillingUpdate_(balance.availableUSD, balance.creditsAvailable);
    } else if (fromSavedToken) {
        accountManager_->applyLiveBillingBalance(balance.availableUSD, balance.creditsAvailable);
    }
}

// The steps run in this order: a reply without a status gives emptyResponse, a status that
// isSuccessStatus rejects becomes parseHTTPError with the request's secrets, and only then is the
// body parsed. The balance is passed on before the answer is read, so a successful reply without
// answer text still updates it.
std::string PelmAIClient::complete(const std::string& systemPrompt, const std::string& userPrompt,
                                   const PelmAIConfig& config,
                                   const std::optional<std::string>& apiKey,
                                   std::stop_token stop) const {
    PreparedRequest prepared =
        buildRequest(systemPrompt, userPrompt, config, apiKey, /*stream=*/false);
    prepared.request.stop = std::move(stop);
    const PelmHTTPResponse response = session_->send(prepared.request);
    if (!response.statusCode) {
        throw PelmAIClientError::emptyResponse();
    }
    if (!isSuccessStatus(*response.statusCode)) {
        throw parseHTTPError(*response.statusCode, response.body, prepared.secrets);
    }
    const nlohmann::json object = parsedObject(response.body);
    if (config.provider == PelmAIProvider::fennimorCredits) {
        const PelmAIBillingBalance balance =
            extractBillingBalance(&response.headers, object.is_object() ? &object : nullptr);
        if (balance.hasValue()) {
            notifyBillingUpdate(balance, prepared.usesSavedToken);
        }
    }
    if (object.is_object()) {
        if (std::optional<std::string> answer = extractNonStreamingContent(object)) {
            return std::move(*answer);
        }
    }
    // Reached when the body is not an object or holds answer text in none of the shapes that are
    // read.
    throw PelmAIClientError::emptyResponse();
}

namespace {

// Reads one streamed answer line by line as it arrives.
class ChatStreamReceiver : public PelmHTTPStreamReceiver {
  public:
    // finish() returns the ending, and completeStreaming passes the balance on only for complete.
    enum class Ending {
        // The body ended or "[DONE]" came: the balance is passed on.
        complete,
        // Ollama's "done" line, the consumer or a stop request ended it: no balance.
        withoutBalance,
    };

    // The receiver keeps references to the limits, the sink and the secrets, so it must not
    // outlive the completeStreaming call that creates it. The splitter calls readLine for each
    // line it cuts, within maximumLineSize.
    ChatStreamReceiver(PelmAIProvider provider, const PelmAIClientLimits& limits,
                       const PelmAIClient::PieceSink& onPiece, std::stop_token stop,
                       const std::vector<std::string>& secrets)
        : provider_(provider),
          secrets_(secrets),
          limits_(limits),
          onPiece_(onPiece),
          stop_(std::move(stop)),
          lines_(limits.maximumLineSize, [this](std::string_view line) { readLine(line); }) {}

    // The header balance is read only for a success status, and body events may later fill in or
    // replace its fields. Returning shouldContinue lets a stop requested before the head arrives
    // end the transfer straight away.
    bool receiveHead(int statusCode, const PelmHTTPHeaders& headers) override {
        statusCode_ = statusCode;
        if (isSuccessStatus(statusCode) && provider_ == PelmAIProvider::fennimorCredits) {
            balance_ = PelmAIClient::extractBillingBalance(&headers, nullptr);
        }
        return shouldContinue();
    }

    // An error reply is only collected, up to maximumStreamErrorBodySize, for finish() to parse.
    // errorBody_ never grows past the cap, so room cannot wrap around. Example with the 8192-byte
    // cap: after 8000 bytes, a 500-byte chunk adds 192, and the false return asks the session to
    // stop.
    bool receiveBody(std::string_view bytes) override {
        if (!isSuccessStatus(statusCode_)) {
            const std::size_t room = limits_.maximumStreamErrorBodySize - errorBody_.size();
            errorBody_.append(bytes.substr(0, room));
            return errorBody_.size() < limits_.maximumStreamErrorBodySize;
        }
        // The splitter may call readLine for none, one or several lines. A line that ends the
        // answer stops the transfer through the return value.
        lines_.feed(bytes);
        return !ended_ && shouldContinue();
    }

    // A stop request becomes a withoutBalance ending here, so a stopped answer never passes its
    // balance on.
    bool shouldContinue() override {
        if (stop_.stop_requested()) {
            ended_ = Ending::withoutBalance;
        }
        return !ended_;
    }

    // After the transfer: the error the reply stands for, or how the answer ended.
    Ending finish() {
        if (!isSuccessStatus(statusCode_)) {
            throw PelmAIClient::parseHTTPError(statusCode_, errorBody_, secrets_);
        }
        if (!ended_) {
            lines_.finish();
        }
        return ended_.value_or(Ending::complete);
    }

    const PelmAIBillingBalance& balance() const { return balance_; }

  private:
    // Once an ending is set, every later line is ignored, so no piece reaches the sink after
    // [DONE], after Ollama's done line or after the sink refuses a piece. Blank lines, which
    // separate events, are skipped after trimming.
    void readLine(std::string_view rawLine) {
        if (ended_) {
            return;
        }
        if (stop_.stop_requested()) {
            ended_ = Ending::withoutBalance;
            return;
        }
        const std::string line = unicode::trimmed(rawLine);
        if (line.empty()) {
            return;
        }
        if (provider_ == PelmAIProvider::ollamaLocal) {
            readOllamaLine(line);
        } else {
            readEventLine(line);
        }
    }

    // A line's text is passed on before its done flag is checked, so the last line's own text is
    // still delivered.
    void readOllamaLine(const std::string& line) {
        const nlohmann::json object = parsedObject(line);
        if (!object.is_object()) {
            return;
        }
        yield(PelmAIClient::extractOllamaStreamDelta(object));
        const auto done = object.find("done");
        if (!ended_ && done != object.end() && done->is_boolean() && done->get<bool>()) {
            ended_ = Ending::withoutBalance;
        }
    }

    // For fennimorCredits, each event's balance overwrites the running balance one field at a
    // time: the last value seen of each field wins, and a field that an event omits keeps its
    // earlier value. Example: the headers give 5.00 USD and one event gives 120 credits, so the
    // result is 5.00 USD and 120 credits.
    void readEventLine(const std::string& line) {
        const std::optional<std::string_view> payload = eventPayload(line);
        if (!payload) {
            return;
        }
        const std::string data = unicode::trimmed(*payload);
        // [DONE] is the only marker that ends the answer with its balance passed on.
        if (data == "[DONE]") {
            ended_ = Ending::complete;
            return;
        }
        const nlohmann::json object = parsedObject(data);
        if (!object.is_object()) {
            return;
        }
        if (provider_ == PelmAIProvider::fennimorCredits) {
            const PelmAIBillingBalance seen = PelmAIClient::extractBillingBalance(nullptr, &object);
            if (seen.availableUSD) {
                balance_.availableUSD = seen.availableUSD;
            }
            if (seen.creditsAvailable) {
                balance_.creditsAvailable = seen.creditsAvailable;
            }
        }
        yield(PelmAIClient::extractOpenAIStreamDelta(object));
    }

    // Empty pieces never reach the sink. When the sink returns false, the answer ends without a
    // balance.
    void yield(const std::optional<std::string>& piece) {
        if (piece && !piece->empty() && !onPiece_(*piece)) {
            ended_ = Ending::withoutBalance;
        }
    }

    PelmAIProvider provider_;
    // These are references into completeStreaming's PreparedRequest, the client's limits and the
    // caller's sink, and are valid only during that call.
    const std::vector<std::string>& secrets_;
    const PelmAIClientLimits& limits_;
    const PelmAIClient::PieceSink& onPiece_;
    std::stop_token stop_;
    PelmHTTPLineSplitter lines_;
    int statusCode_ = 0;
    std::string errorBody_;
    PelmAIBillingBalance balance_;
    // Empty while the answer is open and never cleared once set, though a later stop request in
    // shouldContinue turns complete into withoutBalance.
    std::optional<Ending> ended_;
};

}  // namespace

// The session's stream call drives the receiver, and finish then throws for an error status. The
// balance goes to notifyBillingUpdate only when the answer ended completely, so a stopped stream,
// or one the sink refused, never reports a balance.
void PelmAIClient::completeStreaming(const std::string& systemPrompt, const std::string& userPrompt,
                                     const PelmAIConfig& config,
                                     const std::optional<std::string>& apiKey,
                                     const PieceSink& onPiece, std::stop_token stop) const {
    const PreparedRequest prepared =
        buildRequest(systemPrompt, userPrompt, config, apiKey, /*stream=*/true);
    ChatStreamReceiver receiver(config.provider, limits_, onPiece, stop, prepared.secrets);
    session_->stream(prepared.request, receiver);
    if (receiver.finish() == ChatStreamReceiver::Ending::complete &&
        config.provider == PelmAIProvider::fennimorCredits && receiver.balance().hasValue()) {
        notifyBillingUpdate(receiver.balance(), prepared.usesSavedToken);
    }
}

}  // namespace pelm
