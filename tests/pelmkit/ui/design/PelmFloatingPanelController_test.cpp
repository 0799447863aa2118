/*
 * Checks the floating-panel controller against a recording window. show builds fresh content,
 * sizes the window, optionally places it centred on the active screen or at an anchor, and brings
 * it to the front. hide orders it out and reports a dismissal, and toggle picks between them by
 * visibility. The controller makes its window through the factory on first need and reuses it. It
 * must report each hide once, even when the window's resign-key notice arrives from inside
 * orderOut.
 */
#include "pelmkit/ui/design/PelmFloatingPanelController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pelm {
namespace {

// A window that records what the controller does and, like a real focused window, tells the
// controller synchronously that it lost key status when it is ordered out.
class RecordingWindow : public PelmFloatingPanelWindow {
  public:
    // Holds a reference to the fixture's pointer rather than a copy, so the window reaches
    // whichever controller the fixture made last.
    RecordingWindow(std::vector<std::string>& log, PelmFloatingPanelController*& controller)
        : log_(log), controller_(controller) {}

    bool isVisible() const override { return visible_; }
    // The notice comes while the window is still on its way out.
    void orderOut() override {
        log_.push_back("orderOut");
        // Only a key window sends the notice, and only once, since isKey_ is cleared first.
        if (isKey_ && controller_) {
            isKey_ = false;
            controller_->windowDidResignKey();
        }
        // Cleared after the notice, so during the notice isVisible still answers true.
        visible_ = false;
    }
    void setContentSize(PelmSize size) override {
        log_.push_back("size " + std::to_string(static_cast<int>(size.width)));
    }
    void setFrameOrigin(PelmPoint topLeft) override { origin = topLeft; }
    void makeKeyAndOrderFront() override {
        log_.push_back("front");
        visible_ = true;
        isKey_ = true;
    }

    PelmPoint origin{-1, -1};

  private:
    std::vector<std::string>& log_;
    PelmFloatingPanelController*& controller_;
    bool visible_ = false;
    bool isKey_ = false;
};

class PelmFloatingPanelControllerTest : public ::testing::Test {
  protected:
    std::unique_ptr<PelmFloatingPanelController> make(bool dismissOnResignKey) {
        auto controller = std::make_unique<PelmFloatingPanelController>(
            PelmSize{400, 300}, dismissOnResignKey, [this] { log_.push_back("dismiss"); },
            [this] {
                ++windowsMade_;
                auto window = std::make_unique<RecordingWindow>(log_, self_);
                window_ = window.get();
                return window;
            },
            [this] { return layout_; });
        // Set before any show, so the window made on first show can call back into this
        // controller.
        self_ = controller.get();
        return controller;
    }
    // Logs each time it runs, showing that show builds content afresh.
    PelmFloatingPanelController::Content content() {
        return [this](PelmFloatingPanelWindow&) { log_.push_back("content"); };
    }

    std::vector<std::string> log_;
    PelmFloatingPanelController* self_ = nullptr;
    RecordingWindow* window_ = nullptr;
    int windowsMade_ = 0;
    // One screen 800 by 600 whose visible frame is 800 by 575, main screen index 0, pointer at
    // (10, 10) on that screen.
    PelmScreenLayout layout_{{{{0, 0, 800, 600}, {0, 0, 800, 575}}}, 0, {10, 10}};
};

TEST_F(PelmFloatingPanelControllerTest, EveryHideIsReportedExactlyOnce) {
    struct Case {
        std::string what;
        bool dismissOnResignKey;
        void (*hide)(PelmFloatingPanelController&, const PelmFloatingPanelController::Content&);
    };
    const Case cases[] = {
        {"hide", true, [](auto& c, const auto&) { c.hide(); }},
        {"hide, staying on resign", false, [](auto& c, const auto&) { c.hide(); }},
        {"escape", true, [](auto& c, const auto&) { c.escapePressed(); }},
        {"toggle", true, [](auto& c, const auto& content) { c.toggle(true, {}, content); }},
        {"resign key", true, [](auto& c, const auto&) { c.windowDidResignKey(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto controller = make(c.dismissOnResignKey);
        controller->show(true, {}, content());
        log_.clear();
        // Whatever the path, the log is exactly orderOut then one dismiss: the resign notice sent
        // from inside orderOut must not add a second.
        c.hide(*controller, content());
        EXPECT_EQ(log_, (std::vector<std::string>{"orderOut", "dismiss"}));
        EXPECT_FALSE(controller->isVisible());
        // A late resign-key notice for the same hide is no second dismissal.
        controller->windowDidResignKey();
        EXPECT_EQ(log_.size(), 2U);
    }
}

TEST_F(PelmFloatingPanelControllerTest, HideReportsEvenWithoutAPanelAndResignKeyMayBeIgnored) {
    auto controller = make(false);
    // No window exists yet; hide still reports the dismissal and makes none.
    controller->hide();
    EXPECT_EQ(log_, (std::vector<std::string>{"dismiss"}));
    EXPECT_EQ(windowsMade_, 0);
    controller->show(false, {}, content());
    log_.clear();
    // With dismissOnResignKey false the notice is ignored and the panel stays up.
    controller->windowDidResignKey();
    EXPECT_TRUE(controller->isVisible());
    EXPECT_TRUE(log_.empty());
    controller->hide();
    controller->hide();  // already hidden: still reported
    EXPECT_EQ(log_, (std::vector<std::string>{"orderOut", "dismiss", "orderOut", "dismiss"}));
}

TEST_F(PelmFloatingPanelControllerTest, ShowBuildsFreshContentInOnePanelAndPlacesIt) {
    auto controller = make(true);
    controller->show(false, {}, content());
    EXPECT_EQ(window_->origin, (PelmPoint{0, 0}));  // never positioned
    // Order of work on show: build content, set the 400-point content size, then bring to front.
    EXPECT_EQ(log_, (std::vector<std::string>{"content", "size 400", "front"}));

    controller->show(true, {}, content());
    // Centred: x = (800 − 400) / 2 = 200 and y = (575 − 300) / 2 − 40 = 97.5, forty points above
    // the middle of the visible frame.
    EXPECT_EQ(window_->origin, (PelmPoint{200, 97.5}));

    controller->show(true, PelmRect{30, 400, 10, 20}, content());
    // Anchored: the anchor's bottom is 400 + 20 = 420, so the 300-point panel's top goes to 420 −
    // 300 = 120 and its bottom meets it; x is the anchor's 30.
    EXPECT_EQ(window_->origin, (PelmPoint{30, 120}));

    layout_.screens.clear();
    window_->origin = {7, 7};
    controller->toggle(true, {}, content());  // visible: hides
    controller->toggle(true, {}, content());  // no screens: stays where it is, comes to the front
    EXPECT_EQ(window_->origin, (PelmPoint{7, 7}));
    EXPECT_TRUE(controller->isVisible());
    // The shows and toggles all used the one window made on the first show.
    EXPECT_EQ(windowsMade_, 1);
}

}  // namespace
}  // namespace pelm
