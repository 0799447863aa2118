#pragma once

#include "pelmkit/core/localization/PelmLanguage.h"
#include "pelmkit/core/suite/PelmSuiteJSON.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pelm {

// A list of texts in Turkish and English, such as a model's strengths. Decoding is strict: a
// required field must be present, not null and of its JSON type; an optional one may be missing or
// null; a number for a flag or a fraction for an integer fails. Keys the record does not list are
// dropped. Encoding leaves absent fields out.
struct PelmAILocalizedList {
    std::vector<std::string> tr;
    std::vector<std::string> en;

    // Throws PelmSuiteDecodingError (or nlohmann::json::exception) for a record that breaks the
    // rules above.
    static PelmAILocalizedList decode(const PelmSuiteJSONObject& json);
    PelmSuiteJSONObject encode() const;
    // As PelmAILocalizedText::resolved, with lists: a list is empty when it has no element.
    std::vector<std::string> resolved(PelmLanguage language) const;

    friend bool operator==(const PelmAILocalizedList&, const PelmAILocalizedList&) = default;
};

}  // namespace pelm

// Memberwise, agreeing with operator==.
template <>
struct std::hash<pelm::PelmAILocalizedList> {
    std::size_t operator()(const pelm::PelmAILocalizedList& value) const noexcept;
};
