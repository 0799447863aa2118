#include "pelmkit/core/agent/PelmAgentStepRecord.h"

#include "pelmkit/core/suite/PelmSuiteJSON.h"

#include <nlohmann/json.hpp>

namespace pelm {

void to_json(nlohmann::json& json, const PelmAgentStepRecord& record) {
    json = {{"id", record.id},
            {"toolName", record.toolName},
            {"summary", record.summary},
            {"ok", record.ok},
            {"timestamp", encodeSuiteDate(record.timestamp)}};
}

void from_json(const nlohmann::json& json, PelmAgentStepRecord& record) {
    // The strict reader works on the suite's key-ordered form.
    const PelmSuiteJSONObject ordered(json);
    const PelmSuiteJSONReader reader(ordered);
    record.id = reader.requiredString("id");
    record.toolName = reader.requiredString("toolName");
    record.summary = reader.requiredString("summary");
    record.ok = reader.requiredBool("ok");
    record.timestamp = reader.requiredDate("timestamp");
}

}  // namespace pelm
