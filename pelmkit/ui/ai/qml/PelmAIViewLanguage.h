#pragma once

#include "pelmkit/core/localization/PelmLanguage.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

namespace pelm {

// The language of one view: its override when set, else the interface language of the moment.
// `revision` grows on every interface-language change; a binding passes it to t() so that it is
// evaluated again, with the new language, when the language changes.
class PelmAIViewLanguage : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ViewLanguage)

    Q_PROPERTY(QString override READ overrideCode WRITE setOverrideCode NOTIFY changed)
    Q_PROPERTY(QString code READ code NOTIFY changed)
    Q_PROPERTY(int revision READ revision NOTIFY changed)

  public:
    explicit PelmAIViewLanguage(QObject* parent = nullptr);
    ~PelmAIViewLanguage() override;
    PelmAIViewLanguage(const PelmAIViewLanguage&) = delete;
    PelmAIViewLanguage& operator=(const PelmAIViewLanguage&) = delete;

    QString overrideCode() const { return overrideCode_; }
    void setOverrideCode(const QString& code);
    QString code() const;
    int revision() const { return revision_; }
    PelmLanguage language() const;

    // The text for the view's language; `revision` is only read to make bindings depend on it.
    Q_INVOKABLE QString t(const QString& en, const QString& tr, int revision) const;

    // The language of `code`, or the interface language for an empty or unknown code.
    static PelmLanguage resolve(const QString& code);

  signals:
    void changed();

  private:
    void bumpRevision();

    QString overrideCode_;
    int revision_ = 0;
    std::uint64_t observerToken_ = 0;
};

}  // namespace pelm
