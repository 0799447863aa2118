#pragma once

#include "pelmkit/core/suite/PelmSuiteJSON.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pelm {

// Facts for running a model on the user's machine; every one may be missing. Decoding is strict: a
// required field must be present, not null and of its JSON type; an optional one may be missing or
// null; a number for a flag or a fraction for an integer fails. Keys the record does not list are
// dropped. Encoding leaves absent fields out.
struct PelmAILocalModelSpecs {
    std::optional<double> parameterSizeB;
    std::optional<double> activeParametersB;
    std::optional<std::string> architecture;
    std::optional<std::string> quantizationDefault;
    std::optional<std::vector<std::string>> quantizations;
    std::optional<double> minRamGb;
    std::optional<double> recommendedRamGb;
    std::optional<double> diskSizeGb;
    std::optional<std::int64_t> kvCacheMbPer4k;
    std::optional<bool> appleSiliconOptimized;
    std::optional<std::string> ollamaTag;
    std::optional<std::string> lmStudioId;
    std::optional<std::string> mlxRepo;
    std::optional<std::string> huggingFaceRepo;

    // Throws PelmSuiteDecodingError (or nlohmann::json::exception) for a record that breaks the
    // rules above.
    static PelmAILocalModelSpecs decode(const PelmSuiteJSONObject& json);
    PelmSuiteJSONObject encode() const;

    friend bool operator==(const PelmAILocalModelSpecs&, const PelmAILocalModelSpecs&) = default;
};

}  // namespace pelm

// Memberwise, agreeing with operator==.
template <>
struct std::hash<pelm::PelmAILocalModelSpecs> {
    std::size_t operator()(const pelm::PelmAILocalModelSpecs& value) const noexcept;
};
