#include "pelmkit/core/agent/PelmAgentChatMessage.h"

#include "pelmkit/core/suite/PelmSuiteJSON.h"

#include <nlohmann/json.hpp>

namespace pelm {

std::string_view PelmAgentChatMessage::rawValue(Role role) {
    return role == Role::assistant ? "assistant" : "user";
}

std::optional<PelmAgentChatMessage::Role> PelmAgentChatMessage::roleFromRawValue(
    std::string_view raw) {
    if (raw == "user") {
        return Role::user;
    }
    if (raw == "assistant") {
        return Role::assistant;
    }
    return std::nullopt;
}

void to_json(nlohmann::json& json, const PelmAgentChatMessage& message) {
    json = {{"id", message.id},           {"role", PelmAgentChatMessage::rawValue(message.role)},
            {"text", message.text},       {"steps", message.steps},
            {"isError", message.isError}, {"timestamp", encodeSuiteDate(message.timestamp)}};
}

void from_json(const nlohmann::json& json, PelmAgentChatMessage& message) {
    // The strict reader works on the suite's key-ordered form.
    const PelmSuiteJSONObject ordered(json);
    const PelmSuiteJSONReader reader(ordered);
    message.id = reader.requiredString("id");
    message.role =
        suiteCaseFromRawValue(ordered.at("role"), PelmAgentChatMessage::roleFromRawValue, "role");
    message.text = reader.requiredString("text");
    reader.requiredArray("steps");
    message.steps = json.at("steps").get<std::vector<PelmAgentStepRecord>>();
    message.isError = reader.requiredBool("isError");
    message.timestamp = reader.requiredDate("timestamp");
}

}  // namespace pelm
