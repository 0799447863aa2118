#pragma once

#include <cstdint>

namespace pelm {

// An sRGB colour with straight (not premultiplied) components from 0 to 1. Every colour of the
// design system is one of these, so the painters and the QML tokens read the same numbers.
struct PelmRgba {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    // A copy with the alpha replaced, not multiplied: white at 0.98 "at alpha 0.46" is 0.46.
    constexpr PelmRgba withAlpha(double newAlpha) const { return {red, green, blue, newAlpha}; }

    friend constexpr bool operator==(const PelmRgba&, const PelmRgba&) = default;
};

// The colour of a 24-bit 0xRRGGBB number at `opacity`. The top byte is ignored: it is no alpha
// byte, so 0xFF000000 is opaque black.
constexpr PelmRgba hexColor(std::uint32_t hex, double opacity = 1.0) {
    return {static_cast<double>((hex >> 16U) & 0xFFU) / 255.0,
            static_cast<double>((hex >> 8U) & 0xFFU) / 255.0,
            static_cast<double>(hex & 0xFFU) / 255.0, opacity};
}

constexpr PelmRgba whiteColor(double opacity) {
    return {1, 1, 1, opacity};
}

}  // namespace pelm
