#pragma once

#include "pelmkit/ui/design/PelmLanguagePickerState.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace pelm {

// `LanguagePickerState`: what the language menu button and picker show and do, over
// PelmLanguagePickerState. Each view makes its own; the host's language comes in through
// `language` and the choice goes out through `selected`, after the kit has stored and announced
// it. Rows are addressed by their position: the system row is row 0.
class PelmLanguagePickerModel : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(LanguagePickerState)
    // The host's language, by its code ("pt-BR"); an unknown code counts as English.
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(bool isFollowingSystem READ isFollowingSystem NOTIFY isFollowingSystemChanged)
    // One map a row: text (verbatim), code ("" for the system row), isSystem, marked.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(int markedIndex READ markedIndex NOTIFY rowsChanged)
    // The number of rows never changes, so a menu can make its items once and let each read its
    // row by position: rebuilding them would destroy the item whose click is being handled.
    Q_PROPERTY(int rowCount READ rowCount CONSTANT)
    Q_PROPERTY(QString shortCode READ shortCode NOTIFY languageChanged)
    // "Language" in the host's language: the button's tooltip, the picker's default title.
    Q_PROPERTY(QString title READ title NOTIFY languageChanged)
    Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY languageChanged)

  public:
    explicit PelmLanguagePickerModel(QObject* parent = nullptr);

    QString language() const;
    void setLanguage(const QString& code);
    bool isFollowingSystem() const { return state_.isFollowingSystem(); }
    QVariantList rows() const { return rows_; }
    int markedIndex() const { return markedIndex_; }
    static int rowCount() { return static_cast<int>(PelmLanguage::caseCount) + 1; }
    QString shortCode() const;
    QString title() const;
    bool rightToLeft() const;

    // Reads the stored choice again; the views call it each time they come on screen.
    Q_INVOKABLE void syncFromDefaults();
    // The row at `index`: 0 follows the system, any other stores that row's language. An index
    // outside the rows does nothing.
    Q_INVOKABLE void choose(int index);

  signals:
    void languageChanged();
    void isFollowingSystemChanged();
    void rowsChanged();
    // The chosen language's code, already stored and announced.
    void selected(const QString& code);

  private:
    void afterChoice(bool wasFollowingSystem);
    // Works the rows out again; true when they differ from the ones shown. A menu reads `rows`
    // once per item, so they are kept rather than built on every read.
    bool updateRows();

    PelmLanguagePickerState state_;
    PelmLanguage language_ = PelmLanguage::en;
    QVariantList rows_;
    int markedIndex_ = -1;
};

}  // namespace pelm
