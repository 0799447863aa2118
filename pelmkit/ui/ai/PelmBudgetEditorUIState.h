#pragma once

#include "pelmkit/core/credits/PelmAppBudgetStatus.h"
#include "pelmkit/core/localization/PelmLanguage.h"

#include <optional>
#include <string>

namespace pelm {

// The edit state of the application's spending caps: the panel's flag, the two typed caps and
// the message line. The caps themselves live at the gateway; this only turns typing into a
// request and the store's answer into a message.
struct PelmBudgetEditorUIState {
    // The caps a save sends; an absent cap means none.
    struct Caps {
        std::optional<double> dailyLimitCredits;
        std::optional<double> monthlyLimitCredits;
    };

    bool isExpanded = false;
    std::string dailyLimitText;
    std::string monthlyLimitText;
    std::optional<std::string> validationError;
    std::optional<std::string> savedNotice;

    // Fills both fields from the stored caps and drops the validation message.
    void hydrate(const std::optional<PelmAppBudgetStatus>& budget);
    // Opening fills the fields from `budget` and drops the notice; closing keeps the texts.
    void toggle(const std::optional<PelmAppBudgetStatus>& budget);
    // Clears both messages and reads the fields: the caps to send, or absent with the
    // validation message set.
    std::optional<Caps> beginSave(PelmLanguage language);
    void finishSave(bool saved, PelmLanguage language);
    void finishClear(bool cleared, PelmLanguage language);

    // The Clear button shows only while the stored budget has a cap above 0.
    static bool showsClear(const std::optional<PelmAppBudgetStatus>& budget);
};

}  // namespace pelm
