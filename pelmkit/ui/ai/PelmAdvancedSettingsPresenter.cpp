/*
 * Builds the advanced-settings section's texts in one pass from the AI configuration, the
 * catalog's version and counts, and the display language. present fills the title, joins the
 * catalog summary line, and takes both placeholders from the defaults of the configured provider.
 */
#include "pelmkit/ui/ai/PelmAdvancedSettingsPresenter.h"

#include "pelmkit/core/ai/PelmAIProvider.h"
#include "pelmkit/core/localization/PelmLocalization.h"

namespace pelm {

PelmAdvancedSettingsPresenter PelmAdvancedSettingsPresenter::present(
    const PelmAIConfig& config, const std::string& catalogVersion, std::size_t rowCount,
    std::size_t localModelCount, PelmLanguage language) {
    const auto t = [language](std::string_view en, std::string_view tr) {
        return pelmText(en, tr, std::nullopt, language);
    };
    PelmAdvancedSettingsPresenter section;
    section.title = t("Advanced settings (Catalog sync & manual endpoint)",
                      "Gelişmiş ayarlar (Katalog güncelleme ve özel uç nokta)");
    // With version v3, 42 rows and 3 local models this reads "v3 · 42 models · 3 local installed".
    section.catalogLine = catalogVersion + " · " + std::to_string(rowCount) + " " +
                          t("models", "model") + " · " + std::to_string(localModelCount) + " " +
                          t("local installed", "yerel yüklü");
    section.endpointPlaceholder = defaultEndpoint(config.provider);
    section.modelPlaceholder = defaultModel(config.provider);
    return section;
}

}  // namespace pelm
