#pragma once

#include "pelmkit/core/ai/PelmAILocalModelSpecs.h"
#include "pelmkit/core/ai/PelmAILocalizedList.h"
#include "pelmkit/core/ai/PelmAILocalizedText.h"
#include "pelmkit/core/ai/PelmAIModelCapabilities.h"
#include "pelmkit/core/ai/PelmAIModelModalities.h"
#include "pelmkit/core/ai/PelmAIModelPerformance.h"
#include "pelmkit/core/ai/PelmAIModelPricing.h"
#include "pelmkit/core/ai/PelmAIRamFit.h"
#include "pelmkit/core/suite/PelmSuiteJSON.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pelm {

// A model row of the model catalog; its identity is `id`. Decoding is strict: a required field must
// be present, not null and of its JSON type; an optional one may be missing or null; a number for a
// flag or a fraction for an integer fails. Keys the record does not list are dropped. Encoding
// leaves absent fields out.
struct PelmAIModelSpec {
    std::string id;
    std::string providerId;
    std::string apiModelId;
    std::vector<std::string> aliases;
    std::string displayName;
    std::string family;
    std::string vendor;
    std::string tier;
    std::string deployment;
    std::string status;
    std::optional<std::string> releaseDate;
    std::optional<std::string> knowledgeCutoff;
    std::optional<std::string> license;
    std::int64_t contextWindow = 0;
    std::int64_t maxOutputTokens = 0;
    std::int64_t defaultMaxOutputTokens = 0;
    double defaultTemperature = 0;
    bool supportsTemperature = false;
    bool usesMaxCompletionTokens = false;
    PelmAIModelModalities modalities;
    PelmAIModelCapabilities capabilities;
    std::vector<std::string> reasoningEffortLevels;
    std::optional<PelmAIModelPricing> pricing;
    std::optional<PelmAIModelPerformance> performance;
    std::optional<PelmAILocalModelSpecs> localSpecs;
    std::vector<std::string> recommendedFor;
    std::vector<std::string> tags;
    std::int64_t sortOrder = 0;
    PelmAILocalizedText summary;
    PelmAILocalizedList strengths;
    PelmAILocalizedList limitations;

    // Throws PelmSuiteDecodingError (or nlohmann::json::exception) for a record that breaks the
    // rules above.
    static PelmAIModelSpec decode(const PelmSuiteJSONObject& json);
    PelmSuiteJSONObject encode() const;
    bool isLocal() const;
    // How well the model fits a machine with `hostRamGB` GiB of memory.
    PelmAIRamFit ramFit(double hostRamGB) const;

    friend bool operator==(const PelmAIModelSpec&, const PelmAIModelSpec&) = default;
};

}  // namespace pelm

// Memberwise, agreeing with operator==.
template <>
struct std::hash<pelm::PelmAIModelSpec> {
    std::size_t operator()(const pelm::PelmAIModelSpec& value) const noexcept;
};
