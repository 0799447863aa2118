#pragma once

namespace pelm {

// How a window's title bar meets its content: with an empty unified toolbar under which the
// content draws a header bar, or with a sidebar that runs up to the top edge.
enum class PelmUnifiedTitlebarMode { unifiedHeader, fullHeightSidebar };

// Where content must start to stay clear of the window buttons that float over it. Lengths in
// points; vertical positions measured down from the window's top edge.
struct PelmUnifiedTitlebarMetrics {
    double leadingClearance = 93;
    double trafficLightCenterY = 26;
    double trafficLightBottomY = 33;
    double sidebarTopClearance = 37;
    bool isFullScreen = false;

    static constexpr double standardHeight = 52;
    static constexpr double fallbackLeadingClearance = 93;
    static constexpr double fullscreenLeadingMargin = 16;
    static constexpr double trafficLightGap = 14;
    static constexpr double sidebarTrafficLightVerticalGap = 14;

    // From the measured buttons: the right edge of the rightmost one (0: none measured), their
    // centre and bottom edge (0: not measured). In full screen the measurements are ignored.
    static PelmUnifiedTitlebarMetrics calculate(double trafficLightMaxX, double trafficLightCenterY,
                                                double trafficLightBottomY, bool isFullScreen,
                                                double fullscreenLeading, double gap,
                                                double sidebarVerticalGap);

    // A window with the desktop's own decorations: its buttons sit in the frame, above the
    // content, so nothing floats over it and the content only keeps the margin a window without
    // buttons has (the full-screen clearances), whether or not the window is in full screen.
    static PelmUnifiedTitlebarMetrics forNativeDecorations(bool isFullScreen,
                                                           double fullscreenLeading);

    friend bool operator==(const PelmUnifiedTitlebarMetrics&,
                           const PelmUnifiedTitlebarMetrics&) = default;
};

}  // namespace pelm
