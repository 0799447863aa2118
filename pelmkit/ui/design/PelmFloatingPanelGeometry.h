#pragma once

#include "pelmkit/ui/design/PelmRect.h"

#include <cstddef>
#include <optional>
#include <span>

// Where a floating panel goes. Everything here is in screen coordinates with y growing
// downwards, as Qt has them (the original design was written for a y-up screen: its "40 points
// above the centre, at least 24 above the bottom" is kept, converted).
namespace pelm {

struct PelmScreen {
    PelmRect frame;
    PelmRect visibleFrame;  // without the panels and docks of the desktop
};

// The screen under the pointer (the first in list order whose frame holds it), else the main
// screen, else the first; absent when there are no screens.
std::optional<std::size_t> activeScreenIndex(std::span<const PelmScreen> screens,
                                             std::optional<std::size_t> mainScreen,
                                             PelmPoint pointer);

// The top-left corner of a panel of `size` centred horizontally in `visibleFrame`, 40 points
// above its vertical centre and never closer than 24 points to its bottom. Nothing holds it
// back at the top or the sides.
PelmPoint centeredPanelOrigin(const PelmRect& visibleFrame, PelmSize size);

// The top-left corner of a panel of `size` whose bottom-left corner sits on the anchor's
// bottom-left corner; the anchor's width is not used.
PelmPoint anchoredPanelOrigin(const PelmRect& anchor, PelmSize size);

}  // namespace pelm
