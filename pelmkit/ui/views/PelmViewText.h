#pragma once

#include "pelmkit/core/localization/PelmLanguage.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <string_view>

namespace pelm {

// The views' texts: an English and a Turkish literal side by side, picked for a language
// given by its code ("en", "tr", "pt-BR"…) through pelmText.
class PelmViewText : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ViewText)
    QML_SINGLETON

  public:
    using QObject::QObject;

    Q_INVOKABLE QString pick(const QString& en, const QString& tr, const QString& language) const;

    // An unknown or empty code means English.
    static PelmLanguage languageFromCode(const QString& code);
    static QString text(std::string_view en, std::string_view tr, PelmLanguage language);
};

}  // namespace pelm
