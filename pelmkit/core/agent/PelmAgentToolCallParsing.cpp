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

nlohmann::json argumentsObject(const nlohmann::json& function) {
    const auto found = function.find("arguments");
    if (found == function.end()) {
        return nlohmann::json::object();
    }
    if (found->is_string()) {
        nlohmann::json parsed = parseOutsideJSON(found->get_ref<const std::string&>());
        if (parsed.is_object()) {
            return parsed;
        }
        return nlohmann::json::object();
    }
    return found->is_object() ? *found : nlohmann::json::object();
}

std::optional<PelmAgentToolCall> readEntry(const nlohmann::json& entry) {
    const auto function = entry.find("function");
    if (function == entry.end() || !function->is_object()) {
        return std::nullopt;
    }
    const auto name = function->find("name");
    if (name == function->end() || !name->is_string()) {
        return std::nullopt;
    }
    const auto id = entry.find("id");
    return PelmAgentToolCall{
        id != entry.end() && id->is_string() ? id->get<std::string>() : makeUUIDString(),
        name->get<std::string>(),
        AnySendableValue::objectFromFoundation(argumentsObject(*function))};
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

PelmAgentNativeToolCalls PelmAgentChatEngine::parseNativeToolCalls(const nlohmann::json& message) {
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
        if (std::optional<PelmAgentToolCall> call = readEntry(entry)) {
            nlohmann::json echoed = entry;
            echoed["id"] = call->id;
            result.echo.push_back(std::move(echoed));
            result.calls.push_back(std::move(*call));
        }
    }
    return result;
}

std::optional<std::string> PelmAgentChatEngine::writtenToolCallText(std::string_view text) {
    const std::string trimmed = unicode::trimmed(text);
    if (trimmed.find("\"tool\"") == std::string::npos) {
        return std::nullopt;
    }
    return writtenCallCandidate(trimmed);
}

std::optional<PelmAgentToolCall> PelmAgentChatEngine::parseFallbackJSONToolCall(
    std::string_view text) {
    const std::optional<std::string> candidate = writtenToolCallText(text);
    if (!candidate) {
        return std::nullopt;
    }
    const nlohmann::json object = parseOutsideJSON(*candidate);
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
    const auto arguments = object.find("arguments");
    return PelmAgentToolCall{makeUUIDString(), std::move(name),
                             arguments != object.end() && arguments->is_object()
                                 ? AnySendableValue::objectFromFoundation(*arguments)
                                 : AnySendableValue::Object{}};
}

}  // namespace pelm
