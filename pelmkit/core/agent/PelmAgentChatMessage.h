#pragma once

#include "pelmkit/core/agent/PelmAgentStepRecord.h"

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelm {

// One message of the visible conversation a host keeps. There is no system or tool role here:
// those exist only inside one agent run.
struct PelmAgentChatMessage {
    enum class Role { user, assistant };

    std::string id;  // upper-case UUID text
    Role role = Role::user;
    std::string text;
    std::vector<PelmAgentStepRecord> steps;
    // An error shown in place of an answer; never sent back to the model.
    bool isError = false;
    std::chrono::system_clock::time_point timestamp;

    static std::string_view rawValue(Role role);
    static std::optional<Role> roleFromRawValue(std::string_view raw);

    friend bool operator==(const PelmAgentChatMessage&, const PelmAgentChatMessage&) = default;
};

// Keys "id", "role" ("user" or "assistant"), "text", "steps", "isError", "timestamp"; every key
// is required when decoding.
void to_json(nlohmann::json& json, const PelmAgentChatMessage& message);
void from_json(const nlohmann::json& json, PelmAgentChatMessage& message);

}  // namespace pelm
