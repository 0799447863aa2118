/*
 * Builds up to four one-click tiles (auto, fast, capable, free) and the active-model header from
 * the unified rows and the saved config. Each tile's model comes from
 * PelmAIModelSelection::preferredRow over a fixed list of candidate ids. The free tile is the
 * exception: it first takes any installed local row. The add helper drops a tile whose lookup
 * found nothing and swaps in a Selected badge when the config already points at that model.
 */
#include "pelmkit/ui/ai/PelmQuickPicksPresenter.h"

#include "pelmkit/core/localization/PelmLocalization.h"
#include "pelmkit/ui/ai/PelmAIModelSelection.h"
#include "pelmkit/ui/design/PelmGlassTokens.h"

namespace pelm {

namespace {

// Candidate model ids for each tile, handed to preferredRow together with the rows.
const std::vector<std::string> autoModels = {"fennimor/fennimor-auto", "fennimor-auto",
                                             "openai/gpt-5-mini"};
const std::vector<std::string> fastModels = {"openai/gpt-5-mini", "google/gemini-2.5-flash"};
const std::vector<std::string> capableModels = {"anthropic/claude-sonnet-4-5", "openai/gpt-5",
                                                "google/gemini-2.5-pro"};
const std::vector<std::string> freeModels = {"ollama/qwen3:8b", "ollama/llama3.2",
                                             "ollama/gemma3:12b"};

// The first row that is both local and installed wins, in the rows' order. Only when no such row
// exists does the fixed free list decide, and that result need not be installed.
std::optional<PelmUnifiedModelRowItem> freeRow(const std::vector<PelmUnifiedModelRowItem>& rows) {
    for (const PelmUnifiedModelRowItem& row : rows) {
        if (row.isLocal && row.isInstalledLocally) {
            return row;
        }
    }
    return PelmAIModelSelection::preferredRow(freeModels, rows);
}

}  // namespace

PelmQuickPicksPresenter PelmQuickPicksPresenter::present(
    const std::vector<PelmUnifiedModelRowItem>& rows, const PelmAIConfig& config,
    PelmLanguage language) {
    const auto t = [language](std::string_view en, std::string_view tr) {
        return pelmText(en, tr, std::nullopt, language);
    };
    PelmQuickPicksPresenter picks;
    picks.title = t("2. Quick Model Selection", "2. Hızlı Model Seçimi");
    picks.subtitle = t("Not sure which to pick? Auto selects the best model for each task.",
                       "Emin değilseniz Otomatik seçeneği sizin için en uygun modeli seçer.");
    picks.activeText =
        t("Active", "Aktif") + ": " + PelmAIModelSelection::activeLabel(config, rows);

    // Shared by all four tiles, so the missing-model skip and the selected override work the same
    // way for each.
    const auto add = [&](std::string key, const std::optional<PelmUnifiedModelRowItem>& row,
                         std::string tileTitle, std::string badge, std::optional<PelmRgba> tint,
                         std::string description) {
        if (!row) {
            return;
        }
        Tile tile{std::move(key),
                  std::move(tileTitle),
                  std::move(badge),
                  tint,
                  std::move(description),
                  PelmAIModelSelection::isRowSelected(*row, config),
                  *row};
        // Selection replaces the tile's own badge and colour; e.g. a selected Fast tile reads ✓
        // Selected in the success colour instead of Everyday in cyan.
        if (tile.selected) {
            tile.badge = "✓ " + t("Selected", "Seçili");
            tile.badgeColor = PelmGlassTokens::success;
        }
        picks.tiles.push_back(std::move(tile));
    };
    add("auto", PelmAIModelSelection::preferredRow(autoModels, rows), t("Auto", "Otomatik"),
        t("Recommended", "Önerilen"), PelmGlassTokens::success,
        t("Picks fast models for simple tasks and strong models for complex ones.",
          "Basit işlerde hızlı, zor işlerde güçlü modeli sizin yerinize kendi seçer."));
    add("fast", PelmAIModelSelection::preferredRow(fastModels, rows),
        t("Fast & Economical", "Hızlı & Ekonomik"), t("Everyday", "Günlük"),
        PelmGlassTokens::accentCyan,
        t("Great for summaries, quick answers, and everyday tasks.",
          "Özetleme, hızlı yanıtlar ve günlük kullanım için ideal."));
    add("capable", PelmAIModelSelection::preferredRow(capableModels, rows),
        t("Most Capable", "En Güçlü"), t("Detailed", "Detaylı"), std::nullopt,
        t("Best for deep analysis, coding, and complex multi-step work.",
          "Detaylı analiz, kodlama ve karmaşık görevler için."));
    const std::optional<PelmUnifiedModelRowItem> free = freeRow(rows);
    // Ready depends on whether the chosen free row is installed, which the fallback path does not
    // guarantee; it picks both the badge and the description.
    const bool ready = free && free->isInstalledLocally;
    add("free", free, t("Free (Local)", "Ücretsiz (Yerel)"),
        ready ? t("Ready on Mac", "Mac'te Hazır") : t("Offline", "Çevrimdışı"),
        PelmGlassTokens::success,
        ready ? t("Runs right on your Mac with zero credits.",
                  "Kredi harcamadan doğrudan bilgisayarınızda çalışır.")
              : t("Runs free on your Mac when Ollama is open.",
                  "Ollama kuruluysa kredi harcamadan bilgisayarınızda ücretsiz çalışır."));
    return picks;
}

}  // namespace pelm
