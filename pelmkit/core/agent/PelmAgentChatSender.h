#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace pelm {

// What one request of an agent run gives back: the reply's answer text (empty when it carries
// none) and the reply's message object, where native tool calls stand (an empty object for a
// reply shape that has none).
struct PelmAgentTurnReply {
    std::string answer;
    nlohmann::json message = nlohmann::json::object();
};

// Carries one request of an agent run to the model: the run's message list and, when it is not
// empty, the tools in their wire form. Errors (transport, HTTP status, unreadable reply) are
// thrown as they come; the run passes them on unchanged.
class PelmAgentChatSender {
  public:
    virtual ~PelmAgentChatSender() = default;
    virtual PelmAgentTurnReply sendTurn(const nlohmann::json& messages,
                                        const nlohmann::json& tools) = 0;
};

}  // namespace pelm
