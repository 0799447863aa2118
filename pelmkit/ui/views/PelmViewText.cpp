/*
 * Exposes the English/Turkish text picker to QML and C++. It maps a language code to a language,
 * with English as the fallback, before passing both literals to pelmText.
 */
#include "pelmkit/ui/views/PelmViewText.h"

#include "pelmkit/core/localization/PelmLocalization.h"

namespace pelm {

QString PelmViewText::pick(const QString& en, const QString& tr, const QString& language) const {
    return text(en.toStdString(), tr.toStdString(), languageFromCode(language));
}

PelmLanguage PelmViewText::languageFromCode(const QString& code) {
    return PelmLanguage::fromRawValue(code.toStdString()).value_or(PelmLanguage::en);
}

QString PelmViewText::text(std::string_view en, std::string_view tr, PelmLanguage language) {
    return QString::fromStdString(pelmText(en, tr, std::nullopt, language));
}

}  // namespace pelm
