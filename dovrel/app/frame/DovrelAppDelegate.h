#pragma once

#include "pelmkit/core/suite/PelmSuiteCommandBus.h"
#include "pelmkit/ui/frame/PelmApplicationDelegate.h"
#include "pelmkit/ui/frame/PelmGlobalHotkeyManager.h"
#include "pelmkit/ui/frame/PelmHotkeyDescriptor.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMenuBar;
class QQmlComponent;
class QQmlEngine;

namespace pelm {
class PelmAppLogger;
}

namespace dovrel {

class MenuBarTweakController;
class TweakEngine;
class StudioFramePresenter;
class StudioURLRouter;
class TweakStudioViewModel;
class TweakStudioWindowController;

// The windowed application's delegate and the owner of everything that lives as long as it: the
// Studio view model, the Studio window, the menu-bar item, the global hot key and the observer of
// the command-line tool's data-changed signal. Lives on the GUI thread.
class DovrelAppDelegate : public QObject, public pelm::PelmApplicationDelegate {
    Q_OBJECT

  public:
    // Control-Option-T (Control-Alt-T here).
    static constexpr pelm::PelmHotkeyDescriptor studioHotkey{
        17, pelm::PelmHotkeyDescriptor::controlFlag | pelm::PelmHotkeyDescriptor::optionFlag};

    struct Dependencies {
        std::unique_ptr<TweakStudioViewModel> viewModel;
        // None: the platform's (X11 key grabs, or none at all).
        std::function<std::unique_ptr<pelm::PelmHotkeyBackend>()> makeHotkeyBackend;
        std::shared_ptr<pelm::PelmAppLogger> logger;
        // The main menu the Studio window carries; none in tests that build no menu.
        std::function<QMenuBar*()> mainMenu;
        // Asks the main menu's titles again (the interface language changed); none in tests that
        // build no menu.
        std::function<void()> retitleMainMenu;
        // The bus whose data-changed signal reloads the Studio; none: the shared bus.
        pelm::PelmSuiteCommandBus* commandBus = nullptr;
        // The view model's engine, which stops making changes when the application ends.
        std::shared_ptr<TweakEngine> engine;
    };
    // The real view model over the store, engine and settings of this user, the platform's hot
    // keys, the "Dovrel" log and the kit's main menu.
    static Dependencies systemDependencies();

    // Makes the view model and the hot-key manager; no window, item or hot key yet.
    explicit DovrelAppDelegate(Dependencies dependencies);
    ~DovrelAppDelegate() override;

    TweakStudioViewModel& viewModel() const { return *viewModel_; }
    TweakStudioWindowController* studioWindowController() const { return studioWindow_.get(); }
    MenuBarTweakController* menuBarController() const { return menuBar_.get(); }
    StudioURLRouter& urlRouter() const { return *urlRouter_; }
    QQmlEngine& qmlEngine() const { return *engine_; }
    // Whether the global hot key was granted.
    bool hasHotkey() const { return hotkeyID_.has_value(); }

    // Brings the Studio window to the front; nothing before launching has finished.
    void openStudioWindow();
    // Shows or hides the Studio window (the hot key's and `--toggle`'s action).
    void toggleStudioWindow();
    // One request of a later start: "open <address>", "toggle" or "reopen".
    void handleInstanceRequest(const std::string& request);

    void applicationDidFinishLaunching() override;
    void openURLs(const std::vector<std::string>& urls) override;
    // Shows the Studio window and answers false: there is no other reopen handling.
    bool applicationShouldHandleReopen(bool hasVisibleWindows) override;
    // False: the application keeps running, with its menu-bar item, when the window closes.
    bool applicationShouldTerminateAfterLastWindowClosed() override { return false; }
    // Stops the engine's changes (a running batch ends between two changes, its records
    // written), then ends the observer, the hot keys, the menu-bar item and the view model's
    // timers and live tile.
    void applicationWillTerminate() override;

  private:
    void registerStudioHotkey();

    Dependencies dependencies_;
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<TweakStudioViewModel> viewModel_;
    std::unique_ptr<StudioFramePresenter> framePresenter_;
    std::unique_ptr<StudioURLRouter> urlRouter_;
    std::unique_ptr<TweakStudioWindowController> studioWindow_;
    // The Studio root's QML types, loaded by the engine's loader thread from the making of this
    // delegate until the window is made, while the rest of launching goes on.
    std::unique_ptr<QQmlComponent> studioRootPreload_;
    std::unique_ptr<MenuBarTweakController> menuBar_;
    std::unique_ptr<pelm::PelmGlobalHotkeyManager> hotkeyManager_;
    std::optional<std::uint32_t> hotkeyID_;
    std::optional<pelm::PelmSuiteCommandBus::ObserverToken> dataChangedObserver_;
    bool launched_ = false;
    bool terminated_ = false;
};

}  // namespace dovrel
