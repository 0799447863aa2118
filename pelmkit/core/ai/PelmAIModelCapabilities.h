#pragma once

#include "pelmkit/core/suite/PelmSuiteJSON.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pelm {

// What a model supports, fifteen flags. Decoding is strict: a required field must be present, not
// null and of its JSON type; an optional one may be missing or null; a number for a flag or a
// fraction for an integer fails. Keys the record does not list are dropped. Encoding leaves absent
// fields out.
struct PelmAIModelCapabilities {
    bool toolCalling = false;
    bool parallelToolCalling = false;
    bool vision = false;
    bool reasoning = false;
    bool structuredOutputs = false;
    bool jsonMode = false;
    bool streaming = false;
    bool systemPrompt = false;
    bool promptCaching = false;
    bool webSearch = false;
    bool computerUse = false;
    bool codeExecution = false;
    bool pdfInput = false;
    bool audioInput = false;
    bool audioOutput = false;

    // Throws PelmSuiteDecodingError (or nlohmann::json::exception) for a record that breaks the
    // rules above.
    static PelmAIModelCapabilities decode(const PelmSuiteJSONObject& json);
    PelmSuiteJSONObject encode() const;

    friend bool operator==(const PelmAIModelCapabilities&,
                           const PelmAIModelCapabilities&) = default;
};

}  // namespace pelm

// Memberwise, agreeing with operator==.
template <>
struct std::hash<pelm::PelmAIModelCapabilities> {
    std::size_t operator()(const pelm::PelmAIModelCapabilities& value) const noexcept;
};
