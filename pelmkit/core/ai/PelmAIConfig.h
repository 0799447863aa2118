#pragma once

#include "pelmkit/core/ai/PelmAIProvider.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

namespace pelm {

// One chosen AI configuration, as a caller stores it and hands it to the chat client.
struct PelmAIConfig {
    PelmAIProvider provider = PelmAIProvider::ollamaLocal;
    // The whole chat endpoint address, path included, stored as given.
    std::string endpointURL;
    std::string model;

    // An absent endpoint or model takes the provider's default, read now; a given one, even an
    // empty or blank one, is kept as it is.
    static PelmAIConfig make(PelmAIProvider provider,
                             std::optional<std::string> endpointURL = std::nullopt,
                             std::optional<std::string> model = std::nullopt);

    friend bool operator==(const PelmAIConfig&, const PelmAIConfig&) = default;
};

void to_json(nlohmann::json& json, const PelmAIConfig& config);
// All three keys are required with their types; no default is filled in. Throws
// nlohmann::json::exception otherwise.
void from_json(const nlohmann::json& json, PelmAIConfig& config);

}  // namespace pelm
