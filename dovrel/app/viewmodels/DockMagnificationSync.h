#pragma once

#include "dovrel/app/viewmodels/TweakCatalogState.h"
#include "dovrel/core/models/TweakValue.h"

#include <cstdint>
#include <optional>
#include <string>

namespace dovrel {

// The Dock's zoom size follows a change that would leave it at or below the icon size, where
// magnification shows nothing: turning magnification on, or raising the icon size while it is on.
struct DockMagnificationSync {
    static constexpr const char* kZoomSizeTweakId = "dock.largesize";

    std::int64_t zoomSize = 0;
    // Appended to the change's message.
    std::string noteEN;
    std::string noteTR;

    friend bool operator==(const DockMagnificationSync&, const DockMagnificationSync&) = default;
};

// The zoom-size write that setting `value` on `tweakId` calls for, judged against the live
// values the view model shows (a tweak without one at its macOS default); absent when none is due.
std::optional<DockMagnificationSync> dockMagnificationSync(const std::string& tweakId,
                                                           const TweakValue& value,
                                                           const TweakCatalogState& state);

}  // namespace dovrel
