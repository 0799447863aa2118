#include "pelmkit/core/ai/PelmAIConfig.h"

#include <nlohmann/json.hpp>

namespace pelm {

PelmAIConfig PelmAIConfig::make(PelmAIProvider provider, std::optional<std::string> endpointURL,
                                std::optional<std::string> model) {
    return PelmAIConfig{
        .provider = provider,
        .endpointURL = endpointURL ? std::move(*endpointURL) : defaultEndpoint(provider),
        .model = model ? std::move(*model) : defaultModel(provider),
    };
}

void to_json(nlohmann::json& json, const PelmAIConfig& config) {
    json = nlohmann::json{
        {"provider", config.provider},
        {"endpointURL", config.endpointURL},
        {"model", config.model},
    };
}

// at() throws for a missing key and get<std::string>() for a null or another type, so nothing
// is filled in for what the record lacks.
void from_json(const nlohmann::json& json, PelmAIConfig& config) {
    config.provider = json.at("provider").get<PelmAIProvider>();
    config.endpointURL = json.at("endpointURL").get<std::string>();
    config.model = json.at("model").get<std::string>();
}

}  // namespace pelm
