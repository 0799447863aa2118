/*
 * Builds the Wi-Fi joining text from a configuration and turns text into a QR bitmap or into PNG
 * bytes. payload escapes the network name and password with escapeField. makeImage checks the text
 * and the correction level, encodeSymbol has libqrencode choose the symbol, and render scales its
 * modules into grey pixels with a quiet zone. makeImage and makePNG report failures as
 * WiFiQRError, while generateCGImage, generateNSImage and pngData catch that error and return
 * nothing. encodePNG runs libpng's simplified writer twice: once to measure and once to fill.
 */
#include "dovrel/core/wifiqr/WiFiQRService.h"

#include "dovrel/core/wifiqr/WiFiQRError.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <png.h>
#include <qrencode.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstddef>
#include <memory>

namespace dovrel::WiFiQRService {

namespace {

// Releases a symbol from QRcode_encodeData with libqrencode's own free function on every exit
// path, including when render throws.
struct QRcodeFree {
    void operator()(QRcode* code) const { QRcode_free(code); }
};
using QRcodePtr = std::unique_ptr<QRcode, QRcodeFree>;

// Grey levels written into WiFiQRImage::pixels; the header's isDark tests for exactly kDark.
constexpr std::uint8_t kDark = 0;
constexpr std::uint8_t kLight = 255;

// Copies the text and puts a backslash before each occurrence of one character, so "a;b" with ';'
// becomes "a\;b".
std::string backslashBefore(std::string_view text, char special) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        if (c == special) {
            escaped += '\\';
        }
        escaped += c;
    }
    return escaped;
}

// Maps the four upper-case letters to libqrencode levels. Any other text, lowercase "m" included,
// gives nothing, and makeImage refuses it.
std::optional<QRecLevel> correctionLevelNamed(std::string_view name) {
    if (name == "L") {
        return QR_ECLEVEL_L;
    }
    if (name == "M") {
        return QR_ECLEVEL_M;
    }
    if (name == "Q") {
        return QR_ECLEVEL_Q;
    }
    if (name == "H") {
        return QR_ECLEVEL_H;
    }
    return std::nullopt;
}

// The symbol of the bytes in 8-bit mode at the smallest version that holds them.
QRcodePtr encodeSymbol(std::string_view bytes, QRecLevel level) {
    // QRcode_encodeData takes an int length, so a longer view cannot be passed. It is reported as
    // too long rather than truncated.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        throw WiFiQRError(WiFiQRError::Case::payloadTooLong);
    }
    // errno is cleared first because the error case is chosen from errno after a failed encode. A
    // stale ERANGE from an earlier call would otherwise turn any failure into payloadTooLong.
    errno = 0;
    QRcodePtr code(QRcode_encodeData(static_cast<int>(bytes.size()),
                                     reinterpret_cast<const unsigned char*>(bytes.data()),
                                     /*version=*/0, level));
    if (!code) {
        throw WiFiQRError(errno == ERANGE ? WiFiQRError::Case::payloadTooLong
                                          : WiFiQRError::Case::imageFailed);
    }
    return code;
}

// Each pixel takes the module under its centre, so an integral factor gives square modules of
// exactly that many pixels.
WiFiQRImage render(const QRcode& code, double factor) {
    // The quiet zone is added on both sides, so a 21-module symbol becomes 29 modules across.
    const int modules = code.width + 2 * quietZoneModules;
    // ceil keeps a fractional factor from cutting off the last module: 29 modules at factor 2.5
    // give 72.5, so the side is 73 pixels.
    const double exactSide = std::ceil(static_cast<double>(modules) * factor);
    // Written as a negated comparison so that an infinite side is refused, and a NaN side is
    // refused too, since NaN compares false.
    if (!(exactSide <= maximumImageSide)) {
        throw WiFiQRError(WiFiQRError::Case::imageFailed);
    }
    const int side = static_cast<int>(exactSide);
    // Takes the module under the pixel's centre, then shifts it by the quiet zone, so results
    // below 0 or at or above code.width fall in the light margin. At factor 2.5, pixel 9 has
    // centre 9.5, which gives module 3 and then -1, inside the margin. The min clamps the extra
    // pixel of a rounded-up side to the last module.
    auto moduleAt = [&](int pixel) {
        const int module = static_cast<int>(std::floor((pixel + 0.5) / factor));
        return std::min(module, modules - 1) - quietZoneModules;
    };
    // Rows and columns share one mapping, so it is computed once per pixel index instead of once
    // per pixel.
    std::vector<int> moduleOfPixel(static_cast<std::size_t>(side));
    for (int pixel = 0; pixel < side; ++pixel) {
        moduleOfPixel[static_cast<std::size_t>(pixel)] = moduleAt(pixel);
    }
    // Starts all light, so the loop below only writes the dark modules inside the symbol.
    WiFiQRImage image{side, side,
                      std::vector<std::uint8_t>(
                          static_cast<std::size_t>(side) * static_cast<std::size_t>(side), kLight)};
    for (int y = 0; y < side; ++y) {
        const int row = moduleOfPixel[static_cast<std::size_t>(y)];
        // A row that maps into the quiet zone stays entirely light.
        if (row < 0 || row >= code.width) {
            continue;
        }
        for (int x = 0; x < side; ++x) {
            const int column = moduleOfPixel[static_cast<std::size_t>(x)];
            if (column < 0 || column >= code.width) {
                continue;
            }
            // libqrencode marks a dark module with the lowest bit.
            if ((code.data[row * code.width + column] & 1U) != 0) {
                image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(side) +
                             static_cast<std::size_t>(x)] = kDark;
            }
        }
    }
    return image;
}

// The name is tested after trimming, so a name that trims to nothing counts as blank. payload
// still uses the untrimmed name.
bool hasBlankNetworkName(const WiFiQRConfiguration& configuration) {
    return pelm::unicode::trimmed(configuration.ssid).empty();
}

}  // namespace

// Backslashes must be escaped before the other characters, or the backslashes added for them would
// be doubled as well. For example, a\;b becomes a\\\;b.
std::string escapeField(std::string_view text) {
    std::string escaped = backslashBefore(text, '\\');
    for (const char special : {';', ',', ':', '"'}) {
        escaped = backslashBefore(escaped, special);
    }
    return escaped;
}

// For a network named Home with password p;1, the text holds S:Home;P:p\;1; and then the closing
// ;.
std::string payload(const WiFiQRConfiguration& configuration) {
    std::string text = "WIFI:T:" + std::string(rawValue(configuration.security)) +
                       ";S:" + escapeField(configuration.ssid) + ";";
    // An open network gets no P field, even when a password is stored in the configuration.
    if (configuration.security != WiFiSecurityType::nopass) {
        text += "P:" + escapeField(configuration.password) + ";";
    }
    if (configuration.isHidden) {
        text += "H:true;";
    }
    return text + ";";
}

WiFiQRImage makeImage(std::string_view text, double scale, std::string_view correctionLevel) {
    const auto level = correctionLevelNamed(correctionLevel);
    // An empty text, an unknown level name and bytes that are not well-formed UTF-8 are all
    // reported as imageFailed, never as payloadTooLong.
    if (text.empty() || !level || !pelm::unicode::isValidUTF8(text)) {
        throw WiFiQRError(WiFiQRError::Case::imageFailed);
    }
    // A factor below 1 (or not a number) draws each module as one pixel.
    const double factor = scale > 1 ? scale : 1;
    // The symbol is held by a temporary pointer, which frees it once render has returned or
    // thrown.
    return render(*encodeSymbol(text, *level), factor);
}

// Only WiFiQRError is turned into nothing; other exceptions, such as a failed allocation, still
// propagate.
std::optional<WiFiQRImage> generateCGImage(std::string_view text, double scale,
                                           std::string_view correctionLevel) {
    try {
        return makeImage(text, scale, correctionLevel);
    } catch (const WiFiQRError&) {
        return std::nullopt;
    }
}

std::optional<WiFiQRDisplayImage> generateNSImage(const WiFiQRConfiguration& configuration,
                                                  double targetSize) {
    if (hasBlankNetworkName(configuration)) {
        return std::nullopt;
    }
    // The display bitmap always uses 12 pixels per module and level M. targetSize travels along
    // only for drawing.
    std::optional<WiFiQRImage> bitmap = generateCGImage(payload(configuration), 12, "M");
    if (!bitmap) {
        return std::nullopt;
    }
    return WiFiQRDisplayImage{std::move(*bitmap), targetSize};
}

std::string makePNG(const WiFiQRConfiguration& configuration, double pixelScale) {
    if (hasBlankNetworkName(configuration)) {
        throw WiFiQRError(WiFiQRError::Case::emptyNetworkName);
    }
    // Unlike the display image, the caller's scale is used here, and makeImage raises it to at
    // least 1.
    std::optional<std::string> png = encodePNG(makeImage(payload(configuration), pixelScale, "M"));
    if (!png) {
        throw WiFiQRError(WiFiQRError::Case::imageFailed);
    }
    return std::move(*png);
}

std::optional<std::string> pngData(const WiFiQRConfiguration& configuration, double pixelScale) {
    try {
        return makePNG(configuration, pixelScale);
    } catch (const WiFiQRError&) {
        return std::nullopt;
    }
}

std::optional<std::string> encodePNG(const WiFiQRImage& image) {
    // The rows are written with stride 0, meaning packed rows of width bytes, so libpng reads
    // width times height bytes. A buffer of any other length is refused.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
        return std::nullopt;
    }
    // Each pass fills a fresh png_image description, writes 8-bit grey with no colour map, and
    // frees the description's internal state afterwards.
    auto write = [&image](void* memory, png_alloc_size_t& size) {
        png_image description{};
        description.version = PNG_IMAGE_VERSION;
        description.width = static_cast<png_uint_32>(image.width);
        description.height = static_cast<png_uint_32>(image.height);
        description.format = PNG_FORMAT_GRAY;
        const bool written = png_image_write_to_memory(&description, memory, &size, 0,
                                                       image.pixels.data(), 0, nullptr) != 0;
        png_image_free(&description);
        return written;
    };
    // The first pass only measures.
    png_alloc_size_t size = 0;
    // With a null buffer, libpng only stores the needed byte count in size.
    if (!write(nullptr, size)) {
        return std::nullopt;
    }
    std::string bytes(size, '\0');
    if (!write(bytes.data(), size)) {
        return std::nullopt;
    }
    // The second pass stores the byte count it wrote into size, and the string is cut to that
    // length.
    bytes.resize(size);
    return bytes;
}

}  // namespace dovrel::WiFiQRService
