#pragma once

#include "pelmkit/core/suite/PelmSuiteJSON.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelm {

// What a model supports, fifteen flags. Decoding is strict: a required field must be present, not
// null and of its JSON type; an optional one may be missing or null; a number for a flag or a
// fraction for an integer fails. Keys the record does not list are dropped. Encoding leaves absent
// fields out.
struct PelmAIModelCapabilities {
    bool toolCalling;
    bool parallelToolCalling;
    bool vision;
    bool reasoning;
    bool structuredOutputs;
    bool jsonMode;
    bool streaming;
    bool systemPrompt;
    bool promptCaching;
    bool webSearch;
    bool computerUse;
    bool codeExecution;
    bool pdfInput;
    bool audioInput;
    bool audioOutput;

    // Throws PelmSuiteDecodingError (or nlohmann::json::exception) for a record that breaks the
    // rules above.
    static PelmAIModelCapabilities decode(const PelmSuiteJSONObject& json);
    PelmSuiteJSONObject encode() const;

    friend bool operator==(const PelmAIModelCapabilities&,
                           const PelmAIModelCapabilities&) = default;
};

}  // namespace pelm
