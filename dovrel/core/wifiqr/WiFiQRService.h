#pragma once

#include "dovrel/core/wifiqr/WiFiQRConfiguration.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dovrel {

// A rendered QR code: one grey byte per pixel, 0 for a dark module and 255 for a light one, rows
// from top to bottom. It carries a light quiet zone of WiFiQRService::quietZoneModules modules on
// every side, which readers need to find the symbol.
struct WiFiQRImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    bool isDark(int x, int y) const {
        return pixels.at(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(x)) == 0;
    }
};

// The image the Wi-Fi page shows: the bitmap, drawn into a square of `pointSize` points.
struct WiFiQRDisplayImage {
    WiFiQRImage bitmap;
    double pointSize = 0;
};

// The standard Wi-Fi joining text that phone cameras understand, and its QR code as an image or
// PNG bytes. Pure functions: no state, no files. The payload holds the password in clear; it is
// never logged.
namespace WiFiQRService {

inline constexpr int quietZoneModules = 4;
// Side length in pixels above which no image is made: no QR symbol needs it, and the memory it
// would take is better refused than attempted.
inline constexpr int maximumImageSide = 8192;

// Backslashes doubled first, then a backslash before each ";", ",", ":" and double quote.
std::string escapeField(std::string_view text);

// "WIFI:T:<WPA|WEP>;S:<name>;P:<password>;" ("WIFI:T:nopass;S:<name>;" for an open network),
// then "H:true;" for a hidden network, then the closing ";". The name is not trimmed.
std::string payload(const WiFiQRConfiguration& configuration);

// The QR code of the text's UTF-8 bytes at the correction level ("L", "M", "Q" or "H"), each
// module scaled to max(scale, 1) pixels. Nothing for an empty or ill-formed text, an unknown
// level, a text too long for any symbol, or an image larger than maximumImageSide.
std::optional<WiFiQRImage> generateCGImage(std::string_view text, double scale,
                                           std::string_view correctionLevel);

// The page's image: the payload at scale 12 and level "M" in a square of `targetSize` points;
// nothing for a blank network name or when rendering failed.
std::optional<WiFiQRDisplayImage> generateNSImage(const WiFiQRConfiguration& configuration,
                                                  double targetSize);

// PNG bytes (8-bit grey) of the payload's code at level "M" and `pixelScale` pixels per module;
// nothing for a blank network name or when the image cannot be made.
std::optional<std::string> pngData(const WiFiQRConfiguration& configuration, double pixelScale);

// The same as generateCGImage and pngData, but saying why nothing could be made: throws
// WiFiQRError (emptyNetworkName, payloadTooLong or imageFailed).
WiFiQRImage makeImage(std::string_view text, double scale, std::string_view correctionLevel);
std::string makePNG(const WiFiQRConfiguration& configuration, double pixelScale);

// An image as PNG bytes; nothing when the encoder fails.
std::optional<std::string> encodePNG(const WiFiQRImage& image);

}  // namespace WiFiQRService

}  // namespace dovrel
