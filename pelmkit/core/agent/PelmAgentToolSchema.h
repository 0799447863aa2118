#pragma once

#include "pelmkit/core/agent/AnySendableValue.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

namespace pelm {

// Checks a call's arguments against its tool's JSON Schema before the host runs it, so that a
// model steered by page text cannot hand a tool values it never declared. Understands the
// keywords tool schemas use: "type" (one name or a list), "properties", "required",
// "additionalProperties" (false or a schema), "enum", "const", "pattern", "minLength" and
// "maxLength", "minimum" and "maximum" with their exclusive forms (numbers, or the older
// booleans), "items", "minItems" and "maxItems", at any depth, and the annotations "title",
// "description", "default", "examples", "$schema" and "$comment". A schema holding anything else
// is refused as a whole: a constraint the host wrote but nobody checks would let every value
// through while looking safe.
class PelmAgentToolSchema {
  public:
    // A text longer than this (in code points) is refused where a pattern must be checked:
    // the model chooses the text, and a pattern's cost grows with it.
    static constexpr std::size_t longestPatternCheckedText = 4096;

    // Absent when every keyword of `schema` is understood and well formed; else the first
    // that is not, as a sentence naming where it stands.
    static std::optional<std::string> schemaProblem(const AnySendableValue::Object& schema);

    // Absent when the arguments fit; else what does not fit, as a sentence for the model. A
    // schema the checker does not understand fits nothing.
    static std::optional<std::string> argumentProblem(const AnySendableValue::Object& arguments,
                                                      const AnySendableValue::Object& schema);
};

// A tool declared to a run with a schema the argument check does not understand: a fault of the
// host, reported before anything is sent to the model.
class PelmAgentToolDeclarationError : public std::invalid_argument {
  public:
    PelmAgentToolDeclarationError(std::string toolName, const std::string& problem)
        : std::invalid_argument("Tool \"" + toolName + "\" cannot be declared: " + problem),
          toolName_(std::move(toolName)) {}

    const std::string& toolName() const { return toolName_; }

  private:
    std::string toolName_;
};

}  // namespace pelm
