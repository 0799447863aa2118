#pragma once

#include "pelmkit/core/ai/PelmAIBillingBalance.h"
#include "pelmkit/core/ai/PelmAIClientError.h"
#include "pelmkit/core/ai/PelmAIConfig.h"
#include "pelmkit/core/ai/PelmAIGatewayAccount.h"
#include "pelmkit/core/net/PelmHTTPSession.h"

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace pelm {

// How long a chat may take in all (however steadily a peer keeps sending) and how much of a
// reply is read.
struct PelmAIClientLimits {
    std::chrono::milliseconds wholeAnswerTimeout{std::chrono::seconds(90)};
    std::chrono::milliseconds streamTimeout{std::chrono::seconds(180)};
    std::size_t maximumBodySize = 16 * 1024 * 1024;
    std::size_t maximumLineSize = 1024 * 1024;
    // Of an error reply to a streamed request, only this much is read.
    std::size_t maximumStreamErrorBodySize = 8192;
};

// One chat exchange (a system and a user prompt) with the back end a configuration names:
// Ollama's chat API for the local server, the OpenAI chat-completions API for OpenAI-compatible
// services and for the maker's gateway, whole or streamed. Keeps no state of its own: several
// calls, streamed or not, may run at once from any thread.
class PelmAIClient {
  public:
    // Receives the gateway balance seen in a reply.
    using BillingUpdate = std::function<void(std::optional<double> availableUSD,
                                             std::optional<double> creditsAvailable)>;
    // Receives each piece of a streamed answer in order; false stops the stream, which then
    // ends without an error.
    using PieceSink = std::function<bool(const std::string& piece)>;

    // Without `onBillingUpdate`, a balance goes to the account's shared store, and only when
    // the reply came from the account's own gateway with its saved token.
    PelmAIClient(std::shared_ptr<PelmHTTPSession> session,
                 std::shared_ptr<PelmAIGatewayAccount> accountManager,
                 BillingUpdate onBillingUpdate, PelmAIClientLimits limits = {});

    // The whole answer. Throws PelmAIClientError, PelmHTTPTransferError for a failed transfer
    // (PelmHTTPTransferTimedOut once wholeAnswerTimeout has passed, PelmHTTPTransferStopped
    // within about a second of a stop request on `stop`), and nlohmann::json::exception for
    // prompts that cannot be written as JSON. No error text quotes the key, the saved token or
    // any Bearer value a server echoes.
    std::string complete(const std::string& systemPrompt, const std::string& userPrompt,
                         const PelmAIConfig& config, const std::optional<std::string>& apiKey,
                         std::stop_token stop = {}) const;

    // The answer piece by piece as it arrives, handed to `onPiece` on the calling thread.
    // Returns when the answer is complete, when `onPiece` returns false or within about a second
    // of a stop request on `stop` (from another thread); throws as complete() does, with
    // PelmHTTPTransferTimedOut once streamTimeout has passed.
    void completeStreaming(const std::string& systemPrompt, const std::string& userPrompt,
                           const PelmAIConfig& config, const std::optional<std::string>& apiKey,
                           const PieceSink& onPiece, std::stop_token stop = {}) const;

    // The error an HTTP error reply stands for; never fails. Its texts hide every Bearer value
    // and each of `secrets` (withSecretsHidden).
    static PelmAIClientError parseHTTPError(int statusCode, std::string_view data,
                                            const std::vector<std::string>& secrets = {});
    // The balance a gateway reply reports, from its body's object and then its header fields;
    // either may be absent.
    static PelmAIBillingBalance extractBillingBalance(const PelmHTTPHeaders* http,
                                                      const nlohmann::json* jsonObject);

    // The answer text of a whole reply of either dialect; absent when it holds none.
    static std::optional<std::string> extractNonStreamingContent(const nlohmann::json& object);
    // The piece one line of a streamed answer carries, in Ollama's and the OpenAI dialect.
    static std::optional<std::string> extractOllamaStreamDelta(const nlohmann::json& object);
    static std::optional<std::string> extractOpenAIStreamDelta(const nlohmann::json& object);

    // One whole exchange whose body the caller writes (a conversation it keeps, with tools): the
    // endpoint check, credential, header fields, time-out and body cap of complete(), and the
    // reply as it came, whatever its status. Throws as complete() does before and while sending.
    struct Exchange {
        PelmHTTPResponse response;
        // The gateway's saved token carried it: only then may its balance reach the account.
        bool usesSavedToken = false;
        // The key and token the request carried, for parseHTTPError to hide.
        std::vector<std::string> secrets;
    };
    Exchange exchange(const nlohmann::json& body, const PelmAIConfig& config,
                      const std::optional<std::string>& apiKey, std::stop_token stop = {}) const;
    // Passes a balance seen in a reply on, as complete() does.
    void notifyBillingUpdate(const PelmAIBillingBalance& balance, bool fromSavedToken) const;

  private:
    struct PreparedRequest;

    // Everything of a request but its body.
    PreparedRequest prepareRequest(const PelmAIConfig& config,
                                   const std::optional<std::string>& apiKey, bool stream) const;
    PreparedRequest buildRequest(const std::string& systemPrompt, const std::string& userPrompt,
                                 const PelmAIConfig& config,
                                 const std::optional<std::string>& apiKey, bool stream) const;

    std::shared_ptr<PelmHTTPSession> session_;
    std::shared_ptr<PelmAIGatewayAccount> accountManager_;
    BillingUpdate onBillingUpdate_;
    PelmAIClientLimits limits_;
};

}  // namespace pelm
