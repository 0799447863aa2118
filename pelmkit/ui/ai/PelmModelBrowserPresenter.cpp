/*
 * Turns the unified model rows into the browser's view data. present keeps only the rows whose
 * matches accepts the chosen category and query, marks the one the config selects, and fills each
 * row with name badges and a badge strip. The three badge helpers build the strip, and each
 * decides from the row's own fields alone: priceBadge always yields a badge, while memoryBadge and
 * capabilityBadge may yield none. Every text goes through pelmText with its English and Turkish
 * forms, so the language picks the wording.
 */
#include "pelmkit/ui/ai/PelmModelBrowserPresenter.h"

#include "pelmkit/core/localization/PelmLocalization.h"
#include "pelmkit/ui/ai/PelmAIModelSelection.h"
#include "pelmkit/ui/ai/PelmCreditsUIFormatter.h"
#include "pelmkit/ui/design/PelmGlassTokens.h"

#include <cmath>
#include <limits>

namespace pelm {

namespace {

// Shorthand for pelmText with std::nullopt as the third argument, used by every localized string
// in this file.
std::string t(std::string_view en, std::string_view tr, PelmLanguage language) {
    return pelmText(en, tr, std::nullopt, language);
}

// Colours a memory badge by how the model fits this machine; cloud falls through to the secondary
// text colour.
PelmRgba ramFitTint(PelmAIRamFit fit) {
    switch (fit) {
        case PelmAIRamFit::comfortable:
            return PelmGlassTokens::success;
        case PelmAIRamFit::tight:
            return PelmGlassTokens::warning;
        case PelmAIRamFit::exceeds:
            return PelmGlassTokens::danger;
        case PelmAIRamFit::cloud:
            break;
    }
    return PelmGlassTokens::textSecondary;
}

// The minimum memory, halves away from zero; a catalog figure beyond any machine is capped
// instead of overflowing the integer.
std::string wholeGigabytes(double gigabytes) {
    const double rounded = std::round(gigabytes);
    return std::to_string(rounded < 9.2e18 ? static_cast<std::int64_t>(rounded)
                                           : std::numeric_limits<std::int64_t>::max());
}

}  // namespace

PelmModelBrowserPresenter::Badge PelmModelBrowserPresenter::priceBadge(
    const PelmUnifiedModelRowItem& row, PelmLanguage language) {
    // Every price badge shares one tint: the success colour for local rows and the secondary text
    // colour otherwise.
    const PelmRgba tint = row.isLocal ? PelmGlassTokens::success : PelmGlassTokens::textSecondary;
    if (row.isLocal) {
        return {t("Free · Local", "Ücretsiz · Yerel", language), tint};
    }
    if (row.isManagedAutoRouter) {
        return {t("Smart · Economical", "Akıllı · Ekonomik", language), tint};
    }
    // Local and auto-router rows are labelled before pricing is looked at; any other row without
    // pricing data gets the generic credits/key label.
    if (!row.pricing) {
        return {t("Credits / API", "Kredi / Anahtar", language), tint};
    }
    const double input = row.pricing->inputPer1M.value_or(0);
    const double output = row.pricing->outputPer1M.value_or(0);
    // The row is Free only when both prices are zero or missing. The tiers below judge the input
    // price alone, so input 0 with output 2 reads Very Economical, and input 0.5 reads Economical
    // whatever the output.
    if (input == 0 && output == 0) {
        return {t("Free", "Ücretsiz", language), tint};
    }
    if (input <= 0.35) {
        return {t("Very Economical", "Çok Ekonomik", language), tint};
    }
    if (input <= 1.25) {
        return {t("Economical", "Ekonomik", language), tint};
    }
    if (input <= 4) {
        return {t("Standard", "Standart", language), tint};
    }
    return {t("Premium", "Üst Düzey", language), tint};
}

std::optional<PelmModelBrowserPresenter::Badge> PelmModelBrowserPresenter::memoryBadge(
    const PelmUnifiedModelRowItem& row) {
    // The catalog's minimum RAM wins over the installed size; e.g. minRamGb 7.5 shows "8+ GB RAM",
    // tinted by ramFit. A zero or missing minimum falls through to the byte size of an installed
    // model.
    if (row.minRamGb && *row.minRamGb > 0) {
        return Badge{wholeGigabytes(*row.minRamGb) + "+ GB RAM", ramFitTint(row.ramFit)};
    }
    if (row.localSizeBytes && *row.localSizeBytes >= 1) {
        return Badge{PelmCreditsUIFormatter::formatBytes(*row.localSizeBytes),
                     PelmGlassTokens::success};
    }
    return std::nullopt;
}

std::optional<PelmModelBrowserPresenter::Badge> PelmModelBrowserPresenter::capabilityBadge(
    const PelmUnifiedModelRowItem& row, PelmLanguage language) {
    // Both flags together give one combined badge; the reasoning badges use the accent colour and
    // the vision-only badge uses the secondary text colour.
    if (row.supportsVision && row.supportsReasoning) {
        return Badge{t("Vision & Deep Thinking", "Görsel & Derin Düşünme", language), std::nullopt};
    }
    if (row.supportsVision) {
        return Badge{t("Vision", "Görsel", language), PelmGlassTokens::textSecondary};
    }
    if (row.supportsReasoning) {
        return Badge{t("Deep Thinking", "Derin Düşünme", language), std::nullopt};
    }
    return std::nullopt;
}

PelmModelBrowserPresenter PelmModelBrowserPresenter::present(
    const std::vector<PelmUnifiedModelRowItem>& rows, PelmAIModelFilterCategory category,
    std::string_view query, const PelmAIConfig& config, PelmLanguage language) {
    PelmModelBrowserPresenter browser;
    const std::string count = std::to_string(rows.size());
    browser.title = t("Browse & search all models (" + count + " models)",
                      "Tüm modelleri gör ve ara (" + count + " model)", language);
    browser.searchPlaceholder = t("Search models (ChatGPT, Claude, Gemini, free…)",
                                  "Model ara (ChatGPT, Claude, Gemini, ücretsiz…)", language);
    browser.emptyText =
        t("No models match this filter.", "Bu filtreyle eşleşen model bulunamadı.", language);
    // Rows keep their incoming order, so the catalog builder's sorting carries through to the
    // list.
    for (const PelmUnifiedModelRowItem& item : rows) {
        if (!item.matches(category, query)) {
            continue;
        }
        Row row;
        row.item = item;
        // Selection is decided against the saved config, so when the selected model is filtered
        // out, no shown row is marked.
        row.selected = PelmAIModelSelection::isRowSelected(item, config);
        // The auto router gets Recommended ahead of Ready on Mac; a row can carry both, either or
        // neither.
        if (item.isManagedAutoRouter) {
            row.nameBadges.push_back({t("Recommended", "Önerilen", language), std::nullopt});
        }
        if (item.isInstalledLocally) {
            row.nameBadges.push_back(
                {t("Ready on Mac", "Mac'te Hazır", language), PelmGlassTokens::success});
        }
        row.badges.push_back(priceBadge(item, language));
        if (auto memory = memoryBadge(item)) {
            row.badges.push_back(std::move(*memory));
        }
        if (auto capability = capabilityBadge(item, language)) {
            row.badges.push_back(std::move(*capability));
        }
        browser.rows.push_back(std::move(row));
    }
    return browser;
}

}  // namespace pelm
