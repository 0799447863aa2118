/*
 * Picks each derived paint by tone: cut-outs under white glass, colours otherwise.
 */
#include "pelmkit/ui/design/PelmEmblemTone.h"

#include <algorithm>

namespace pelm {

PelmFlatPaint PelmEmblemTone::onPrimaryAccent() const {
    if (isWhiteGlass) {
        return PelmCutout{0.86};
    }
    return accentColor;
}

PelmFlatPaint PelmEmblemTone::cutout(double alpha) const {
    if (isWhiteGlass) {
        // Alpha 0.3 gives 0.345, raised to 0.55; alpha 0.9 gives 1.035, held at 1.
        return PelmCutout{std::min(std::max(alpha * 1.15, 0.55), 1.0)};
    }
    return flatGround.withAlpha(alpha);
}

}  // namespace pelm
