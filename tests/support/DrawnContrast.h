#pragma once

// The contrast of colours as drawn (WCAG's relative luminance), for tests that read a picture of
// what a window shows. Header only, for the Qt test programs.

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <map>

namespace test_support {

inline double luminance(QColor color) {
    const auto channel = [](double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(static_cast<double>(color.redF())) +
           0.7152 * channel(static_cast<double>(color.greenF())) +
           0.0722 * channel(static_cast<double>(color.blueF()));
}

inline double contrast(QColor one, QColor other) {
    const double lighter = std::max(luminance(one), luminance(other));
    const double darker = std::min(luminance(one), luminance(other));
    return (lighter + 0.05) / (darker + 0.05);
}

// What a small mark (a spinner, a symbol) drawn in `area` of the picture looks like against the
// ground it stands on: the ground is the colour most of the area shows, the mark the pixel that
// stands out from it the most.
struct MarkOnGround {
    QColor ground;
    QColor mark;
    double contrast = 1;
};

inline MarkOnGround markOnGround(const QImage& image, QRect area) {
    area = area.intersected(image.rect());
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            ++counts[image.pixel(x, y) | 0xff000000U];
        }
    }
    MarkOnGround found;
    if (counts.empty()) {
        return found;
    }
    const auto mostSeen = std::max_element(
        counts.begin(), counts.end(),
        [](const auto& one, const auto& other) { return one.second < other.second; });
    found.ground = QColor::fromRgb(mostSeen->first);
    found.mark = found.ground;
    for (const auto& [pixel, count] : counts) {
        const QColor color = QColor::fromRgb(pixel);
        const double ratio = contrast(color, found.ground);
        if (ratio > found.contrast) {
            found.contrast = ratio;
            found.mark = color;
        }
    }
    return found;
}

}  // namespace test_support
