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

QMimeData* PelmQtClipboard::textEntry(const QString& text, bool concealed) {
    auto* entry = new QMimeData;
    entry->setText(text);
    // Newer toolkits and Wayland ask for the charset form by name; Qt offers it only when set.
    entry->setData(QStringLiteral("text/plain;charset=utf-8"), text.toUtf8());
    if (concealed) {
        // KDE's Klipper leaves an entry with this hint out of its history; the two empty
        // nspasteboard.org types say the same to the clipboard managers that follow that
        // convention.
        entry->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
        entry->setData(QStringLiteral("org.nspasteboard.ConcealedType"), QByteArray());
        entry->setData(QStringLiteral("org.nspasteboard.TransientType"), QByteArray());
    }
    return entry;
}

void PelmQtClipboard::setPlainText(const QString& text) {
    QGuiApplication::clipboard()->setMimeData(textEntry(text, false));
}

void PelmQtClipboard::setConcealedText(const QString& text) {
    QGuiApplication::clipboard()->setMimeData(textEntry(text, true));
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
