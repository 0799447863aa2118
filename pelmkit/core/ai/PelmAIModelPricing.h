#pragma once

#include "pelmkit/core/suite/PelmSuiteJSON.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pelm {

// The prices of a model, per million tokens. Decoding is strict: a required field must be present,
// not null and of its JSON type; an optional one may be missing or null; a number for a flag or a
// fraction for an integer fails. Keys the record does not list are dropped. Encoding leaves absent
// fields out.
struct PelmAIModelPricing {
    std::string currency;
    std::optional<double> inputPer1M;
    std::optional<double> outputPer1M;
    std::optional<double> cachedInputPer1M;
    std::optional<double> cacheWritePer1M;
    std::optional<double> batchInputPer1M;
    std::optional<double> batchOutputPer1M;
    bool freeTierAvailable = false;

    // Throws PelmSuiteDecodingError (or nlohmann::json::exception) for a record that breaks the
    // rules above.
    static PelmAIModelPricing decode(const PelmSuiteJSONObject& json);
    PelmSuiteJSONObject encode() const;
    // Neither input nor output costs anything (absent or zero).
    bool isFree() const;

    friend bool operator==(const PelmAIModelPricing&, const PelmAIModelPricing&) = default;
};

}  // namespace pelm

// Memberwise, agreeing with operator==.
template <>
struct std::hash<pelm::PelmAIModelPricing> {
    std::size_t operator()(const pelm::PelmAIModelPricing& value) const noexcept;
};
