#pragma once

#include "pelmkit/core/agent/PelmAgentChatSender.h"
#include "pelmkit/core/ai/PelmAIClient.h"
#include "pelmkit/core/ai/PelmAIConfig.h"

#include <optional>
#include <stop_token>
#include <string>

namespace pelm {

// Sends an agent run's turns through the kit's AI client to the provider a configuration names:
// the OpenAI chat-completions dialect for OpenAI-compatible services and the gateway, Ollama's
// chat API for the local server (which is asked once more without tools when it refuses them).
// Reads the three reply shapes: a chat completion, an Ollama chat reply and a generate reply.
class PelmAgentAIChatSender : public PelmAgentChatSender {
  public:
    // A stop request on `stop` ends a turn in flight within about a second, and one that comes
    // while the reply is read ends the reading at once.
    PelmAgentAIChatSender(const PelmAIClient& client, PelmAIConfig config,
                          std::optional<std::string> apiKey, std::stop_token stop = {});

    // Throws PelmAIClientError (invalid endpoint, missing key, an error reply, no readable
    // reply), PelmHTTPTransferError for a failed transfer (PelmHTTPTransferStopped after a stop
    // request).
    PelmAgentTurnReply sendTurn(const nlohmann::json& messages,
                                const nlohmann::json& tools) override;

  private:
    const PelmAIClient& client_;
    PelmAIConfig config_;
    std::optional<std::string> apiKey_;
    std::stop_token stop_;
};

}  // namespace pelm
