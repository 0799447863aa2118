/*
 * Wraps PelmLanguagePickerState for QML, keeping the host's language, cached row maps and the
 * index of the first marked row. updateRows rebuilds the rows for the current language and reports
 * whether anything differs, so rowsChanged fires only on a real change. choose hands the row's tag
 * to the state, whose callback emits selected. Following-system and row changes are announced only
 * after that.
 */
#include "pelmkit/ui/qml/PelmLanguagePickerModel.h"

#include <QVariantMap>

#include <string>
#include <utility>

namespace pelm {

namespace {

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

PelmLanguagePickerModel::PelmLanguagePickerModel(QObject* parent) : QObject(parent) {
    // Rows exist from construction, so QML reads a full list before any language is set.
    updateRows();
}

QString PelmLanguagePickerModel::language() const {
    return toQString(language_.rawValue());
}

void PelmLanguagePickerModel::setLanguage(const QString& code) {
    // An unknown code falls back to English: "xx" gives en, and if en is already set nothing is
    // emitted.
    const PelmLanguage language =
        PelmLanguage::fromRawValue(code.toStdString()).value_or(PelmLanguage::en);
    if (language == language_) {
        return;
    }
    language_ = language;
    // Rows are rebuilt before languageChanged, so handlers of that signal already read the new
    // rows.
    const bool rowsDiffer = updateRows();
    emit languageChanged();
    if (rowsDiffer) {
        emit rowsChanged();
    }
}

bool PelmLanguagePickerModel::updateRows() {
    QVariantList rows;
    int markedIndex = -1;
    for (const PelmLanguageRow& row : state_.rows(language_)) {
        const auto language = row.tag.explicitValue();
        // Only the first marked row sets markedIndex; with none marked it stays -1.
        if (row.isMarked && markedIndex < 0) {
            markedIndex = static_cast<int>(rows.size());
        }
        rows.append(QVariantMap{
            {QStringLiteral("text"), toQString(row.text)},
            {QStringLiteral("code"), language ? toQString(language->rawValue()) : QString()},
            {QStringLiteral("isSystem"), row.tag.isSystem()},
            {QStringLiteral("marked"), row.isMarked},
        });
    }
    // Comparing before storing lets callers skip rowsChanged when a change leaves every row's
    // text, code and mark the same.
    if (rows == rows_ && markedIndex == markedIndex_) {
        return false;
    }
    rows_ = std::move(rows);
    markedIndex_ = markedIndex;
    return true;
}

QString PelmLanguagePickerModel::shortCode() const {
    return QString::fromStdString(language_.shortCode());
}

QString PelmLanguagePickerModel::title() const {
    return QString::fromStdString(languageControlTitle(language_));
}

bool PelmLanguagePickerModel::rightToLeft() const {
    return layoutDirection(language_) == PelmLayoutDirection::rightToLeft;
}

void PelmLanguagePickerModel::syncFromDefaults() {
    const bool followingChanged = state_.syncFromDefaults();
    // The system row names the system's language, which may have changed while off screen.
    const bool rowsDiffer = updateRows();
    if (followingChanged) {
        emit isFollowingSystemChanged();
    }
    if (rowsDiffer) {
        emit rowsChanged();
    }
}

void PelmLanguagePickerModel::choose(int index) {
    // The index is checked against rows fetched again from the state for the current language, not
    // against rows_.
    const auto rows = state_.rows(language_);
    if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) {
        return;
    }
    // Read before choosing so afterChoice can tell whether the choice switched following-system on
    // or off.
    const bool wasFollowingSystem = state_.isFollowingSystem();
    // The host hears of the choice while the kit's follow-system guard is up; its handler may
    // set `language` on this object, which is why the rows are announced only afterwards.
    state_.choose(rows[static_cast<std::size_t>(index)].tag,
                  [this](PelmLanguage chosen) { emit selected(toQString(chosen.rawValue())); });
    afterChoice(wasFollowingSystem);
}

void PelmLanguagePickerModel::afterChoice(bool wasFollowingSystem) {
    if (state_.isFollowingSystem() != wasFollowingSystem) {
        emit isFollowingSystemChanged();
    }
    if (updateRows()) {
        emit rowsChanged();
    }
}

}  // namespace pelm
