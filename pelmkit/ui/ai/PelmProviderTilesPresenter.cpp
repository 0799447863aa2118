/*
 * Builds the provider section from the saved config and the edit state. It makes three fixed tiles
 * in the order credits, own key, local, and marks the tile of the configured provider. The block
 * choice shows the key form for the own-key provider, the hint for credits and nothing for local.
 * The key and hint fields are filled whichever block is chosen, so the view reads only the fields
 * its block shows.
 */
#include "pelmkit/ui/ai/PelmProviderTilesPresenter.h"

#include "pelmkit/core/credits/PelmCreditsAccountManager.h"
#include "pelmkit/core/localization/PelmLocalization.h"
#include "pelmkit/core/text/PelmUnicode.h"

namespace pelm {

PelmProviderTilesPresenter PelmProviderTilesPresenter::present(
    const PelmAIConfig& config, const PelmAIUnifiedSettingsUIState& state, bool hasSavedAPIKey,
    bool canClearAPIKey, bool isSignedIn, PelmLanguage language) {
    const auto t = [language](std::string_view en, std::string_view tr) {
        return pelmText(en, tr, std::nullopt, language);
    };
    PelmProviderTilesPresenter section;
    section.title = t("Use my own API key / provider (Optional)",
                      "Kendi API anahtarımı kullanmak istiyorum (İsteğe bağlı)");
    section.description =
        t("Choose whether to use Fennimor Credits, your own API key, or local Ollama.",
          "Fennimor kredisi yerine kendi API anahtarınızı veya yerel Ollama motorunu "
          "seçebilirsiniz.");
    // The credits tile's subtitle is the portal host taken from the credits account manager, not a
    // translated string.
    section.tiles = {
        {PelmAIProvider::fennimorCredits, t("Fennimor Credits", "Fennimor Kredisi"),
         PelmCreditsAccountManager::portalHost(), "sparkles"},
        {PelmAIProvider::openAI, t("Own API Key", "Kendi Anahtarım"),
         t("OpenAI / Compatible", "OpenAI / Uyumlu"), "key.fill"},
        {PelmAIProvider::ollamaLocal, t("Local Ollama", "Yerel Ollama"),
         t("Free · Offline", "Ücretsiz · Çevrimdışı"), "desktopcomputer"},
    };
    for (Tile& tile : section.tiles) {
        tile.selected = tile.provider == config.provider;
    }
    // Local leaves block at its default, none.
    switch (config.provider) {
        case PelmAIProvider::openAI:
            section.block = Block::apiKey;
            break;
        case PelmAIProvider::fennimorCredits:
            section.block = Block::creditsHint;
            break;
        case PelmAIProvider::ollamaLocal:
            break;
    }
    section.showsSavedBadge = hasSavedAPIKey;
    section.keyPlaceholder = hasSavedAPIKey
                                 ? t("Saved in Keychain — enter a new key to replace…",
                                     "Keychain'de kayıtlı — değiştirmek için yeni anahtar girin…")
                                 : "sk-…";
    // Whitespace-only input counts as empty, so typing just spaces keeps Save disabled.
    section.saveEnabled = !unicode::trimmed(state.apiKeyInput).empty();
    // Clear needs both a saved key and the caller's permission to remove it.
    section.showsClear = hasSavedAPIKey && canClearAPIKey;
    section.hintIcon = isSignedIn ? "checkmark.seal.fill" : "info.circle";
    // Signed-out users get the accent-coloured info icon, and signed-in users get a plain check
    // seal.
    section.hintUsesAccent = !isSignedIn;
    section.hintText = isSignedIn
                           ? t("Connected automatically with your Fennimor account.",
                               "Fennimor hesabınızla otomatik olarak çalışır.")
                           : t("Sign in to Fennimor above — no separate API key needed.",
                               "Yukarıdan Fennimor hesabınıza giriş yapın — ayrıca API anahtarı "
                               "gerekmez.");
    return section;
}

}  // namespace pelm
