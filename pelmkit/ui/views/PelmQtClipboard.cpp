#include "pelmkit/ui/views/PelmQtClipboard.h"

#include "pelmkit/ui/views/PelmCappedImageDecoder.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace pelm {

namespace {

QByteArray pngFromEncodedImage(const QByteArray& encoded) {
    const QImage image = PelmCappedImageDecoder::decode(encoded);
    if (image.isNull()) {
        return {};
    }
    QByteArray png;
    QBuffer target(&png);
    target.open(QIODevice::WriteOnly);
    image.save(&target, "PNG");
    return png;
}

}  // namespace

void PelmQtClipboard::setPlainText(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

QByteArray PelmQtClipboard::imagePNG() {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (mime == nullptr) {
        return {};
    }
    const QByteArray png = mime->data(QStringLiteral("image/png"));
    if (!png.isEmpty()) {
        return png;
    }
    // Other image types are read from their encoded bytes rather than through
    // QClipboard::image(), which would decode them without any limit.
    for (const QString& format : mime->formats()) {
        if (format.startsWith(QStringLiteral("image/"))) {
            const QByteArray converted = pngFromEncodedImage(mime->data(format));
            if (!converted.isEmpty()) {
                return converted;
            }
        }
    }
    return {};
}

}  // namespace pelm
