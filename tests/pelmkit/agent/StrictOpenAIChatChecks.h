#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <set>
#include <string>

namespace pelm::testing {

// What a strict OpenAI-compatible server finds wrong with a request's "messages", as the text of
// its 400 reply; absent when it accepts them. The rule that matters to an agent: every tool call
// an assistant message carries must be answered by a "tool" message with its id before the next
// assistant or user message, and no tool message may answer a call nobody made.
inline std::optional<std::string> strictOpenAIMessagesProblem(const nlohmann::json& messages) {
    if (!messages.is_array() || messages.empty()) {
        return "'messages' must be a non-empty array";
    }
    std::set<std::string> open;
    for (const nlohmann::json& message : messages) {
        if (!message.is_object() || !message.contains("role") || !message["role"].is_string()) {
            return "every message needs a 'role'";
        }
        const std::string role = message["role"];
        if (role == "tool") {
            if (!message.contains("tool_call_id") || !message["tool_call_id"].is_string() ||
                open.erase(message["tool_call_id"].get<std::string>()) == 0) {
                return "messages with role 'tool' must be a response to a preceding message with "
                       "'tool_calls'";
            }
            if (!message.contains("content") || !message["content"].is_string()) {
                return "a tool message needs text 'content'";
            }
            continue;
        }
        if (!open.empty()) {
            return "An assistant message with 'tool_calls' must be followed by tool messages "
                   "responding to each 'tool_call_id'. The following tool_call_ids did not have "
                   "response messages: " +
                   *open.begin();
        }
        if (role != "system" && role != "user" && role != "assistant") {
            return "unknown role '" + role + "'";
        }
        const bool hasCalls = message.contains("tool_calls");
        if (!hasCalls && (!message.contains("content") || !message["content"].is_string())) {
            return "a " + role + " message needs text 'content'";
        }
        if (!hasCalls) {
            continue;
        }
        if (role != "assistant" || !message["tool_calls"].is_array() ||
            message["tool_calls"].empty()) {
            return "'tool_calls' must be a non-empty array on an assistant message";
        }
        for (const nlohmann::json& call : message["tool_calls"]) {
            if (!call.is_object() || !call.contains("id") || !call["id"].is_string() ||
                call["id"].get<std::string>().empty() || !call.contains("function") ||
                !call["function"].is_object() || !call["function"].contains("name") ||
                !call["function"]["name"].is_string()) {
                return "every tool call needs an 'id' and a 'function' with a 'name'";
            }
            open.insert(call["id"].get<std::string>());
        }
    }
    if (!open.empty()) {
        return "tool calls left unanswered at the end of 'messages'";
    }
    return std::nullopt;
}

}  // namespace pelm::testing
