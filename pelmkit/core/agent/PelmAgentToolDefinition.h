#pragma once

#include "pelmkit/core/agent/AnySendableValue.h"

#include <nlohmann/json.hpp>

#include <string>

namespace pelm {

// A tool the model may call: its function name, what it does, and the JSON Schema object of its
// arguments (held parsed; may be empty).
struct PelmAgentToolDefinition {
    std::string name;
    std::string description;
    AnySendableValue::Object parametersJSON;

    // The function-tool object of the chat-completion wire format:
    // {"type": "function", "function": {"name", "description", "parameters"}}.
    nlohmann::json toOpenAIDictionary() const;

    friend bool operator==(const PelmAgentToolDefinition&,
                           const PelmAgentToolDefinition&) = default;
};

}  // namespace pelm
