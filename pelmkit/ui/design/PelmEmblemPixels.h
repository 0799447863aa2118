#pragma once

#include "pelmkit/ui/design/PelmAppIdentity.h"

#include <optional>
#include <string>

namespace pelm {

// How big an emblem image is drawn. Emblems are square bitmaps.
struct PelmEmblemPixels {
    // Larger requests get no image rather than a bitmap the process cannot allocate (100,000
    // pixels a side would be 40 GB).
    static constexpr int maximumPixels = 4096;
    static constexpr int minimumPixels = 16;
    static constexpr double minimumPointSize = 10;

    double pointSize = 0;  // the image's size in points
    int pixels = 0;        // its bitmap's side

    // At least 10 points at a scale held to 1...3, rounded half away from zero to whole pixels
    // and at least 16 of them. A point size or scale that is not finite counts as 10 points at
    // scale 1. Absent above maximumPixels.
    static std::optional<PelmEmblemPixels> forRequest(double pointSize, double scale);

    // Whether PNG data can be made at exactly `pixels` a side (no minimum is applied there).
    static bool isDrawable(int pixels) { return pixels >= 1 && pixels <= maximumPixels; }

    friend constexpr bool operator==(const PelmEmblemPixels&, const PelmEmblemPixels&) = default;
};

// "<raw value>_<pixels>_tpl" or "<raw value>_<pixels>_glass". The key holds the pixel count, not
// the point size: two requests that come to the same count share the image made first.
std::string emblemCacheKey(PelmAppIdentity identity, int pixels, bool asTemplate);

}  // namespace pelm
