#pragma once

#include "pelmkit/core/agent/AnySendableValue.h"

#include <optional>
#include <string>

namespace pelm {

// One call the model asked for: its identifier (the model's, or a generated upper-case UUID),
// the tool's function name and the parsed argument object.
struct PelmAgentToolCall {
    std::string id;
    std::string name;
    AnySendableValue::Object arguments;
    // Why the arguments the model gave could not be read (not JSON, not an object, nested too
    // deep), as a sentence for the model; `arguments` is then empty. A run refuses such a call
    // rather than run the tool with none of what the model meant.
    std::optional<std::string> argumentsProblem;

    friend bool operator==(const PelmAgentToolCall&, const PelmAgentToolCall&) = default;
};

}  // namespace pelm
