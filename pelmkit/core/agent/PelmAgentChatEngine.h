#pragma once

#include "pelmkit/core/agent/PelmAgentChatMessage.h"
#include "pelmkit/core/agent/PelmAgentChatSender.h"
#include "pelmkit/core/agent/PelmAgentStepRecord.h"
#include "pelmkit/core/agent/PelmAgentToolCall.h"
#include "pelmkit/core/agent/PelmAgentToolDefinition.h"
#include "pelmkit/core/agent/PelmAgentToolResult.h"
#include "pelmkit/core/ai/PelmAIClient.h"
#include "pelmkit/core/ai/PelmAIConfig.h"
#include "pelmkit/core/ai/PelmAIGatewayAccount.h"
#include "pelmkit/core/net/PelmHTTPSession.h"
#include "pelmkit/core/localization/PelmLanguage.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace pelm {

// The tool calls of one reply message.
struct PelmAgentNativeToolCalls {
    // The entries that could be read, in reply order.
    std::vector<PelmAgentToolCall> calls;
    // The reply's own "tool_calls" array, untouched and complete.
    nlohmann::json raw = nlohmann::json::array();
    // What the run echoes back to the model: the entries that became calls, each carrying the id
    // of its call (a generated one where the model gave none). An entry that could not be read is
    // left out, so that every echoed call is answered by a tool message with its id, as a strict
    // OpenAI-compatible server demands.
    nlohmann::json echo = nlohmann::json::array();
};

// A run stopped through its stop token. A stop ends the run at once before a request or a tool
// call, within a fraction of a second while a reply and its calls' arguments are read, and
// within about a second during a request, whose transfer notices it then.
class PelmAgentCancelledError : public std::runtime_error {
  public:
    PelmAgentCancelledError() : std::runtime_error("The agent run was cancelled.") {}
};

// The kit's tool-calling agent: sends the conversation and the tools to the model, runs each call
// the model asks for through the host's callback, feeds the results back, and repeats until the
// model answers in text, a tool needs the user, or the step limit is reached. Holds no state of a
// run, so several runs may proceed at once.
class PelmAgentChatEngine {
  public:
    using StepCallback = std::function<void(const PelmAgentStepRecord&)>;
    using ToolExecutor = std::function<PelmAgentToolResult(const PelmAgentToolCall&)>;

    // `accountManager` gives the saved gateway token, which goes to the account's own gateway
    // only, and receives the balances that gateway reports.
    PelmAgentChatEngine(std::shared_ptr<PelmHTTPSession> session,
                        std::shared_ptr<PelmAIGatewayAccount> accountManager);

    // One run against the provider `config` names. Returns the model's answer ("Done." when it
    // is blank), the full output of a tool that needs the user, or the step-limit notice. Throws
    // PelmAIClientError, PelmHTTPTransferError and PelmAgentCancelledError unchanged.
    std::string runAgentLoop(const std::string& systemPrompt,
                             const std::vector<PelmAgentChatMessage>& history,
                             const std::string& userMessage,
                             const std::vector<PelmAgentToolDefinition>& tools,
                             const PelmAIConfig& config, const std::optional<std::string>& apiKey,
                             int maxSteps, const StepCallback& onToolStep,
                             const ToolExecutor& executeTool, std::stop_token stopToken = {}) const;

    // The same run over any sender of turns. Only calls of a declared tool whose arguments could
    // be read and fit its schema reach `executeTool`; the others are answered with a failed
    // result. So are the
    // calls of one reply after the first mostCallsPerReply. A call written into the answer text
    // is not run when an output of a tool of the same run holds the same call written out (page
    // text the model quoted; PelmAgentQuotedCalls): the step list shows it as quoted, and the
    // reply is the answer. Throws
    // PelmAgentToolDeclarationError, before anything is sent, for a tool whose schema the
    // argument check does not understand; every error of the sender is thrown unchanged; a stop
    // request throws PelmAgentCancelledError.
    static std::string runAgentLoop(const std::string& systemPrompt,
                                    const std::vector<PelmAgentChatMessage>& history,
                                    const std::string& userMessage,
                                    const std::vector<PelmAgentToolDefinition>& tools,
                                    PelmAgentChatSender& sender, int maxSteps,
                                    const StepCallback& onToolStep, const ToolExecutor& executeTool,
                                    std::stop_token stopToken = {});

    // One user-facing sentence for any error of a run.
    static std::string friendlyErrorMessage(const std::exception& error, PelmLanguage language);

    // Tool calls of a reply's message object: chat-completion entries (arguments as JSON text)
    // and Ollama entries (arguments as an object, the id possibly missing). Arguments that are
    // absent, null or blank text are none; any others that are no object leave the call's
    // `argumentsProblem` saying why. Given up with PelmAgentCancelledError soon after `stop` is
    // requested, however many megabytes of arguments the entries hold.
    static PelmAgentNativeToolCalls parseNativeToolCalls(const nlohmann::json& message,
                                                         const std::stop_token& stop = {});
    // A call written into the answer text as {"tool": ..., "arguments": {...}}, whole or inside
    // a fenced block marked json; "arguments" that are present and no object (JSON text
    // included) leave `argumentsProblem` saying so. Given up as parseNativeToolCalls is.
    static std::optional<PelmAgentToolCall> parseFallbackJSONToolCall(
        std::string_view text, const std::stop_token& stop = {});
    // The call one JSON object of the written form holds, its id left empty; absent when the
    // value is no object or its "tool" is no text or blank.
    static std::optional<PelmAgentToolCall> writtenToolCall(const nlohmann::json& object);

    // The one-line summary of a step record: the tool name and at most two of its arguments,
    // secrets masked (PelmAgentStepSummary; a run also shows the arguments a tool requires,
    // then those it declares, first and masks values given to the secret fields its page
    // snapshots named).
    static std::string summarizeCall(const PelmAgentToolCall& call);

    // The most calls of one reply that run; the others are answered as not run.
    static constexpr std::size_t mostCallsPerReply = 16;

  private:
    PelmAIClient client_;
};

}  // namespace pelm
