#pragma once

#include "dovrel/app/pages/PageModelBase.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace dovrel {

// The Wi-Fi page's texts and rules; its form lives in the view model, so it survives leaving the
// page. The password is shown only masked unless the user asks to see it.
class WiFiQRPageModel : public PageModelBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY changed)
    Q_PROPERTY(QVariantList securityChoices READ securityChoices NOTIFY changed)
    Q_PROPERTY(QString previewText READ previewText NOTIFY changed)
    // The payload the QR code draws; empty while there is no code to draw.
    Q_PROPERTY(QString qrPayload READ qrPayload NOTIFY changed)
    // Why no code stands there; empty while one does.
    Q_PROPERTY(QString placeholderText READ placeholderText NOTIFY changed)

  public:
    using PageModelBase::PageModelBase;

    QVariantMap texts() const;
    QVariantList securityChoices() const;
    QString previewText() const;
    QString qrPayload() const;
    QString placeholderText() const;

    // Puts the payload on the clipboard, marked as a secret when it carries a password.
    Q_INVOKABLE void copyPayload();

  protected:
    void attached() override;
};

}  // namespace dovrel
