#pragma once

#include "pelmkit/core/ai/PelmAIConfig.h"
#include "pelmkit/core/localization/PelmLanguage.h"
#include "pelmkit/ui/ai/PelmAIModelFilterCategory.h"

#include <functional>
#include <optional>
#include <string>

namespace pelm {

// The AI settings card's own state: the browser's search and chip, the typed API key with its
// result line, and which sections are open. The configuration itself belongs to the host.
struct PelmAIUnifiedSettingsUIState {
    // What the host answers to a save or removal of the key: absent when it succeeded, else the
    // reason to show.
    using KeyResult = std::optional<std::string>;

    std::string searchQuery;
    PelmAIModelFilterCategory selectedCategory = PelmAIModelFilterCategory::all;
    std::string apiKeyInput;
    std::optional<std::string> apiKeyFeedback;
    // The feedback reports a failure of the host (shown in the danger colour).
    bool apiKeyFeedbackIsError = false;
    bool showBudgetEditor = false;
    bool showAllModels = false;
    bool showOwnKeySection = false;
    bool showAdvancedSettings = false;

    // The provider's whole default configuration, written by the caller in one assignment; the
    // browser's chip follows the provider and the key feedback goes.
    PelmAIConfig selectProvider(PelmAIProvider provider, bool hasDiscoveredLocalModels);
    // Hands the trimmed key to the host; the field empties and the success line shows only when
    // the host saved it. A blank field does nothing.
    void saveKey(const std::function<KeyResult(const std::string&)>& save, PelmLanguage language);
    void clearKey(const std::function<KeyResult()>& clear, PelmLanguage language);
};

}  // namespace pelm
