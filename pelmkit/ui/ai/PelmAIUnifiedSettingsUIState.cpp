/*
 * Implements the settings card's actions. selectProvider clears the key feedback and moves the
 * chip to match the provider, then returns a default configuration for the host to store. saveKey
 * and clearKey each call the host once and turn its KeyResult into the feedback line and the error
 * flag.
 */
#include "pelmkit/ui/ai/PelmAIUnifiedSettingsUIState.h"

#include "pelmkit/core/ai/PelmAIProvider.h"
#include "pelmkit/core/localization/PelmLocalization.h"
#include "pelmkit/core/text/PelmUnicode.h"

namespace pelm {

namespace {

PelmAIModelFilterCategory categoryFor(PelmAIProvider provider, bool hasDiscoveredLocalModels) {
    switch (provider) {
        case PelmAIProvider::fennimorCredits:
            return PelmAIModelFilterCategory::fennimor;
        case PelmAIProvider::openAI:
            return PelmAIModelFilterCategory::cloud;
        case PelmAIProvider::ollamaLocal:
            // ollamaLocal falls through to the final return, which also covers any value outside
            // the listed enumerators.
            break;
    }
    return hasDiscoveredLocalModels ? PelmAIModelFilterCategory::installed
                                    : PelmAIModelFilterCategory::local;
}

}  // namespace

PelmAIConfig PelmAIUnifiedSettingsUIState::selectProvider(PelmAIProvider provider,
                                                          bool hasDiscoveredLocalModels) {
    apiKeyFeedback.reset();
    apiKeyFeedbackIsError = false;
    selectedCategory = categoryFor(provider, hasDiscoveredLocalModels);
    return PelmAIConfig::make(provider);
}

void PelmAIUnifiedSettingsUIState::saveKey(const std::function<KeyResult(const std::string&)>& save,
                                           PelmLanguage language) {
    // A blank field returns before anything changes, so an earlier feedback line stays on screen.
    const std::string key = unicode::trimmed(apiKeyInput);
    if (key.empty()) {
        return;
    }
    const KeyResult failure = save(key);
    // The flag is set before the branch, so a success also clears an earlier error state.
    apiKeyFeedbackIsError = failure.has_value();
    if (failure) {
        // The typed key stays, so the user can try again once the reason is mended.
        apiKeyFeedback = *failure;
        return;
    }
    apiKeyInput.clear();
    apiKeyFeedback = pelmText("API key saved.", "API anahtarı kaydedildi.", std::nullopt, language);
}

void PelmAIUnifiedSettingsUIState::clearKey(const std::function<KeyResult()>& clear,
                                            PelmLanguage language) {
    // Unlike saveKey, removal runs even when the field is empty; a success also empties the field.
    const KeyResult failure = clear();
    apiKeyFeedbackIsError = failure.has_value();
    if (failure) {
        apiKeyFeedback = *failure;
        return;
    }
    apiKeyInput.clear();
    apiKeyFeedback = pelmText("API key removed.", "API anahtarı silindi.", std::nullopt, language);
}

}  // namespace pelm
