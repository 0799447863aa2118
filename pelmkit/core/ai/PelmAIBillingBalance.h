#pragma once

#include <optional>

namespace pelm {

// The account balance the maker's gateway reports with a reply; either value may be missing.
struct PelmAIBillingBalance {
    std::optional<double> availableUSD;
    std::optional<double> creditsAvailable;

    bool hasValue() const { return availableUSD.has_value() || creditsAvailable.has_value(); }

    friend bool operator==(const PelmAIBillingBalance&, const PelmAIBillingBalance&) = default;
};

}  // namespace pelm
