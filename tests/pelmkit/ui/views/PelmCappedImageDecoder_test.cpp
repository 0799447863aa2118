#include "pelmkit/ui/views/PelmCappedImageDecoder.h"

#include "pelmkit/ui/views/PelmQtClipboard.h"
#include "tests/pelmkit/ui/qml/QuickTestApplication.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QMimeData>
#include <QtEndian>

#include <cstdint>

namespace {

using pelm::PelmCappedImageDecoder::decode;

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A BMP whose header claims `side` × `side` pixels at 32 bits, with no pixels behind it.
QByteArray bmpClaiming(std::int32_t side) {
    QByteArray header(54, '\0');
    auto put32 = [&](int offset, std::uint32_t value) {
        qToLittleEndian(value, header.data() + offset);
    };
    header[0] = 'B';
    header[1] = 'M';
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(side));
    put32(22, static_cast<std::uint32_t>(side));
    qToLittleEndian<std::uint16_t>(1, header.data() + 26);
    qToLittleEndian<std::uint16_t>(32, header.data() + 28);
    return header;
}

class PelmCappedImageDecoderTest : public test_support::QuickTest {};

TEST_F(PelmCappedImageDecoderTest, DecodesOrdinaryImagesAndRefusesHugeClaims) {
    QImage small(40, 30, QImage::Format_RGB32);
    small.fill(Qt::red);
    EXPECT_EQ(decode(encoded(small, "PNG")).size(), QSize(40, 30));
    EXPECT_EQ(decode(encoded(small, "BMP")).size(), QSize(40, 30));
    EXPECT_TRUE(decode(QByteArray("not an image")).isNull());
    EXPECT_TRUE(decode(bmpClaiming(40000)).isNull());  // 6.4 GB claimed by 54 bytes
    test_support::QtWarningLog::instance().take();     // the image reader says why it refused
}

TEST_F(PelmCappedImageDecoderTest, ClipboardImagesBecomePNG) {
    pelm::PelmQtClipboard clipboard;
    QImage small(16, 12, QImage::Format_RGB32);
    small.fill(Qt::blue);
    const QByteArray png = encoded(small, "PNG");
    struct Case {
        const char* type;
        QByteArray data;
        bool image;
    };
    const Case cases[] = {
        {"image/png", png, true},
        {"image/bmp", encoded(small, "BMP"), true},
        {"text/plain", QByteArray("hello"), false},
    };
    for (const Case& c : cases) {
        auto* mime = new QMimeData;
        mime->setData(QString::fromLatin1(c.type), c.data);
        QGuiApplication::clipboard()->setMimeData(mime);
        const QByteArray read = clipboard.imagePNG();
        EXPECT_EQ(!read.isEmpty(), c.image) << c.type;
        if (c.image) {
            EXPECT_TRUE(read.startsWith("\x89PNG")) << c.type;
            EXPECT_EQ(decode(read).size(), QSize(16, 12)) << c.type;
        }
    }
    EXPECT_EQ(clipboard.imagePNG().isEmpty(), true);
    clipboard.setPlainText(QStringLiteral("log text"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("log text"));
}

}  // namespace
