/*
 * Matches model rows against the host's configuration and turns a picked row into a new
 * PelmAIConfig. Comparisons lowercase both sides, and the configured model is also trimmed, so "
 * GPT-4o " selects a row whose model name is "gpt-4o".
 */
#include "pelmkit/ui/ai/PelmAIModelSelection.h"

#include "pelmkit/core/ai/PelmAIProvider.h"
#include "pelmkit/core/credits/PelmCreditsAccountManager.h"
#include "pelmkit/core/text/PelmUnicode.h"

namespace pelm::PelmAIModelSelection {

namespace {

constexpr std::string_view gatewayChatPath = "/v1/ai/chat/completions";
constexpr std::string_view localServerBase = "http://127.0.0.1:1234/v1";
constexpr std::string_view defaultChatPath = "/chat/completions";

std::string lower(std::string_view text) {
    return unicode::lowercased(text);
}

std::string configuredModelKey(const PelmAIConfig& config) {
    return lower(unicode::trimmed(config.model));
}

// `key` must already be lowercased; the Ollama tag counts only when the row has one.
bool rowAnswers(const PelmUnifiedModelRowItem& row, const std::string& key) {
    return lower(row.apiModelId) == key || lower(row.id) == key ||
           (row.ollamaTag && lower(*row.ollamaTag) == key);
}

std::string withoutSurroundingSlashes(std::string_view text) {
    return PelmCreditsAccountManager::withoutSurroundingSlashes(text);
}

std::string gatewayEndpoint() {
    return PelmCreditsAccountManager::resolvedGatewayURL(std::nullopt) +
           std::string(gatewayChatPath);
}

}  // namespace

bool isRowSelected(const PelmUnifiedModelRowItem& row, const PelmAIConfig& config) {
    return rowAnswers(row, configuredModelKey(config));
}

PelmAIConfig applyModelSelection(const PelmUnifiedModelRowItem& row, const PelmAIConfig& current,
                                 const PelmAIModelCatalogDocument& document) {
    // Order matters: a managed row always goes to the gateway, even a local one. Both local
    // branches come before the credits check, so a local row never moves to the gateway.
    if (row.isFennimorManaged) {
        return {PelmAIProvider::fennimorCredits, gatewayEndpoint(), row.apiModelId};
    }
    if (row.isLocal && lower(row.providerId) == "ollama") {
        return {PelmAIProvider::ollamaLocal, defaultEndpoint(PelmAIProvider::ollamaLocal),
                row.ollamaTag ? *row.ollamaTag : row.apiModelId};
    }
    const std::optional<PelmAIProviderSpec> provider = document.provider(row.providerId);
    if (row.isLocal) {
        // A local row outside Ollama is served as openAI at the catalog's base and chat path. When
        // the catalog lacks its provider, the fixed local base with "/chat/completions" is used
        // instead.
        const std::string base =
            withoutSurroundingSlashes(provider ? provider->defaultBaseUrl : localServerBase);
        return {PelmAIProvider::openAI,
                base + (provider ? provider->chatPath : std::string(defaultChatPath)),
                row.apiModelId};
    }
    // A cloud row picked while credits is the current provider stays on the gateway, and sends the
    // row's id rather than its model name.
    if (current.provider == PelmAIProvider::fennimorCredits) {
        return {PelmAIProvider::fennimorCredits, gatewayEndpoint(), row.id};
    }
    if (provider && provider->apiFormat == "openai-compatible") {
        return {PelmAIProvider::openAI,
                withoutSurroundingSlashes(provider->defaultBaseUrl) + provider->chatPath,
                row.apiModelId};
    }
    return {PelmAIProvider::openAI, defaultEndpoint(PelmAIProvider::openAI), row.apiModelId};
}

std::optional<PelmUnifiedModelRowItem> preferredRow(
    const std::vector<std::string>& preferred, const std::vector<PelmUnifiedModelRowItem>& rows) {
    // The order of `preferred` beats the order of the rows. Unlike rowAnswers, this ignores Ollama
    // tags and does not trim the ids.
    for (const std::string& id : preferred) {
        const std::string key = lower(id);
        for (const PelmUnifiedModelRowItem& row : rows) {
            if (lower(row.id) == key || lower(row.apiModelId) == key) {
                return row;
            }
        }
    }
    return std::nullopt;
}

std::string activeLabel(const PelmAIConfig& config,
                        const std::vector<PelmUnifiedModelRowItem>& rows) {
    const std::string key = configuredModelKey(config);
    for (const PelmUnifiedModelRowItem& row : rows) {
        if (rowAnswers(row, key)) {
            return row.displayName;
        }
    }
    // Without a matching row, the configured model is shown untrimmed. Only an empty model gives
    // "Fennimor Auto"; a blank one does not.
    return config.model.empty() ? "Fennimor Auto" : config.model;
}

}  // namespace pelm::PelmAIModelSelection
