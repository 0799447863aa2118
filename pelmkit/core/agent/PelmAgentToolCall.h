#pragma once

#include "pelmkit/core/agent/AnySendableValue.h"

#include <string>

namespace pelm {

// One call the model asked for: its identifier (the model's, or a generated upper-case UUID),
// the tool's function name and the parsed argument object.
struct PelmAgentToolCall {
    std::string id;
    std::string name;
    AnySendableValue::Object arguments;

    friend bool operator==(const PelmAgentToolCall&, const PelmAgentToolCall&) = default;
};

}  // namespace pelm
