#pragma once

#include "pelmkit/ui/design/PelmRect.h"

#include <limits>
#include <span>
#include <vector>

namespace pelm {

inline constexpr double flowUnboundedWidth = std::numeric_limits<double>::infinity();

// The size the children need within `maxWidth` (flowUnboundedWidth when none is proposed). A
// finite width is answered as it is, however short the lines; an unbounded one gives the right
// edge of the widest line. A child wraps as soon as it would pass `maxWidth`.
PelmSize flowMeasure(std::span<const PelmSize> sizes, double maxWidth, double spacing,
                     double lineSpacing);

// Each child's frame within `bounds`, in order. Placing forgives half a point of overflow past
// the right edge, which measuring does not: a child that fits only with that half point stays on
// its line here although the measure counted one line more.
std::vector<PelmRect> flowPlace(std::span<const PelmSize> sizes, const PelmRect& bounds,
                                double spacing, double lineSpacing);

// Children placed left to right in their ideal sizes, wrapped onto further lines like words,
// each line as tall as its tallest child and children aligned at the top. y grows downwards.
struct PelmFlowLayout {
    double spacing = 8;      // between neighbours on one line
    double lineSpacing = 8;  // between lines

    PelmSize sizeThatFits(std::span<const PelmSize> sizes, double maxWidth) const {
        return flowMeasure(sizes, maxWidth, spacing, lineSpacing);
    }
    std::vector<PelmRect> placeSubviews(const PelmRect& bounds,
                                        std::span<const PelmSize> sizes) const {
        return flowPlace(sizes, bounds, spacing, lineSpacing);
    }
};

}  // namespace pelm
