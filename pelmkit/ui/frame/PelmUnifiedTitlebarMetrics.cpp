#include "pelmkit/ui/frame/PelmUnifiedTitlebarMetrics.h"

#include <cmath>

namespace pelm {

PelmUnifiedTitlebarMetrics PelmUnifiedTitlebarMetrics::calculate(
    double trafficLightMaxX, double trafficLightCenterY, double trafficLightBottomY,
    bool isFullScreen, double fullscreenLeading, double gap, double sidebarVerticalGap) {
    if (isFullScreen) {
        return {fullscreenLeading, 26, 0, fullscreenLeading, true};
    }
    PelmUnifiedTitlebarMetrics metrics;
    metrics.leadingClearance =
        trafficLightMaxX > 0 ? std::ceil(trafficLightMaxX + gap) : fallbackLeadingClearance;
    metrics.trafficLightCenterY = trafficLightCenterY > 0 ? trafficLightCenterY : 26;
    metrics.trafficLightBottomY = trafficLightBottomY > 0 ? trafficLightBottomY : 23;
    metrics.sidebarTopClearance = std::ceil(metrics.trafficLightBottomY + sidebarVerticalGap);
    metrics.isFullScreen = false;
    return metrics;
}

PelmUnifiedTitlebarMetrics PelmUnifiedTitlebarMetrics::forNativeDecorations(
    bool isFullScreen, double fullscreenLeading) {
    auto metrics = calculate(0, 0, 0, true, fullscreenLeading, trafficLightGap,
                             sidebarTrafficLightVerticalGap);
    metrics.isFullScreen = isFullScreen;
    return metrics;
}

}  // namespace pelm
