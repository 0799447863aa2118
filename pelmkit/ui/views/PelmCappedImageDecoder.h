#pragma once

#include <QByteArray>
#include <QImage>

namespace pelm {

// Decodes image bytes from outside (the clipboard, a chosen file) with Qt's allocation cap
// lowered for the call, so a small file that claims a huge picture cannot exhaust memory.
// A null image when the bytes do not decode or the picture is over the cap.
namespace PelmCappedImageDecoder {

inline constexpr int decodeLimitMB = 64;

QImage decode(const QByteArray& encoded);

}  // namespace PelmCappedImageDecoder

}  // namespace pelm
