#pragma once

#include "pelmkit/core/ai/PelmAIModelSpec.h"

#include <cstdint>
#include <optional>
#include <string>

namespace pelm {

// A model installed in a local Ollama or LM Studio server, paired with its catalog row.
struct PelmAIDiscoveredLocalModel {
    // "ollama/" + the Ollama name, or "lmstudio/" + the LM Studio id; not unique.
    std::string id;
    // "ollama" or "lmstudio".
    std::string providerId;
    // As the server reported it.
    std::string apiModelId;
    std::string displayName;
    // As Ollama reports it; always absent for LM Studio.
    std::optional<std::int64_t> sizeBytes;
    std::optional<PelmAIModelSpec> catalogMatch;

    friend bool operator==(const PelmAIDiscoveredLocalModel&,
                           const PelmAIDiscoveredLocalModel&) = default;
};

}  // namespace pelm
