/*
 * Tests the editor state for one app's daily and monthly caps. toggle opens or closes the editor
 * and fills its text fields from stored caps. beginSave parses both fields and either returns caps
 * to send or sets a validation error. finishSave and finishClear turn the store's answer into a
 * notice. A save runs as beginSave, then the store call, then finishSave with the outcome.
 */
#include "pelmkit/ui/ai/PelmBudgetEditorUIState.h"

#include <gtest/gtest.h>

namespace pelm {
namespace {

// Builds a stored status for one app with only the two caps set.
PelmAppBudgetStatus storedCaps(std::optional<double> daily, std::optional<double> monthly) {
    PelmAppBudgetStatus budget;
    budget.app = "Dovrel";
    budget.dailyLimitCredits = daily;
    budget.monthlyLimitCredits = monthly;
    return budget;
}

TEST(PelmBudgetEditorUIState, OpeningFillsTheFieldsAndDropsMessages) {
    PelmBudgetEditorUIState state;
    state.dailyLimitText = "-5";
    state.validationError = "old";
    state.savedNotice = "old";
    // Opening shows a whole number without decimals and any other value with two, e.g. 25 gives
    // "25" and 7.5 gives "7.50", and it clears both messages.
    state.toggle(storedCaps(25, 7.5));
    EXPECT_TRUE(state.isExpanded);
    EXPECT_EQ(state.dailyLimitText, "25");
    EXPECT_EQ(state.monthlyLimitText, "7.50");
    EXPECT_FALSE(state.validationError.has_value());
    EXPECT_FALSE(state.savedNotice.has_value());

    state.dailyLimitText = "typed";
    state.toggle(storedCaps(1, 2));
    EXPECT_FALSE(state.isExpanded);
    EXPECT_EQ(state.dailyLimitText, "typed");  // closing keeps the typing
    // Reopening with no stored status empties both fields.
    state.toggle(std::nullopt);
    EXPECT_EQ(state.dailyLimitText, "");
    EXPECT_EQ(state.monthlyLimitText, "");
}

TEST(PelmBudgetEditorUIState, SavingValidatesBothFields) {
    struct Case {
        const char* daily;
        const char* monthly;
        bool valid;
        std::optional<double> sentDaily;
        std::optional<double> sentMonthly;
    };
    // Blank and zero both mean no cap and are sent as nullopt, and a comma decimal is accepted. A
    // negative or non-numeric field rejects the whole save and leaves the typed text in place.
    const Case cases[] = {
        {"", "", true, std::nullopt, std::nullopt},
        {"0", "", true, std::nullopt, std::nullopt},
        {"12,5", "", true, 12.5, std::nullopt},
        {"100", "50", true, 100, 50},  // a monthly cap below the daily one is accepted
        {"-5", "10", false, std::nullopt, std::nullopt},
        {"10", "ten", false, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        PelmBudgetEditorUIState state;
        state.savedNotice = "earlier";
        state.dailyLimitText = c.daily;
        state.monthlyLimitText = c.monthly;
        const auto caps = state.beginSave(PelmLanguage::en);
        // The earlier notice is dropped on every attempt, whether or not it is valid.
        EXPECT_FALSE(state.savedNotice.has_value()) << c.daily;
        EXPECT_EQ(caps.has_value(), c.valid) << c.daily << "|" << c.monthly;
        if (caps) {
            EXPECT_EQ(caps->dailyLimitCredits, c.sentDaily) << c.daily;
            EXPECT_EQ(caps->monthlyLimitCredits, c.sentMonthly) << c.monthly;
            EXPECT_FALSE(state.validationError.has_value());
        } else {
            EXPECT_EQ(state.validationError,
                      "Enter valid non-negative numbers (or leave blank for unlimited).");
            EXPECT_EQ(state.dailyLimitText, c.daily);
        }
    }
    PelmBudgetEditorUIState turkish;
    turkish.dailyLimitText = "x";
    EXPECT_FALSE(turkish.beginSave(PelmLanguage::tr).has_value());
    EXPECT_EQ(turkish.validationError,
              "Geçerli, negatif olmayan sayılar girin (limitsiz için boş bırakın).");
}

TEST(PelmBudgetEditorUIState, AnswersOfTheStoreSetTheNotice) {
    PelmBudgetEditorUIState state;
    state.dailyLimitText = "10";
    // A failed store answer sets no notice; a success sets one and leaves the fields as typed.
    state.finishSave(false, PelmLanguage::en);
    EXPECT_FALSE(state.savedNotice.has_value());
    state.finishSave(true, PelmLanguage::en);
    EXPECT_EQ(state.savedNotice, "App limits updated.");
    EXPECT_EQ(state.dailyLimitText, "10");

    state.validationError = "bad";
    // A failed clear leaves fields and error untouched. A successful clear empties both, drops the
    // error and sets a localized notice.
    state.finishClear(false, PelmLanguage::tr);
    EXPECT_EQ(state.dailyLimitText, "10");
    EXPECT_EQ(state.validationError, "bad");
    state.finishClear(true, PelmLanguage::tr);
    EXPECT_EQ(state.dailyLimitText, "");
    EXPECT_FALSE(state.validationError.has_value());
    EXPECT_EQ(state.savedNotice, "Limitler kaldırıldı.");
}

TEST(PelmBudgetEditorUIState, ClearNeedsAStoredCapAboveZero) {
    // Clear is offered only when some stored cap is above zero; a zero cap counts as none.
    EXPECT_FALSE(PelmBudgetEditorUIState::showsClear(std::nullopt));
    EXPECT_FALSE(PelmBudgetEditorUIState::showsClear(storedCaps(0, std::nullopt)));
    EXPECT_TRUE(PelmBudgetEditorUIState::showsClear(storedCaps(0, 5)));
    EXPECT_TRUE(PelmBudgetEditorUIState::showsClear(storedCaps(0.001, std::nullopt)));
}

}  // namespace
}  // namespace pelm
