#include "pelmkit/ui/design/PelmFlowLayout.h"

#include <algorithm>
#include <cmath>

namespace pelm {

PelmSize flowMeasure(std::span<const PelmSize> sizes, double maxWidth, double spacing,
                     double lineSpacing) {
    double x = 0;
    double y = 0;
    double lineHeight = 0;
    double widest = 0;
    for (const PelmSize& size : sizes) {
        if (x > 0 && x + size.width > maxWidth) {
            y += lineHeight + lineSpacing;
            lineHeight = 0;
            x = 0;
            widest = std::max(widest, size.width);
        } else {
            widest = std::max(widest, x + size.width);
        }
        x += size.width + spacing;
        lineHeight = std::max(lineHeight, size.height);
    }
    return {std::isfinite(maxWidth) ? maxWidth : widest, y + lineHeight};
}

std::vector<PelmRect> flowPlace(std::span<const PelmSize> sizes, const PelmRect& bounds,
                                double spacing, double lineSpacing) {
    std::vector<PelmRect> frames;
    frames.reserve(sizes.size());
    double x = bounds.x;
    double y = bounds.y;
    double lineHeight = 0;
    for (const PelmSize& size : sizes) {
        if (x > bounds.x && x + size.width > bounds.maxX() + 0.5) {
            y += lineSpacing + lineHeight;
            x = bounds.x;
            lineHeight = 0;
        }
        frames.push_back({x, y, size.width, size.height});
        x += spacing + size.width;
        lineHeight = std::max(lineHeight, size.height);
    }
    return frames;
}

}  // namespace pelm
