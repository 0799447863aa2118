#include "pelmkit/ui/design/PelmFloatingPanelGeometry.h"

#include <algorithm>

namespace pelm {

std::optional<std::size_t> activeScreenIndex(std::span<const PelmScreen> screens,
                                             std::optional<std::size_t> mainScreen,
                                             PelmPoint pointer) {
    for (std::size_t index = 0; index < screens.size(); ++index) {
        if (screens[index].frame.contains(pointer)) {
            return index;
        }
    }
    if (mainScreen && *mainScreen < screens.size()) {
        return mainScreen;
    }
    if (!screens.empty()) {
        return 0;
    }
    return std::nullopt;
}

PelmPoint centeredPanelOrigin(const PelmRect& visibleFrame, PelmSize size) {
    const double x = visibleFrame.midX() - size.width * 0.5;
    const double y = std::min(visibleFrame.midY() - size.height * 0.5 - 40,
                              visibleFrame.maxY() - 24 - size.height);
    return {x, y};
}

PelmPoint anchoredPanelOrigin(const PelmRect& anchor, PelmSize size) {
    return {anchor.x, anchor.maxY() - size.height};
}

}  // namespace pelm
