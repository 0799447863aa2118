#pragma once

#include "pelmkit/core/credits/PelmGatewayAIProvider.h"
#include "pelmkit/core/suite/PelmSuiteJSON.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pelm {

// The body of the gateway's AI models call. The aliases are the gateway's words, carried as is.
struct PelmGatewayAIModelsResponse {
    std::int64_t creditUnitMicros = 0;
    std::vector<PelmGatewayAIProvider> providers;
    std::vector<std::string> aliases;

    friend bool operator==(const PelmGatewayAIModelsResponse&,
                           const PelmGatewayAIModelsResponse&) = default;

    PelmSuiteJSONObject toJSON() const;
    // Every member is required. Throws PelmSuiteDecodingError.
    static PelmGatewayAIModelsResponse fromJSON(const PelmSuiteJSONObject& json);
};

}  // namespace pelm
