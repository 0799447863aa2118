/*
 * Builds one non-streaming chat request per agent turn from the run's messages and tools, sends it
 * through the AI client's exchange with the sender's configuration, key and stop token, and turns
 * the reply into a PelmAgentTurnReply. A status outside 2xx becomes the client's parsed HTTP
 * error, except an Ollama 400 whose body mentions tools, which is sent once more with an empty
 * tool list. A 2xx body is parsed under the stop token and must be a JSON object. For the credits
 * provider it may also update the billing balance, and readReply then reads it as a chat
 * completion, an Ollama chat message or a generate response, in that order.
 */
#include "pelmkit/core/agent/PelmAgentAIChatSender.h"

#include "pelmkit/core/text/PelmOutsideJSON.h"
#include "pelmkit/core/text/PelmUnicode.h"

namespace pelm {

namespace {

// Null when the key is absent or its value is not an object, so a caller can test and use the
// member in one step.
const nlohmann::json* objectMember(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_object() ? &*found : nullptr;
}

// A string content is returned as it is. An array content is joined only when every element is an
// object: the string "text" members are joined with newlines, and parts without one are skipped,
// so [{"text":"a"},{"type":"image"},{"text":"b"}] gives "a\nb". Anything else, or no content,
// gives an empty string.
std::string contentText(const nlohmann::json& message) {
    const auto content = message.find("content");
    if (content == message.end()) {
        return "";
    }
    if (content->is_string()) {
        return content->get<std::string>();
    }
    std::string joined;
    if (content->is_array() && std::all_of(content->begin(), content->end(),
                                           [](const auto& p) { return p.is_object(); })) {
        bool first = true;
        for (const nlohmann::json& part : *content) {
            const auto text = part.find("text");
            if (text != part.end() && text->is_string()) {
                joined += (first ? "" : "\n") + text->get<std::string>();
                first = false;
            }
        }
    }
    return joined;
}

// The message is moved out of the reply, which may hold megabytes of tool calls, not copied.
PelmAgentTurnReply readReply(nlohmann::json& object) {
    // The chat-completion shape is taken only when every choice is an object; only the first
    // choice is read, and a first choice without an object "message" falls through to the other
    // shapes.
    const auto choices = object.find("choices");
    if (choices != object.end() && choices->is_array() && !choices->empty() &&
        std::all_of(choices->begin(), choices->end(),
                    [](const auto& c) { return c.is_object(); })) {
        if (const nlohmann::json* message = objectMember(choices->front(), "message")) {
            std::string answer = contentText(*message);
            // The answer is read before the move, since moving leaves the member null.
            return {std::move(answer), std::move(choices->front()["message"])};
        }
    }
    if (const nlohmann::json* message = objectMember(object, "message")) {
        const auto content = message->find("content");
        // In this shape only a string content counts; any other content gives an empty answer,
        // while the message itself is still kept.
        std::string answer =
            content != message->end() && content->is_string() ? content->get<std::string>() : "";
        return {std::move(answer), std::move(object["message"])};
    }
    const auto response = object.find("response");
    if (response != object.end() && response->is_string()) {
        // A generate reply has no message object, so an empty object stands in its place.
        return {response->get<std::string>(), nlohmann::json::object()};
    }
    throw PelmAIClientError::emptyResponse();
}

}  // namespace

PelmAgentAIChatSender::PelmAgentAIChatSender(const PelmAIClient& client, PelmAIConfig config,
                                             std::optional<std::string> apiKey,
                                             std::stop_token stop)
    : client_(client),
      config_(std::move(config)),
      apiKey_(std::move(apiKey)),
      stop_(std::move(stop)) {}

PelmAgentTurnReply PelmAgentAIChatSender::sendTurn(const nlohmann::json& messages,
                                                   const nlohmann::json& tools) {
    const bool ollama = config_.provider == PelmAIProvider::ollamaLocal;
    nlohmann::json body = {{"model", config_.model}, {"messages", messages}, {"stream", false}};
    if (!tools.empty()) {
        body["tools"] = tools;
        // Ollama gets the tools without "tool_choice"; every other provider is asked to choose
        // tools automatically.
        if (!ollama) {
            body["tool_choice"] = "auto";
        }
    }
    const PelmAIClient::Exchange exchange = client_.exchange(body, config_, apiKey_, stop_);
    const PelmHTTPResponse& response = exchange.response;
    // A reply without a status code is reported as empty rather than as an HTTP error.
    if (!response.statusCode) {
        throw PelmAIClientError::emptyResponse();
    }
    const int status = *response.statusCode;
    if (status < 200 || status > 299) {
        // Ollama models without tool support refuse the "tools" member this way.
        if (ollama && !tools.empty() && status == 400 &&
            unicode::lowercased(unicode::sanitizedUTF8(response.body)).find("tool") !=
                std::string::npos) {
            // The retry passes an empty array, so tools.empty() holds on the second call and this
            // branch cannot be taken again.
            return sendTurn(messages, nlohmann::json::array());
        }
        throw PelmAIClient::parseHTTPError(status, response.body, exchange.secrets);
    }
    nlohmann::json object;
    try {
        object = parseOutsideJSON(response.body, stop_);
    } catch (const PelmOutsideJSONStopped&) {
        throw PelmHTTPTransferStopped();
    }
    if (!object.is_object()) {
        throw PelmAIClientError::emptyResponse();
    }
    // Only credits replies are searched for a balance, in both headers and body; the client is
    // told only when one is found, along with whether the saved token was used.
    if (config_.provider == PelmAIProvider::fennimorCredits) {
        const PelmAIBillingBalance balance =
            PelmAIClient::extractBillingBalance(&response.headers, &object);
        if (balance.hasValue()) {
            client_.notifyBillingUpdate(balance, exchange.usesSavedToken);
        }
    }
    return readReply(object);
}

}  // namespace pelm
