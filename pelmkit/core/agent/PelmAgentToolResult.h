#pragma once

#include <string>

namespace pelm {

// The host's answer to one call. A result that requires human action ends the agent's turn with
// its output.
struct PelmAgentToolResult {
    bool ok = false;
    std::string output;
    bool requiresHumanAction = false;

    friend bool operator==(const PelmAgentToolResult&, const PelmAgentToolResult&) = default;
};

}  // namespace pelm
