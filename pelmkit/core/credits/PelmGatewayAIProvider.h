#pragma once

#include "pelmkit/core/suite/PelmSuiteJSON.h"

#include <string>
#include <vector>

namespace pelm {

// One AI provider that the gateway serves. `status` is the gateway's word, carried as is.
struct PelmGatewayAIProvider {
    std::string id;
    std::string name;
    std::string description;
    std::string status;
    double priceMultiplier = 0;
    double holdUSD = 0;
    std::vector<std::string> models;

    friend bool operator==(const PelmGatewayAIProvider&, const PelmGatewayAIProvider&) = default;

    PelmSuiteJSONObject toJSON() const;
    // Every member is required. Throws PelmSuiteDecodingError.
    static PelmGatewayAIProvider fromJSON(const PelmSuiteJSONObject& json);
};

}  // namespace pelm
