#pragma once

#include "pelmkit/ui/design/PelmRgba.h"

#include <variant>

namespace pelm {

// Erases what was drawn below, in proportion to `alpha` (destination-out with black at that
// alpha), inside the emblem's own layer only.
struct PelmCutout {
    double alpha = 1;
    friend constexpr bool operator==(const PelmCutout&, const PelmCutout&) = default;
};

// The paint of one emblem shape: a colour with normal blending, or a cut-out.
using PelmFlatPaint = std::variant<PelmRgba, PelmCutout>;

}  // namespace pelm
