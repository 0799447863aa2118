/*
 * Holds one budget editor's field text and messages in PelmBudgetEditorUIState, and reads the
 * account snapshot for the current app budget and the saving flag. Setters emit changed only when
 * the value actually differs. setAccount moves the forwarding connection, so that account changes
 * arrive as this object's changed. saveCaps and clear call the account store and apply its answer
 * in a completion guarded by a QPointer. The messages they produce are worded in the language
 * resolved when the call was made.
 */
#include "pelmkit/ui/ai/qml/PelmBudgetEditorObject.h"

#include "pelmkit/core/credits/PelmCreditsAccountStore.h"
#include "pelmkit/ui/ai/qml/PelmAIViewLanguage.h"
#include "pelmkit/ui/ai/qml/PelmCreditsAccountObject.h"

namespace pelm {

PelmBudgetEditorObject::PelmBudgetEditorObject(QObject* parent) : QObject(parent) {}

// Setting the same account again returns early and emits nothing.
void PelmBudgetEditorObject::setAccount(PelmCreditsAccountObject* account) {
    if (account == account_) {
        return;
    }
    if (account_) {
        // Cuts every connection from the old account to this object, so that it stops forwarding
        // its changed signal.
        disconnect(account_, nullptr, this, nullptr);
    }
    account_ = account;
    if (account_) {
        connect(account_, &PelmCreditsAccountObject::changed, this,
                &PelmBudgetEditorObject::changed);
    }
    // changed is emitted too, because showsClear and isSaving are derived from the account.
    emit accountChanged();
    emit changed();
}

void PelmBudgetEditorObject::setLanguage(const QString& code) {
    if (code != language_) {
        language_ = code;
        emit changed();
    }
}

void PelmBudgetEditorObject::setDailyLimitText(const QString& text) {
    // The text is compared as a std::string, so retyping identical text emits nothing.
    if (text.toStdString() != state_.dailyLimitText) {
        state_.dailyLimitText = text.toStdString();
        emit changed();
    }
}

void PelmBudgetEditorObject::setMonthlyLimitText(const QString& text) {
    if (text.toStdString() != state_.monthlyLimitText) {
        state_.monthlyLimitText = text.toStdString();
        emit changed();
    }
}

QString PelmBudgetEditorObject::validationError() const {
    return state_.validationError ? QString::fromStdString(*state_.validationError) : QString();
}

QString PelmBudgetEditorObject::savedNotice() const {
    return state_.savedNotice ? QString::fromStdString(*state_.savedNotice) : QString();
}

bool PelmBudgetEditorObject::showsClear() const {
    // False without an account; otherwise the UI state decides from the current app budget.
    return account_ && PelmBudgetEditorUIState::showsClear(account_->snapshot().currentAppBudget);
}

bool PelmBudgetEditorObject::isSaving() const {
    return account_ && account_->isSavingBudget();
}

void PelmBudgetEditorObject::toggle() {
    // With no account the state receives nullopt in place of a budget.
    state_.toggle(account_ ? account_->snapshot().currentAppBudget : std::nullopt);
    emit changed();
}

void PelmBudgetEditorObject::saveCaps() {
    // The messages keep the language they were made in until they are cleared.
    const PelmLanguage language = PelmAIViewLanguage::resolve(language_);
    // beginSave returns the caps to send, or nothing. changed is emitted either way, so a
    // validation message set by beginSave shows even when no request is made.
    const auto caps = state_.beginSave(language);
    emit changed();
    // Without caps or without an account no request is sent, and the state left by beginSave
    // remains.
    if (!caps || !account_) {
        return;
    }
    QPointer<PelmBudgetEditorObject> self(this);
    // Only the daily and monthly caps are passed; the first and fourth arguments are nullopt.
    account_->store().saveAppBudget(std::nullopt, caps->dailyLimitCredits,
                                    caps->monthlyLimitCredits, std::nullopt,
                                    [self, language](bool saved) {
                                        if (self) {
                                            self->state_.finishSave(saved, language);
                                            emit self->changed();
                                        }
                                    });
}

void PelmBudgetEditorObject::clear() {
    // Does nothing without an account. Unlike saveCaps, no changed is emitted before the request,
    // only when its answer arrives.
    if (!account_) {
        return;
    }
    const PelmLanguage language = PelmAIViewLanguage::resolve(language_);
    QPointer<PelmBudgetEditorObject> self(this);
    account_->store().deleteAppBudget(std::nullopt, [self, language](bool cleared) {
        if (self) {
            self->state_.finishClear(cleared, language);
            emit self->changed();
        }
    });
}

}  // namespace pelm
