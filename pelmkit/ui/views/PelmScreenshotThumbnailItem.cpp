#include "pelmkit/ui/views/PelmScreenshotThumbnailItem.h"

#include "pelmkit/ui/views/PelmCappedImageDecoder.h"

#include <QPainter>
#include <QPainterPath>

namespace pelm {

PelmScreenshotThumbnailItem::PelmScreenshotThumbnailItem(QQuickItem* parent)
    : QQuickPaintedItem(parent) {}

void PelmScreenshotThumbnailItem::setImageData(const QByteArray& data) {
    if (data == data_) {
        return;
    }
    data_ = data;
    const QImage full = PelmCappedImageDecoder::decode(data_);
    // Only the preview is kept: a few hundred pixels are all the strip ever shows.
    image_ = full.isNull()
                 ? QImage()
                 : full.scaled(448, 272, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    emit imageDataChanged();
    update();
}

void PelmScreenshotThumbnailItem::paint(QPainter* painter) {
    if (image_.isNull()) {
        return;
    }
    const QRectF target = boundingRect();
    const QSizeF scaled =
        QSizeF(image_.size()).scaled(target.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF source((scaled.width() - target.width()) / 2 * image_.width() / scaled.width(),
                        (scaled.height() - target.height()) / 2 * image_.height() / scaled.height(),
                        target.width() * image_.width() / scaled.width(),
                        target.height() * image_.height() / scaled.height());
    QPainterPath clip;
    clip.addRoundedRect(target, 8, 8);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipPath(clip);
    painter->drawImage(target, image_, source);
}

}  // namespace pelm
