#pragma once

#include "pelmkit/core/localization/PelmLanguage.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace pelm {

// The three kinds of back end the kit's AI features talk to.
enum class PelmAIProvider {
    ollamaLocal,
    openAI,
    fennimorCredits,
};

// In declaration order.
const std::array<PelmAIProvider, 3>& allAIProviders();

// The raw value, which is also the provider's id and its JSON form.
std::string_view rawValue(PelmAIProvider provider);
// Exactly one of the three raw values (letter case counts); anything else is absent.
std::optional<PelmAIProvider> aiProviderFromRawValue(std::string_view raw);

// The name shown to the user, in `language` (the current interface language when absent).
std::string displayName(PelmAIProvider provider,
                        std::optional<PelmLanguage> language = std::nullopt);
// The chat endpoint used when the user gives none; for the gateway, the gateway address in
// force at this moment.
std::string defaultEndpoint(PelmAIProvider provider);
std::string defaultModel(PelmAIProvider provider);

void to_json(nlohmann::json& json, PelmAIProvider provider);
// Throws nlohmann::json::exception for anything but one of the three raw value texts.
void from_json(const nlohmann::json& json, PelmAIProvider& provider);

}  // namespace pelm
