/*
 * Works out an emblem bitmap's side from a requested point size and display scale, and names the
 * cache entry for it.
 */
#include "pelmkit/ui/design/PelmEmblemPixels.h"

#include <algorithm>
#include <cmath>

namespace pelm {

std::optional<PelmEmblemPixels> PelmEmblemPixels::forRequest(double pointSize, double scale) {
    // std::max would carry a NaN through to the bitmap size.
    const double points =
        std::isfinite(pointSize) ? std::max(pointSize, minimumPointSize) : minimumPointSize;
    const double factor = std::isfinite(scale) ? std::clamp(scale, 1.0, 3.0) : 1.0;
    // For example, 12 points at scale 2.5 give 30 pixels; 5 points at scale 0.5 become 10 points
    // at scale 1, rounded to 10 and raised to 16.
    const double rounded = std::round(points * factor);
    if (rounded > maximumPixels) {
        return std::nullopt;
    }
    return PelmEmblemPixels{points, std::max(static_cast<int>(rounded), minimumPixels)};
}

std::string emblemCacheKey(PelmAppIdentity identity, int pixels, bool asTemplate) {
    return std::string(identity.rawValue()) + "_" + std::to_string(pixels) +
           (asTemplate ? "_tpl" : "_glass");
}

}  // namespace pelm
