#pragma once

#include "pelmkit/core/localization/PelmLanguage.h"

#include <optional>
#include <string>

namespace dovrel {

// How the menu-bar item looks for a number of modified tweaks and pending service restarts.
struct MenuBarStatusPresentation {
    // The symbol: semibold and amber while a restart is pending, else regular in the panel's own
    // colour (a template image).
    bool semibold = false;
    bool amber = false;
    bool isTemplate = true;
    std::string accessibilityDescription;
    // The count shown beside the symbol (drawn into the icon as a badge here, where a tray icon
    // carries no text): " <n>" or empty.
    std::string title;
    std::string toolTip;

    // Without a modified count (the live values not loaded yet) no count is shown, and the
    // tooltip says they are being read.
    static MenuBarStatusPresentation make(std::optional<int> modifiedCount, int pendingCount,
                                          pelm::PelmLanguage language);

    // The amber of a pending restart, as calibrated RGB components.
    static constexpr double amberRed = 1.0;
    static constexpr double amberGreen = 0.72;
    static constexpr double amberBlue = 0.3;

    friend bool operator==(const MenuBarStatusPresentation&,
                           const MenuBarStatusPresentation&) = default;
};

}  // namespace dovrel
