#pragma once

#include "pelmkit/ui/design/PelmAppIdentity.h"
#include "pelmkit/ui/design/PelmEmblemTone.h"
#include "pelmkit/ui/design/PelmFlatPaint.h"

#include <optional>

namespace pelm {

// The two extra shades of the media rows 47 (norvash: dark and light facets) and 48 (ebbrin:
// antenna and stand). Under white glass they are tone paints; in a flat tone a light primary
// (luma above 0.72) gets fixed colours and any other primary is blended towards the flat ground.
// Our colours always carry three components, so the design's fallback for a colour without
// them has no case here.
struct PelmMediaEmblemShades {
    PelmFlatPaint first;
    PelmFlatPaint second;

    // Absent for rows other than 47 and 48.
    static std::optional<PelmMediaEmblemShades> forRow(PelmAppIdentity row,
                                                       const PelmEmblemTone& tone);

    friend bool operator==(const PelmMediaEmblemShades&, const PelmMediaEmblemShades&) = default;
};

double luma(const PelmRgba& colour);

}  // namespace pelm
