#pragma once

#include "pelmkit/core/agent/AnySendableValue.h"

#include <optional>
#include <string>

namespace pelm {

// Checks a call's arguments against its tool's JSON Schema before the host runs it, so that a
// model steered by page text cannot hand a tool values it never declared. Understands the
// keywords tool schemas use: "type" (one name or a list), "properties", "required",
// "additionalProperties" (false or a schema), "items" and "enum"; others are not checked.
class PelmAgentToolSchema {
  public:
    // Absent when the arguments fit; else what does not fit, as a sentence for the model.
    static std::optional<std::string> argumentProblem(const AnySendableValue::Object& arguments,
                                                      const AnySendableValue::Object& schema);
};

}  // namespace pelm
