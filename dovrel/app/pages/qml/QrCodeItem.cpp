#include "dovrel/app/pages/qml/QrCodeItem.h"

#include <QPainter>

namespace dovrel {

QrCodeItem::QrCodeItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(false);
}

void QrCodeItem::setPayload(const QString& payload) {
    if (payload == payload_) {
        return;
    }
    payload_ = payload;
    image_ = payload.isEmpty() ? std::nullopt
                               : WiFiQRService::generateCGImage(payload.toStdString(), 1, "M");
    emit payloadChanged();
    update();
}

void QrCodeItem::paint(QPainter* painter) {
    const auto side = std::min(width(), height());
    painter->fillRect(QRectF(0, 0, side, side), Qt::white);
    if (!image_ || image_->width == 0) {
        return;
    }
    const auto module = side / image_->width;
    for (int y = 0; y < image_->height; ++y) {
        for (int x = 0; x < image_->width; ++x) {
            if (image_->isDark(x, y)) {
                painter->fillRect(QRectF(x * module, y * module, module, module), Qt::black);
            }
        }
    }
}

}  // namespace dovrel
