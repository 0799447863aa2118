#pragma once

#include "pelmkit/core/suite/PelmSuiteJSON.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pelm {

// The kinds of input a model accepts and of output it produces. Decoding is strict: a required
// field must be present, not null and of its JSON type; an optional one may be missing or null; a
// number for a flag or a fraction for an integer fails. Keys the record does not list are dropped.
// Encoding leaves absent fields out.
struct PelmAIModelModalities {
    std::vector<std::string> input;
    std::vector<std::string> output;

    // Throws PelmSuiteDecodingError (or nlohmann::json::exception) for a record that breaks the
    // rules above.
    static PelmAIModelModalities decode(const PelmSuiteJSONObject& json);
    PelmSuiteJSONObject encode() const;

    friend bool operator==(const PelmAIModelModalities&, const PelmAIModelModalities&) = default;
};

}  // namespace pelm

// Memberwise, agreeing with operator==.
template <>
struct std::hash<pelm::PelmAIModelModalities> {
    std::size_t operator()(const pelm::PelmAIModelModalities& value) const noexcept;
};
