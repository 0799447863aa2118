#pragma once

#include "pelmkit/core/ai/PelmAIConfig.h"
#include "pelmkit/core/localization/PelmLanguage.h"

#include <cstddef>
#include <string>

namespace pelm {

// The settings card's last section: the loaded catalog at a glance and the hand-typed
// endpoint and model, whose placeholders are the configured provider's defaults.
struct PelmAdvancedSettingsPresenter {
    std::string title;
    // "2025.06 · 42 models · 3 local installed"; the words do not follow the numbers.
    std::string catalogLine;
    std::string endpointPlaceholder;
    std::string modelPlaceholder;

    static PelmAdvancedSettingsPresenter present(const PelmAIConfig& config,
                                                 const std::string& catalogVersion,
                                                 std::size_t rowCount, std::size_t localModelCount,
                                                 PelmLanguage language);
};

}  // namespace pelm
