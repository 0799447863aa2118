/*
 * Declares the QML element BudgetEditorState. All of its readable properties except `account`
 * notify through the single `changed` signal, so any edit, answer or account change re-reads every
 * bound field.
 */
#pragma once

#include "pelmkit/ui/ai/PelmBudgetEditorUIState.h"
#include "pelmkit/ui/ai/qml/PelmCreditsAccountObject.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace pelm {

// The edit state of one budget editor block over the account: the QML view binds its fields and
// buttons here, and each save or removal waits for the store's own answer to that call.
class PelmBudgetEditorObject : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(BudgetEditorState)

    Q_PROPERTY(
        pelm::PelmCreditsAccountObject* account READ account WRITE setAccount NOTIFY accountChanged)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY changed)
    Q_PROPERTY(bool isExpanded READ isExpanded NOTIFY changed)
    Q_PROPERTY(QString dailyLimitText READ dailyLimitText WRITE setDailyLimitText NOTIFY changed)
    Q_PROPERTY(
        QString monthlyLimitText READ monthlyLimitText WRITE setMonthlyLimitText NOTIFY changed)
    Q_PROPERTY(QString validationError READ validationError NOTIFY changed)
    Q_PROPERTY(QString savedNotice READ savedNotice NOTIFY changed)
    Q_PROPERTY(bool showsClear READ showsClear NOTIFY changed)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY changed)

  public:
    explicit PelmBudgetEditorObject(QObject* parent = nullptr);

    // Backed by a QPointer, so it reads as null once the account object is destroyed.
    PelmCreditsAccountObject* account() const { return account_; }
    void setAccount(PelmCreditsAccountObject* account);
    // An empty code means the interface language, because it is passed through
    // PelmAIViewLanguage::resolve.
    QString language() const { return language_; }
    void setLanguage(const QString& code);
    bool isExpanded() const { return state_.isExpanded; }
    QString dailyLimitText() const { return QString::fromStdString(state_.dailyLimitText); }
    void setDailyLimitText(const QString& text);
    QString monthlyLimitText() const { return QString::fromStdString(state_.monthlyLimitText); }
    void setMonthlyLimitText(const QString& text);
    QString validationError() const;
    QString savedNotice() const;
    bool showsClear() const;
    bool isSaving() const;

    Q_INVOKABLE void toggle();
    Q_INVOKABLE void saveCaps();
    Q_INVOKABLE void clear();

  signals:
    // Emitted only by setAccount when the account really changes.
    void accountChanged();
    void changed();

  private:
    // Holds the field text, expansion, validation error and saved notice that the getters expose.
    PelmBudgetEditorUIState state_;
    QPointer<PelmCreditsAccountObject> account_;
    QString language_;
};

}  // namespace pelm
