/*
 * Runs an agent's tool loop. It checks each tool's parameter schema, builds the starting
 * conversation from the system prompt, the recent history and the user's message, and then
 * repeatedly sends a turn and runs the tool calls the reply makes. The loop ends when a reply
 * makes no call, a tool needs the user, the step limit is reached or a stop request cancels the
 * run. Calls come either in the reply's native tool-call form or, when tools are declared and none
 * are native, as one JSON object written in the answer; each result goes back to the model in the
 * same form its call came in. AgentRun carries the state shared across turns: the step summary and
 * the record of tool outputs used to spot calls the model merely quoted.
 */
#include "pelmkit/core/agent/PelmAgentChatEngine.h"

#include "pelmkit/core/agent/PelmAgentAIChatSender.h"
#include "pelmkit/core/agent/PelmAgentQuotedCalls.h"
#include "pelmkit/core/agent/PelmAgentStepSummary.h"
#include "pelmkit/core/agent/PelmAgentToolSchema.h"
#include "pelmkit/core/ai/PelmAIClientError.h"
#include "pelmkit/core/localization/PelmLocalization.h"
#include "pelmkit/core/text/PelmUUID.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <algorithm>
#include <chrono>

namespace pelm {

namespace {

// The window counts messages; the two character limits below count user-perceived characters.
constexpr std::size_t kHistoryWindow = 10;
constexpr std::size_t kHistoryMessageCharacters = 2400;
constexpr std::size_t kToolOutputCharacters = 6000;
// Upper bound for the caller's maxSteps, which the loop clamps into 1 to 14.
constexpr int kMostSteps = 14;

// The first `count` user-perceived characters of `text`, and whether anything was cut.
std::pair<std::string, bool> graphemePrefix(std::string_view text, std::size_t count) {
    const std::string_view prefix = unicode::graphemePrefix(text, count);
    // A prefix shorter in bytes than the text means the character limit cut something.
    return {std::string(prefix), prefix.size() < text.size()};
}

std::string limitedToolOutput(const std::string& output) {
    auto [prefix, cut] = graphemePrefix(output, kToolOutputCharacters);
    // A 7000-character output becomes its first 6000 characters plus the marker; 6000 or fewer
    // pass whole.
    return cut ? prefix + "\n…[truncated]" : prefix;
}

nlohmann::json message(std::string_view role, std::string content) {
    return {{"role", role}, {"content", std::move(content)}};
}

nlohmann::json startingMessages(const std::string& systemPrompt,
                                const std::vector<PelmAgentChatMessage>& history,
                                const std::string& userMessage) {
    nlohmann::json messages = nlohmann::json::array();
    messages.push_back(message("system", systemPrompt));
    // The window is taken before skipping: a skipped message is not replaced by an older one.
    const std::size_t first = history.size() > kHistoryWindow ? history.size() - kHistoryWindow : 0;
    for (std::size_t index = first; index < history.size(); ++index) {
        const PelmAgentChatMessage& earlier = history[index];
        // Error entries and blank entries are left out; the rest keep their role's raw value and
        // are cut to 2400 characters without a marker.
        if (earlier.isError || unicode::trimmed(earlier.text).empty()) {
            continue;
        }
        messages.push_back(message(PelmAgentChatMessage::rawValue(earlier.role),
                                   graphemePrefix(earlier.text, kHistoryMessageCharacters).first));
    }
    messages.push_back(message("user", userMessage));
    return messages;
}

void throwIfStopped(const std::stop_token& stopToken) {
    if (stopToken.stop_requested()) {
        throw PelmAgentCancelledError();
    }
}

// A turn that a stop request cut short ends the run as a cancellation, whichever error the
// sender surfaced it as.
PelmAgentTurnReply sendTurnUnlessStopped(PelmAgentChatSender& sender,
                                         const nlohmann::json& messages,
                                         const nlohmann::json& tools,
                                         const std::stop_token& stopToken) {
    try {
        return sender.sendTurn(messages, tools);
    } catch (...) {
        // Checked after the failure, so a stop that arrived during the turn wins; otherwise the
        // original exception is rethrown unchanged.
        throwIfStopped(stopToken);
        throw;
    }
}

// The declaration of the tool a call names; null when no tool of the run has that name.
const PelmAgentToolDefinition* declaredTool(const PelmAgentToolCall& call,
                                            const std::vector<PelmAgentToolDefinition>& tools) {
    // When two definitions share a name, the first one is used.
    const auto tool = std::find_if(tools.begin(), tools.end(), [&](const auto& definition) {
        return definition.name == call.name;
    });
    return tool == tools.end() ? nullptr : &*tool;
}

// Why a call may not run, as the failed result the model receives; absent when it may.
std::optional<PelmAgentToolResult> refusal(const PelmAgentToolCall& call,
                                           const PelmAgentToolDefinition* tool) {
    if (tool == nullptr) {
        return PelmAgentToolResult{false, "Unknown tool \"" + call.name + "\": it was not run.",
                                   false};
    }
    // A problem found while the call's arguments were parsed takes precedence; the schema check
    // runs only when parsing found none.
    std::optional<std::string> problem = call.argumentsProblem;
    if (!problem) {
        problem = PelmAgentToolSchema::argumentProblem(call.arguments, tool->parametersJSON);
    }
    if (problem) {
        return PelmAgentToolResult{
            false, "Invalid arguments for \"" + call.name + "\": " + *problem, false};
    }
    return std::nullopt;
}

// Holds references to the caller's tools, callbacks and stop token, so it lives only inside one
// runAgentLoop call.
class AgentRun {
  public:
    AgentRun(const std::vector<PelmAgentToolDefinition>& tools,
             const PelmAgentChatEngine::StepCallback& onToolStep,
             const PelmAgentChatEngine::ToolExecutor& executeTool, const std::stop_token& stopToken)
        : tools_(tools),
          onToolStep_(onToolStep),
          executeTool_(executeTool),
          stopToken_(stopToken) {}

    // Runs the calls of one turn in order and appends their answers to `messages`. Returns the
    // output of a result that needs the user; the calls after it do not run.
    std::optional<std::string> executeCalls(const std::vector<PelmAgentToolCall>& calls,
                                            bool nativeForm, nlohmann::json& messages) {
        for (std::size_t index = 0; index < calls.size(); ++index) {
            // Checked before each call, so a stop between calls cancels the run and no later call
            // runs.
            throwIfStopped(stopToken_);
            const PelmAgentToolCall& call = calls[index];
            // A model made to loop over a page (500 clicks a reply) must not act without
            // measure; every echoed call still gets its answer.
            if (index >= PelmAgentChatEngine::mostCallsPerReply) {
                // Calls past the limit produce no step record, but each still gets an answer
                // message so every echoed call is paired.
                messages.push_back(answerMessage(call, notRunOverTheLimit(), nativeForm));
                continue;
            }
            const PelmAgentToolDefinition* tool = declaredTool(call, tools_);
            const std::optional<PelmAgentToolResult> refused = refusal(call, tool);
            // A refused call never reaches the executor; its refusal is recorded as a failed step
            // and reaches the model like any output.
            const PelmAgentToolResult outcome = refused ? *refused : executeTool_(call);
            // The step is summarised before this output is noted, so its summary draws only on
            // earlier outputs.
            onToolStep_(stepRecord(call, summary_.summarize(call, tool), outcome.ok));
            std::string limited = limitedToolOutput(outcome.output);
            // The text noted for quote detection is the same cut text the model receives.
            noteToolOutput(limited);
            messages.push_back(answerMessage(call, std::move(limited), nativeForm));
            if (outcome.requiresHumanAction) {
                reportNotRun(calls, index + 1);
                // The host receives the full output, while the model received the cut one.
                return outcome.output;
            }
        }
        return std::nullopt;
    }

    // Whether a written call stands in an output this run gave the model: a page (or any
    // tool's source) wrote it, and the model only repeated it.
    bool quotesToolOutput(const PelmAgentToolCall& call) const { return quoted_.contains(call); }

    void reportQuoted(const PelmAgentToolCall& call) const {
        onToolStep_(stepRecord(
            call,
            summary_.summarize(call, declaredTool(call, tools_)) + " " +
                pelmText("(quoted page text, not run)", "(sayfa metninden alıntı, çalıştırılmadı)"),
            false));
    }

  private:
    // The tool name is the model's: the record carries it as the summary writes it, on one line.
    static PelmAgentStepRecord stepRecord(const PelmAgentToolCall& call, std::string summary,
                                          bool ok) {
        // Each record gets a fresh UUID and the current wall-clock time.
        return {makeUUIDString(), PelmAgentStepSummary::shownToolName(call.name),
                std::move(summary), ok, std::chrono::system_clock::now()};
    }

    static nlohmann::json answerMessage(const PelmAgentToolCall& call, std::string output,
                                        bool nativeForm) {
        // A native answer is tied to its call by id; the written form has no id, so the result
        // goes back as a labelled user message.
        if (nativeForm) {
            return {{"role", "tool"},
                    {"tool_call_id", call.id},
                    {"name", call.name},
                    {"content", std::move(output)}};
        }
        return message("user", "[Tool result for " + call.name + "]:\n" + output);
    }

    static std::string notRunOverTheLimit() {
        return "Not run: at most " + std::to_string(PelmAgentChatEngine::mostCallsPerReply) +
               " tool calls run per reply. Ask for the rest in a later reply if they are still "
               "needed.";
    }

    void noteToolOutput(const std::string& output) {
        summary_.noteToolOutput(output);
        quoted_.noteToolOutput(output);
    }

    // Once a tool asks for the user, acting further (a click on "Send" after a fill the user was
    // to confirm) would go past them; the host still learns which calls were held back.
    void reportNotRun(const std::vector<PelmAgentToolCall>& calls, std::size_t from) const {
        // Held-back calls are reported only up to the per-reply limit; calls past it would not
        // have run anyway.
        const std::size_t end = std::min(calls.size(), PelmAgentChatEngine::mostCallsPerReply);
        for (std::size_t index = from; index < end; ++index) {
            onToolStep_(
                stepRecord(calls[index],
                           summary_.summarize(calls[index], declaredTool(calls[index], tools_)) +
                               " " + pelmText("(not run)", "(çalıştırılmadı)"),
                           false));
        }
    }

    const std::vector<PelmAgentToolDefinition>& tools_;
    const PelmAgentChatEngine::StepCallback& onToolStep_;
    const PelmAgentChatEngine::ToolExecutor& executeTool_;
    const std::stop_token& stopToken_;
    PelmAgentStepSummary summary_;
    PelmAgentQuotedCalls quoted_;
};

void checkDeclarations(const std::vector<PelmAgentToolDefinition>& tools) {
    for (const PelmAgentToolDefinition& tool : tools) {
        // The first tool with a bad schema ends the run before any turn is sent.
        if (auto problem = PelmAgentToolSchema::schemaProblem(tool.parametersJSON)) {
            throw PelmAgentToolDeclarationError(tool.name, *problem);
        }
    }
}

}  // namespace

PelmAgentChatEngine::PelmAgentChatEngine(std::shared_ptr<PelmHTTPSession> session,
                                         std::shared_ptr<PelmAIGatewayAccount> accountManager)
    : client_(std::move(session), std::move(accountManager), nullptr) {}

std::string PelmAgentChatEngine::runAgentLoop(
    const std::string& systemPrompt, const std::vector<PelmAgentChatMessage>& history,
    const std::string& userMessage, const std::vector<PelmAgentToolDefinition>& tools,
    const PelmAIConfig& config, const std::optional<std::string>& apiKey, int maxSteps,
    const StepCallback& onToolStep, const ToolExecutor& executeTool,
    std::stop_token stopToken) const {
    // The sender shares the run's stop token, so a stop request both ends the transfer in flight
    // and trips the loop's own checks.
    PelmAgentAIChatSender sender(client_, config, apiKey, stopToken);
    return runAgentLoop(systemPrompt, history, userMessage, tools, sender, maxSteps, onToolStep,
                        executeTool, std::move(stopToken));
}

std::string PelmAgentChatEngine::runAgentLoop(
    const std::string& systemPrompt, const std::vector<PelmAgentChatMessage>& history,
    const std::string& userMessage, const std::vector<PelmAgentToolDefinition>& tools,
    PelmAgentChatSender& sender, int maxSteps, const StepCallback& onToolStep,
    const ToolExecutor& executeTool, std::stop_token stopToken) {
    checkDeclarations(tools);
    nlohmann::json messages = startingMessages(systemPrompt, history, userMessage);
    nlohmann::json wireTools = nlohmann::json::array();
    for (const PelmAgentToolDefinition& tool : tools) {
        wireTools.push_back(tool.toOpenAIDictionary());
    }
    // A maxSteps of 0 becomes 1, and one of 20 becomes 14.
    const int stepLimit = std::clamp(maxSteps, 1, kMostSteps);
    AgentRun run(tools, onToolStep, executeTool, stopToken);
    // Only turns whose calls have all run are counted; the turn that gives the final answer is
    // not.
    for (int finishedTurns = 0;;) {
        throwIfStopped(stopToken);
        const PelmAgentTurnReply reply =
            sendTurnUnlessStopped(sender, messages, wireTools, stopToken);
        // Checked again after the reply, so a stop that came as the turn finished discards its
        // result.
        throwIfStopped(stopToken);
        PelmAgentNativeToolCalls native = parseNativeToolCalls(reply.message, stopToken);
        // Written calls below leave nativeForm false, so their results go back in the text form.
        const bool nativeForm = !native.calls.empty();
        std::vector<PelmAgentToolCall> calls = std::move(native.calls);
        // With no tool declared, a JSON object in the answer is an answer, not a call.
        if (calls.empty() && !tools.empty()) {
            if (std::optional<PelmAgentToolCall> written =
                    parseFallbackJSONToolCall(reply.answer, stopToken)) {
                // A quoted call is only reported; calls stays empty, so this reply's answer ends
                // the run as the final answer.
                if (run.quotesToolOutput(*written)) {
                    run.reportQuoted(*written);
                } else {
                    calls.push_back(std::move(*written));
                }
            }
        }
        if (calls.empty()) {
            const std::string answer = unicode::trimmed(reply.answer);
            // An answer that is blank after trimming becomes a localised "Done.".
            return answer.empty() ? pelmText("Done.", "Tamamlandı.") : answer;
        }
        if (nativeForm) {
            // The assistant message echoing the calls must come before their tool answers; content
            // is added only when the reply had text.
            nlohmann::json assistant = {{"role", "assistant"}, {"tool_calls", native.echo}};
            if (!reply.answer.empty()) {
                assistant["content"] = reply.answer;
            }
            messages.push_back(std::move(assistant));
        } else {
            // In the written form the reply's text is recorded as the assistant message that the
            // "[Tool result …]" user messages follow.
            messages.push_back(message("assistant", reply.answer));
        }
        if (std::optional<std::string> needsUser = run.executeCalls(calls, nativeForm, messages)) {
            return *needsUser;
        }
        // Checked after the calls run: with a limit of 1, one turn is sent, its calls run, and the
        // run ends without showing the model their results.
        if (++finishedTurns == stepLimit) {
            return pelmText(
                "Reached maximum tool steps for this turn. Ask a follow-up to continue.",
                "Bu tur için maksimum araç adımına ulaşıldı. Devam etmek için yeni bir talimat "
                "verebilirsiniz.");
        }
    }
}

std::string PelmAgentChatEngine::summarizeCall(const PelmAgentToolCall& call) {
    // A fresh summary has noted no tool outputs, so the call is summarised on its own.
    return PelmAgentStepSummary().summarize(call);
}

std::string PelmAgentChatEngine::friendlyErrorMessage(const std::exception& error,
                                                      PelmLanguage language) {
    // Client errors carry their own localised text; other errors are matched by lowercase
    // substrings, and the first matching group wins.
    if (const auto* clientError = dynamic_cast<const PelmAIClientError*>(&error)) {
        return clientError->localizedDescription(language);
    }
    const std::string description = error.what();
    const std::string lowered = unicode::lowercased(description);
    const auto mentions = [&](std::initializer_list<std::string_view> words) {
        return std::any_of(words.begin(), words.end(), [&](std::string_view word) {
            return lowered.find(word) != std::string::npos;
        });
    };
    if (mentions({"11434", "1234", "could not connect", "connection refused"})) {
        return pelmText(
            "Could not reach your local AI server (Ollama / LM Studio). Start it or switch to "
            "Fennimor Credits in AI Settings.",
            "Yerel AI motoruna (Ollama / LM Studio) ulaşılamadı. Uygulamanın açık olduğundan emin "
            "olun veya AI Ayarları'ndan Fennimor Kredisi seçin.",
            std::nullopt, language);
    }
    if (mentions({"401", "unauthorized", "invalid_api_key"})) {
        return pelmText(
            "Authentication failed. Check your Fennimor sign-in or API key in Settings → AI "
            "Assistant.",
            "Kimlik doğrulama başarısız. Ayarlar → AI Asistan bölümünden Fennimor oturumunuzu "
            "veya API anahtarınızı kontrol edin.",
            std::nullopt, language);
    }
    // An error that matches neither group is shown as its raw, unlocalised what() text.
    return description;
}

}  // namespace pelm
