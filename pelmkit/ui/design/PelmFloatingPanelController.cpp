#include "pelmkit/ui/design/PelmFloatingPanelController.h"

#include <utility>

namespace pelm {

PelmFloatingPanelController::PelmFloatingPanelController(PelmSize size, bool dismissOnResignKey,
                                                         std::function<void()> onDismiss,
                                                         MakeWindow makeWindow,
                                                         ScreenLayoutProvider screenLayout)
    : size_(size),
      dismissOnResignKey_(dismissOnResignKey),
      onDismiss_(std::move(onDismiss)),
      makeWindow_(std::move(makeWindow)),
      screenLayout_(std::move(screenLayout)) {}

void PelmFloatingPanelController::show(bool centeredOnActiveScreen,
                                       const std::optional<PelmRect>& anchorFrame,
                                       const Content& content) {
    if (!panel_) {
        panel_ = makeWindow_();
        panel_->setFrameOrigin({0, 0});
    }
    if (content) {
        content(*panel_);
    }
    panel_->setContentSize(size_);
    position(centeredOnActiveScreen, anchorFrame);
    panel_->makeKeyAndOrderFront();
}

void PelmFloatingPanelController::toggle(bool centeredOnActiveScreen,
                                         const std::optional<PelmRect>& anchorFrame,
                                         const Content& content) {
    if (isVisible()) {
        hide();
    } else {
        show(centeredOnActiveScreen, anchorFrame, content);
    }
}

void PelmFloatingPanelController::hide() {
    // Ordering out the key panel makes it resign key, and that notice hides too: without this
    // guard one hide would report two dismissals and a host that toggles state on each would end
    // up wrong.
    hiding_ = true;
    if (panel_) {
        panel_->orderOut();
    }
    hiding_ = false;
    if (onDismiss_) {
        onDismiss_();
    }
}

void PelmFloatingPanelController::windowDidResignKey() {
    // A notice that arrives after the panel is gone (queued behind our own hide) is no new hide.
    if (dismissOnResignKey_ && !hiding_ && isVisible()) {
        hide();
    }
}

void PelmFloatingPanelController::position(bool centeredOnActiveScreen,
                                           const std::optional<PelmRect>& anchorFrame) {
    if (anchorFrame) {
        panel_->setFrameOrigin(anchoredPanelOrigin(*anchorFrame, size_));
        return;
    }
    if (!centeredOnActiveScreen || !screenLayout_) {
        return;
    }
    const PelmScreenLayout layout = screenLayout_();
    if (const auto screen = activeScreenIndex(layout.screens, layout.mainScreen, layout.pointer)) {
        panel_->setFrameOrigin(centeredPanelOrigin(layout.screens[*screen].visibleFrame, size_));
    }
}

}  // namespace pelm
