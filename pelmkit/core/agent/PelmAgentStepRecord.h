#pragma once

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <string>

namespace pelm {

// One tool call of an agent run, as the host's step callback receives it. Coded with the keys
// "id", "toolName", "summary", "ok" and "timestamp" (ISO 8601, UTC, whole seconds).
struct PelmAgentStepRecord {
    std::string id;  // upper-case UUID text, new for each step
    std::string toolName;
    std::string summary;
    bool ok = false;
    std::chrono::system_clock::time_point timestamp;

    friend bool operator==(const PelmAgentStepRecord&, const PelmAgentStepRecord&) = default;
};

void to_json(nlohmann::json& json, const PelmAgentStepRecord& record);
// Every key is required; a missing key, a wrong type or a malformed date throws.
void from_json(const nlohmann::json& json, PelmAgentStepRecord& record);

}  // namespace pelm
