#include "pelmkit/core/agent/PelmAgentToolDefinition.h"

namespace pelm {

nlohmann::json PelmAgentToolDefinition::toOpenAIDictionary() const {
    return {{"type", "function"},
            {"function",
             {{"name", name},
              {"description", description},
              {"parameters", AnySendableValue::objectToFoundation(parametersJSON)}}}};
}

}  // namespace pelm
