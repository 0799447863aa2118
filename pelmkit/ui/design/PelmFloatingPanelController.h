#pragma once

#include "pelmkit/ui/design/PelmFloatingPanelGeometry.h"
#include "pelmkit/ui/design/PelmRect.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pelm {

// The borderless floating window a controller drives; the windowed side implements it. Screen
// coordinates, y down.
class PelmFloatingPanelWindow {
  public:
    virtual ~PelmFloatingPanelWindow() = default;
    virtual bool isVisible() const = 0;
    // May report the loss of key status back to the controller before it returns, as hiding a
    // focused window does.
    virtual void orderOut() = 0;
    virtual void setContentSize(PelmSize size) = 0;
    virtual void setFrameOrigin(PelmPoint topLeft) = 0;
    virtual void makeKeyAndOrderFront() = 0;
};

// What a centred show needs to know of the desktop at that moment.
struct PelmScreenLayout {
    std::vector<PelmScreen> screens;
    std::optional<std::size_t> mainScreen;
    PelmPoint pointer;
};

// Owns one floating panel: shows content in it at a fixed size (at an anchor, or centred on the
// screen under the pointer), toggles and hides it, hides it on Escape and, when asked, when it
// stops being the key window, and reports every hide through `onDismiss`.
class PelmFloatingPanelController {
  public:
    using MakeWindow = std::function<std::unique_ptr<PelmFloatingPanelWindow>()>;
    using ScreenLayoutProvider = std::function<PelmScreenLayout()>;
    // Builds fresh content into the panel; called at every show.
    using Content = std::function<void(PelmFloatingPanelWindow&)>;

    PelmFloatingPanelController(PelmSize size, bool dismissOnResignKey,
                                std::function<void()> onDismiss, MakeWindow makeWindow,
                                ScreenLayoutProvider screenLayout);

    bool isVisible() const { return panel_ && panel_->isVisible(); }

    void show(bool centeredOnActiveScreen, const std::optional<PelmRect>& anchorFrame,
              const Content& content);
    void toggle(bool centeredOnActiveScreen, const std::optional<PelmRect>& anchorFrame,
                const Content& content);
    // Hides the panel and reports it, even when it was hidden already or never shown.
    void hide();
    // The panel's Escape key.
    void escapePressed() { hide(); }
    // The window's notice that the panel stopped being the key window.
    void windowDidResignKey();

  private:
    void position(bool centeredOnActiveScreen, const std::optional<PelmRect>& anchorFrame);

    PelmSize size_;
    bool dismissOnResignKey_;
    std::function<void()> onDismiss_;
    MakeWindow makeWindow_;
    ScreenLayoutProvider screenLayout_;
    std::unique_ptr<PelmFloatingPanelWindow> panel_;
    bool hiding_ = false;
};

}  // namespace pelm
