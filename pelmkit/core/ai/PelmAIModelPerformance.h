#pragma once

#include "pelmkit/core/suite/PelmSuiteJSON.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pelm {

// Speed estimates and scores of a model. Decoding is strict: a required field must be present, not
// null and of its JSON type; an optional one may be missing or null; a number for a flag or a
// fraction for an integer fails. Keys the record does not list are dropped. Encoding leaves absent
// fields out.
struct PelmAIModelPerformance {
    std::string speedTier;
    std::optional<std::int64_t> tokensPerSecEstimate;
    std::optional<std::int64_t> ttftMsEstimate;
    std::optional<std::int64_t> qualityScore;
    std::optional<std::int64_t> codingScore;
    std::optional<std::int64_t> agenticScore;
    std::optional<std::int64_t> visionScore;
    std::optional<std::int64_t> reasoningScore;

    // Throws PelmSuiteDecodingError (or nlohmann::json::exception) for a record that breaks the
    // rules above.
    static PelmAIModelPerformance decode(const PelmSuiteJSONObject& json);
    PelmSuiteJSONObject encode() const;

    friend bool operator==(const PelmAIModelPerformance&, const PelmAIModelPerformance&) = default;
};

}  // namespace pelm

// Memberwise, agreeing with operator==.
template <>
struct std::hash<pelm::PelmAIModelPerformance> {
    std::size_t operator()(const pelm::PelmAIModelPerformance& value) const noexcept;
};
