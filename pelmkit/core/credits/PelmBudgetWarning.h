#pragma once

#include "pelmkit/core/suite/PelmSuiteJSON.h"

#include <optional>
#include <string>

namespace pelm {

// One warning that the gateway attaches to the account profile.
struct PelmBudgetWarning {
    std::string kind;
    std::string severity;
    std::optional<std::string> app;
    std::string message;

    friend bool operator==(const PelmBudgetWarning&, const PelmBudgetWarning&) = default;

    // "kind|severity|app|message", an absent app giving an empty piece.
    std::string id() const;
    // The severity is "critical" in any letter case (surrounding blanks do not match).
    bool isCritical() const;

    PelmSuiteJSONObject toJSON() const;
    // Throws PelmSuiteDecodingError; only "app" may be missing.
    static PelmBudgetWarning fromJSON(const PelmSuiteJSONObject& json);
};

}  // namespace pelm
