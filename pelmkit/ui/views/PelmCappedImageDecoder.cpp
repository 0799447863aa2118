#include "pelmkit/ui/views/PelmCappedImageDecoder.h"

#include <QBuffer>
#include <QImageReader>

namespace pelm::PelmCappedImageDecoder {

QImage decode(const QByteArray& encoded) {
    QByteArray bytes = encoded;
    QBuffer source(&bytes);
    QImageReader reader(&source);
    const int previousLimit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(decodeLimitMB);
    QImage image = reader.read();
    QImageReader::setAllocationLimit(previousLimit);
    return image;
}

}  // namespace pelm::PelmCappedImageDecoder
