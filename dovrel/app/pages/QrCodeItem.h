#pragma once

#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "dovrel/core/wifiqr/WiFiQRService.h"

namespace dovrel {

// A QR code drawn module by module, crisp at any size. The payload is a property, never part
// of an image address: addresses become cache keys and appear in warnings, and the payload holds
// the Wi-Fi password.
class QrCodeItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString payload READ payload WRITE setPayload NOTIFY payloadChanged)
    Q_PROPERTY(bool valid READ valid NOTIFY payloadChanged)

  public:
    explicit QrCodeItem(QQuickItem* parent = nullptr);

    QString payload() const { return payload_; }
    void setPayload(const QString& payload);
    bool valid() const { return image_.has_value(); }

    void paint(QPainter* painter) override;

  signals:
    void payloadChanged();

  private:
    QString payload_;
    std::optional<WiFiQRImage> image_;
};

}  // namespace dovrel
