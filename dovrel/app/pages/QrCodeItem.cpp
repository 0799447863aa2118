/*
 * Paints a QR code for a text payload, regenerating the module image only when the payload
 * actually changes.
 */
#include "dovrel/app/pages/QrCodeItem.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace dovrel {

QrCodeItem::QrCodeItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    // Antialiasing stays off so that the module edges keep hard boundaries.
    setAntialiasing(false);
}

void QrCodeItem::setPayload(const QString& payload) {
    // If the payload is unchanged, nothing is regenerated, no signal is emitted and no repaint
    // happens.
    if (payload == payload_) {
        return;
    }
    payload_ = payload;
    // An empty payload, or a generator that returns nullopt, leaves image_ empty, so valid reads
    // false.
    image_ = payload.isEmpty() ? std::nullopt
                               : WiFiQRService::generateCGImage(payload.toStdString(), 1, "M");
    emit payloadChanged();
    update();
}

void QrCodeItem::paint(QPainter* painter) {
    // The code is drawn in a square at the top-left corner, sized by the shorter side of the item.
    const auto side = std::min(width(), height());
    painter->fillRect(QRectF(0, 0, side, side), Qt::white);
    if (!image_ || image_->width == 0) {
        return;
    }
    // One pixel per module, scaled without smoothing: modules meet without seams.
    QImage modules(image_->pixels.data(), image_->width, image_->height, image_->width,
                   QImage::Format_Grayscale8);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(QRectF(0, 0, side, side), modules);
}

}  // namespace dovrel
