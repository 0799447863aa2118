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

// One text in Turkish and English, as the catalog carries its wording. Decoding is strict: a
// required field must be present, not null and of its JSON type; an optional one may be missing or
// null; a number for a flag or a fraction for an integer fails. Keys the record does not list are
// dropped. Encoding leaves absent fields out.
struct PelmAILocalizedText {
    std::string tr;
    std::string en;

    // Throws PelmSuiteDecodingError (or nlohmann::json::exception) for a record that breaks the
    // rules above.
    static PelmAILocalizedText decode(const PelmSuiteJSONObject& json);
    PelmSuiteJSONObject encode() const;
    // The wording for `language`: Turkish for tr, English otherwise, the other one when that is
    // empty.
    std::string resolved(PelmLanguage language) const;

    friend bool operator==(const PelmAILocalizedText&, const PelmAILocalizedText&) = default;
};

}  // namespace pelm

// Memberwise, agreeing with operator==.
template <>
struct std::hash<pelm::PelmAILocalizedText> {
    std::size_t operator()(const pelm::PelmAILocalizedText& value) const noexcept;
};
