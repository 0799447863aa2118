#include "pelmkit/core/ai/PelmAIProvider.h"

#include "pelmkit/core/ai/PelmAIGatewayAccount.h"
#include "pelmkit/core/credits/PelmCreditsAccountManager.h"
#include "pelmkit/core/localization/PelmLocalization.h"
#include "pelmkit/core/suite/PelmSuiteJSON.h"
#include "pelmkit/core/text/PelmRawValueTable.h"

#include <nlohmann/json.hpp>

namespace pelm {
namespace {

struct ProviderRow {
    std::string_view raw;
    std::string_view defaultModel;
};

constexpr std::array<ProviderRow, 3> providerRows{{
    {"ollamaLocal", "llama3.2"},
    {"openAI", "gpt-4o-mini"},
    {"fennimorCredits", "fennimor-auto"},
}};

// The public OpenAI API; a setting of ours, like the maker's own hosts.
constexpr std::string_view openAIChatEndpoint = "https://api.openai.com/v1/chat/completions";

}  // namespace

const std::array<PelmAIProvider, 3>& allAIProviders() {
    static constexpr auto cases = allCasesOf<PelmAIProvider, 3>();
    return cases;
}

std::string_view rawValue(PelmAIProvider provider) {
    return rowOf(providerRows, provider).raw;
}

std::optional<PelmAIProvider> aiProviderFromRawValue(std::string_view raw) {
    return caseForRaw<PelmAIProvider>(providerRows, raw, &ProviderRow::raw);
}

std::string displayName(PelmAIProvider provider, std::optional<PelmLanguage> language) {
    switch (provider) {
        case PelmAIProvider::ollamaLocal:
            return pelmText("Local Ollama (100% Offline)", "Yerel Ollama (%100 Çevrimdışı)",
                            std::nullopt, language);
        case PelmAIProvider::openAI:
            return pelmText("OpenAI-Compatible (BYO Key)", "OpenAI Uyumlu (Kendi Anahtarın)",
                            std::nullopt, language);
        case PelmAIProvider::fennimorCredits:
            break;
    }
    const std::string host = PelmCreditsAccountManager::portalHost();
    return pelmText("Fennimor Credits (" + host + ")", "Fennimor Kredisi (" + host + ")",
                    std::nullopt, language);
}

std::string defaultEndpoint(PelmAIProvider provider) {
    switch (provider) {
        case PelmAIProvider::ollamaLocal:
            return "http://127.0.0.1:11434/api/chat";
        case PelmAIProvider::openAI:
            return std::string(openAIChatEndpoint);
        case PelmAIProvider::fennimorCredits:
            break;
    }
    return PelmAIGatewayAccount::shared()->gatewayBaseURL() + "/v1/ai/chat/completions";
}

std::string defaultModel(PelmAIProvider provider) {
    return std::string(rowOf(providerRows, provider).defaultModel);
}

void to_json(nlohmann::json& json, PelmAIProvider provider) {
    json = std::string(rawValue(provider));
}

void from_json(const nlohmann::json& json, PelmAIProvider& provider) {
    provider = suiteCaseFromRawValue(json, aiProviderFromRawValue, "AI provider");
}

}  // namespace pelm
