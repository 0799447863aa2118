/*
 * Moves the spending-cap editor through a round of editing. toggle opens the panel and hydrates
 * the fields from the stored budget, and beginSave validates both fields into the caps to send.
 * The caller then reports the store's outcome through finishSave or finishClear, which set the
 * notice.
 */
#include "pelmkit/ui/ai/PelmBudgetEditorUIState.h"

#include "pelmkit/core/localization/PelmLocalization.h"
#include "pelmkit/ui/ai/PelmCreditsUIFormatter.h"

namespace pelm {

void PelmBudgetEditorUIState::hydrate(const std::optional<PelmAppBudgetStatus>& budget) {
    // A missing budget or cap leaves the field empty, which parseLimitInput reads back as no
    // limit.
    dailyLimitText = PelmCreditsUIFormatter::editableNumberText(budget ? budget->dailyLimitCredits
                                                                       : std::nullopt);
    monthlyLimitText = PelmCreditsUIFormatter::editableNumberText(
        budget ? budget->monthlyLimitCredits : std::nullopt);
    validationError.reset();
}

void PelmBudgetEditorUIState::toggle(const std::optional<PelmAppBudgetStatus>& budget) {
    // Hydrating on each opening discards edits left in the fields when the panel was last closed.
    if (!isExpanded) {
        hydrate(budget);
        savedNotice.reset();
    }
    isExpanded = !isExpanded;
}

std::optional<PelmBudgetEditorUIState::Caps> PelmBudgetEditorUIState::beginSave(
    PelmLanguage language) {
    validationError.reset();
    savedNotice.reset();
    const PelmLimitInput daily = PelmCreditsUIFormatter::parseLimitInput(dailyLimitText);
    const PelmLimitInput monthly = PelmCreditsUIFormatter::parseLimitInput(monthlyLimitText);
    // One bad field rejects the whole save, so neither cap is sent.
    if (!daily.valid || !monthly.valid) {
        validationError =
            pelmText("Enter valid non-negative numbers (or leave blank for unlimited).",
                     "Geçerli, negatif olmayan sayılar girin (limitsiz için boş bırakın).",
                     std::nullopt, language);
        return std::nullopt;
    }
    // A blank or 0 field arrives here as an absent cap.
    return Caps{daily.value, monthly.value};
}

void PelmBudgetEditorUIState::finishSave(bool saved, PelmLanguage language) {
    if (saved) {
        savedNotice = pelmText("App limits updated.", "Uygulama limitleri güncellendi.",
                               std::nullopt, language);
    }
}

void PelmBudgetEditorUIState::finishClear(bool cleared, PelmLanguage language) {
    if (!cleared) {
        return;
    }
    dailyLimitText.clear();
    monthlyLimitText.clear();
    validationError.reset();
    savedNotice = pelmText("Caps removed.", "Limitler kaldırıldı.", std::nullopt, language);
}

bool PelmBudgetEditorUIState::showsClear(const std::optional<PelmAppBudgetStatus>& budget) {
    // A cap of exactly 0 does not count, matching the editor's reading of 0 as no limit.
    return budget && ((budget->dailyLimitCredits && *budget->dailyLimitCredits > 0) ||
                      (budget->monthlyLimitCredits && *budget->monthlyLimitCredits > 0));
}

}  // namespace pelm
