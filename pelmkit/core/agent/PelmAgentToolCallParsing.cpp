// The two readers of tool calls of PelmAgentChatEngine: native entries of a reply message and a
// call written into the answer text.
#include "pelmkit/core/agent/PelmAgentChatEngine.h"

#include "pelmkit/core/text/PelmOutsideJSON.h"
#include "pelmkit/core/text/PelmUUID.h"
#include "pelmkit/core/text/PelmUnicode.h"

namespace pelm {

namespace {

bool isArrayOfObjects(const nlohmann::json& value) {
    if (!value.is_array()) {
        return false;
    }
    for (const nlohmann::json& entry : value) {
        if (!entry.is_object()) {
            return false;
        }
    }
    return true;
}

struct ReadArguments {
    AnySendableValue::Object arguments;
    std::optional<std::string> problem;
};

ReadArguments notAnObject() {
    return {{}, "arguments are not a JSON object."};
}

// Whether the text holds only white space, judged without copying it: arguments may be
// megabytes long.
bool isBlank(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\n\v\f\r");
    if (first == std::string_view::npos) {
        return true;
    }
    return static_cast<unsigned char>(text[first]) >= 0x80 && unicode::trimmed(text).empty();
}

// Arguments given as JSON text, as the chat-completion format writes them. A blank text is how
// some servers write a call without arguments.
ReadArguments argumentsFromText(const std::string& text, const std::stop_token& stop) {
    if (isBlank(text)) {
        return {};
    }
    nlohmann::json parsed;
    try {
        parsed = parseOutsideJSON(text, stop);
    } catch (const PelmOutsideJSONStopped&) {
        throw PelmAgentCancelledError();
    }
    if (parsed.is_discarded()) {
        return {{},
                excessiveJSONNestingOffset(text, maximumOutsideJSONDepth)
                    ? "arguments nest deeper than " + std::to_string(maximumOutsideJSONDepth) +
                          " levels."
                    : "arguments are not JSON."};
    }
    if (!parsed.is_object()) {
        return notAnObject();
    }
    return {AnySendableValue::objectFromFoundation(parsed), std::nullopt};
}

// The "arguments" member of a call: absent or null when the model gave none.
ReadArguments argumentsOf(const nlohmann::json& holder, bool textAllowed,
                          const std::stop_token& stop = {}) {
    const auto found = holder.find("arguments");
    if (found == holder.end() || found->is_null()) {
        return {};
    }
    if (found->is_object()) {
        return {AnySendableValue::objectFromFoundation(*found), std::nullopt};
    }
    if (textAllowed && found->is_string()) {
        return argumentsFromText(found->get_ref<const std::string&>(), stop);
    }
    return notAnObject();
}

std::optional<PelmAgentToolCall> readEntry(const nlohmann::json& entry,
                                           const std::stop_token& stop) {
    const auto function = entry.find("function");
    if (function == entry.end() || !function->is_object()) {
        return std::nullopt;
    }
    const auto name = function->find("name");
    if (name == function->end() || !name->is_string()) {
        return std::nullopt;
    }
    const auto id = entry.find("id");
    ReadArguments arguments = argumentsOf(*function, true, stop);
    return PelmAgentToolCall{
        id != entry.end() && id->is_string() ? id->get<std::string>() : makeUUIDString(),
        name->get<std::string>(), std::move(arguments.arguments), std::move(arguments.problem)};
}

std::optional<std::string> writtenCallCandidate(const std::string& trimmed) {
    const std::string_view opening = "```json";
    const std::size_t open = trimmed.find(opening);
    if (open != std::string::npos) {
        const std::size_t bodyStart = open + opening.size();
        const std::size_t close = trimmed.find("```", bodyStart);
        if (close != std::string::npos) {
            return unicode::trimmed(std::string_view(trimmed).substr(bodyStart, close - bodyStart));
        }
    }
    if (!trimmed.empty() && trimmed.front() == '{' && trimmed.back() == '}') {
        return trimmed;
    }
    return std::nullopt;
}

}  // namespace

PelmAgentNativeToolCalls PelmAgentChatEngine::parseNativeToolCalls(const nlohmann::json& message,
                                                                   const std::stop_token& stop) {
    PelmAgentNativeToolCalls result;
    if (!message.is_object()) {
        return result;
    }
    const auto toolCalls = message.find("tool_calls");
    if (toolCalls == message.end() || !isArrayOfObjects(*toolCalls)) {
        return result;
    }
    result.raw = *toolCalls;
    for (const nlohmann::json& entry : result.raw) {
        if (stop.stop_requested()) {
            throw PelmAgentCancelledError();
        }
        if (std::optional<PelmAgentToolCall> call = readEntry(entry, stop)) {
            nlohmann::json echoed = entry;
            echoed["id"] = call->id;
            result.echo.push_back(std::move(echoed));
            result.calls.push_back(std::move(*call));
        }
    }
    return result;
}

std::optional<PelmAgentToolCall> PelmAgentChatEngine::writtenToolCall(
    const nlohmann::json& object) {
    if (!object.is_object()) {
        return std::nullopt;
    }
    const auto tool = object.find("tool");
    if (tool == object.end() || !tool->is_string()) {
        return std::nullopt;
    }
    std::string name = unicode::trimmed(tool->get_ref<const std::string&>());
    if (name.empty()) {
        return std::nullopt;
    }
    // A written call's arguments are an object; JSON text there is not read.
    ReadArguments arguments = argumentsOf(object, false);
    return PelmAgentToolCall{
        {}, std::move(name), std::move(arguments.arguments), std::move(arguments.problem)};
}

std::optional<PelmAgentToolCall> PelmAgentChatEngine::parseFallbackJSONToolCall(
    std::string_view text, const std::stop_token& stop) {
    const std::string trimmed = unicode::trimmed(text);
    if (trimmed.find("\"tool\"") == std::string::npos) {
        return std::nullopt;
    }
    const std::optional<std::string> candidate = writtenCallCandidate(trimmed);
    if (!candidate) {
        return std::nullopt;
    }
    nlohmann::json object;
    try {
        object = parseOutsideJSON(*candidate, stop);
    } catch (const PelmOutsideJSONStopped&) {
        throw PelmAgentCancelledError();
    }
    std::optional<PelmAgentToolCall> call = writtenToolCall(object);
    if (call) {
        call->id = makeUUIDString();
    }
    return call;
}

}  // namespace pelm
