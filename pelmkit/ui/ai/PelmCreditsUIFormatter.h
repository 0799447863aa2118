#pragma once

#include "pelmkit/core/localization/PelmLanguage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelm {

// A spending limit as typed: invalid, or valid with a value (absent meaning no limit).
struct PelmLimitInput {
    bool valid = false;
    std::optional<double> value;

    friend bool operator==(const PelmLimitInput&, const PelmLimitInput&) = default;
};

// Credit amounts and byte counts as text, typed spending limits to numbers and back.
namespace PelmCreditsUIFormatter {

// Grouped in the language's number format, without a unit word: up to two fraction digits
// below 100 (one when the amount is within 0.005 of a whole number), none from 100 on, rounded
// half to even. Negative and non-finite amounts read 0.
std::string formatCredits(double amount, PelmLanguage language);
// "%.1f GB" from one GiB on, else "%.0f MB"; empty for 0 or less. Never localized.
std::string formatBytes(std::int64_t bytes);
// Blank or 0 is valid with no value; spaces inside are dropped and a comma reads as the
// decimal point; negative, unreadable and infinite numbers are invalid.
PelmLimitInput parseLimitInput(std::string_view text);
// The text that puts a stored limit back into a field; empty for none, 0 or less and
// non-finite values.
std::string editableNumberText(std::optional<double> value);

}  // namespace PelmCreditsUIFormatter

}  // namespace pelm
