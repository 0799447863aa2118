#include "dovrel/app/frame/DovrelAppDelegate.h"

#include "dovrel/app/frame/MenuBarTweakController.h"
#include "dovrel/app/frame/QtStudioClipboard.h"
#include "dovrel/app/frame/QtStudioDialogs.h"
#include "dovrel/app/frame/StudioFramePresenter.h"
#include "dovrel/app/frame/StudioURLRouter.h"
#include "dovrel/app/frame/TweakStudioWindowController.h"
#include "dovrel/app/viewmodels/StudioDependencies.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/app/viewmodels/URLCommandsViewModel.h"
#include "dovrel/core/engine/TweakEngine.h"
#include "pelmkit/core/log/PelmAppLogger.h"
#include "pelmkit/core/version/PelmAppVersion.h"
#include "pelmkit/core/version/PelmBundle.h"
#include "pelmkit/ui/frame/PelmAppKitLauncher.h"
#include "pelmkit/ui/frame/PelmAppMenuController.h"
#include "pelmkit/ui/frame/PelmQtMainThreadDispatcher.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSysInfo>
#include <QTimer>

#include <utility>

namespace dovrel {

DovrelAppDelegate::Dependencies DovrelAppDelegate::systemDependencies() {
    Dependencies dependencies;
    auto viewModelDependencies = TweakStudioViewModel::systemDependencies();
    dependencies.engine = viewModelDependencies.engine;
    viewModelDependencies.dialogs = std::make_shared<QtStudioDialogs>();
    viewModelDependencies.clipboard = std::make_shared<QtStudioClipboard>();
    dependencies.viewModel =
        std::make_unique<TweakStudioViewModel>(std::move(viewModelDependencies));
    dependencies.makeHotkeyBackend = [] {
        return pelm::PelmGlobalHotkeyManager::platformBackend();
    };
    dependencies.logger = pelm::PelmAppLogger::shared("Dovrel");
    dependencies.mainMenu = []() -> QMenuBar* {
        auto* controller = pelm::PelmAppKitLauncher::menuController();
        return controller != nullptr ? controller->mainMenu() : nullptr;
    };
    dependencies.retitleMainMenu = [] {
        if (auto* controller = pelm::PelmAppKitLauncher::menuController()) {
            controller->retitleMenus();
        }
    };
    return dependencies;
}

DovrelAppDelegate::DovrelAppDelegate(Dependencies dependencies)
    : dependencies_(std::move(dependencies)),
      engine_(std::make_unique<QQmlEngine>()),
      viewModel_(std::move(dependencies_.viewModel)),
      framePresenter_(std::make_unique<StudioFramePresenter>(*viewModel_)),
      urlRouter_(std::make_unique<StudioURLRouter>(*viewModel_)),
      studioRootPreload_(std::make_unique<QQmlComponent>(
          engine_.get(), QUrl(QString::fromLatin1(TweakStudioWindowController::rootSource)),
          QQmlComponent::Asynchronous)) {
    viewModel_->urlCommands().setOnOpenStudioRequested([this] { openStudioWindow(); });
    // The menu bar shows its menus' titles all the time, not only when a menu opens.
    connect(viewModel_.get(), &TweakStudioViewModel::languageChanged, this, [this] {
        if (dependencies_.retitleMainMenu) {
            dependencies_.retitleMainMenu();
        }
    });
    QQmlContext* context = engine_->rootContext();
    context->setContextProperty(QStringLiteral("viewModel"), viewModel_.get());
    context->setContextProperty(QStringLiteral("studioFrame"), framePresenter_.get());
    context->setContextProperty(QStringLiteral("studioLinks"), urlRouter_.get());
    // Made early, so that its event filter is in place before the first key can be pressed.
    hotkeyManager_ = std::make_unique<pelm::PelmGlobalHotkeyManager>(
        dependencies_.makeHotkeyBackend ? dependencies_.makeHotkeyBackend() : nullptr);
}

DovrelAppDelegate::~DovrelAppDelegate() {
    applicationWillTerminate();
    // The views go before what they show.
    menuBar_.reset();
    studioWindow_.reset();
    studioRootPreload_.reset();
    engine_.reset();
}

void DovrelAppDelegate::applicationDidFinishLaunching() {
    if (launched_) {
        return;
    }
    launched_ = true;
    const auto version = pelm::PelmAppVersion::current(pelm::PelmBundle::main(), "1.0.0", "100");
    if (dependencies_.logger) {
        dependencies_.logger->log(pelm::PelmLogLevel::info, "lifecycle",
                                  "Dovrel " + version.detailedDisplay() + " launched (" +
                                      QSysInfo::prettyProductName().toStdString() + ")");
    }
    QMenuBar* mainMenu = dependencies_.mainMenu ? dependencies_.mainMenu() : nullptr;
    studioWindow_ = std::make_unique<TweakStudioWindowController>(*engine_, mainMenu);
    menuBar_ = std::make_unique<MenuBarTweakController>(
        *viewModel_, [this] { openStudioWindow(); }, *engine_);
    registerStudioHotkey();
    viewModel_->reloadAllLiveStates(false);
    auto& bus = dependencies_.commandBus != nullptr ? *dependencies_.commandBus
                                                    : pelm::PelmSuiteCommandBus::shared();
    // The signal carries nothing; any sender may post it, and all it can do is start a reload.
    dataChangedObserver_ = bus.observeDataChanged(
        pelm::PelmSuiteApp::dovrel, std::make_shared<pelm::PelmQtMainThreadDispatcher>(),
        [viewModel = QPointer<TweakStudioViewModel>(viewModel_.get())] {
            if (viewModel) {
                viewModel->handleDataChanged();
            }
        });
    // The window is built now and shown one turn of the event loop later: the first reload,
    // started above, usually ends while the window's QML is built, and its values, queued before
    // the showing, reach the cards first. The first frame then shows the live values instead of
    // a frame without them that is drawn again at once.
    studioWindow_->ensureWindow();
    studioRootPreload_.reset();
    QTimer::singleShot(0, studioWindow_.get(), [this] { openStudioWindow(); });
}

void DovrelAppDelegate::registerStudioHotkey() {
    hotkeyID_ = hotkeyManager_->registerHotkey(studioHotkey, [this] { toggleStudioWindow(); });
    // Desktops often keep Control-Alt-T for a terminal; the user then needs to know why the key
    // does nothing and what to bind instead.
    if (!hotkeyID_ && dependencies_.logger) {
        dependencies_.logger->log(pelm::PelmLogLevel::warn, "lifecycle",
                                  "The global hot key Control-Alt-T is not available (another "
                                  "program holds it, or the desktop grants no key grabs); bind "
                                  "'dovrel-studio --toggle' to a key in the desktop's settings.");
    }
}

void DovrelAppDelegate::openStudioWindow() {
    if (studioWindow_) {
        studioWindow_->show();
    }
}

void DovrelAppDelegate::toggleStudioWindow() {
    if (studioWindow_) {
        studioWindow_->toggle();
    }
}

void DovrelAppDelegate::openURLs(const std::vector<std::string>& urls) {
    for (const auto& url : urls) {
        urlRouter_->open(url);
    }
}

bool DovrelAppDelegate::applicationShouldHandleReopen(bool /*hasVisibleWindows*/) {
    openStudioWindow();
    return false;
}

void DovrelAppDelegate::handleInstanceRequest(const std::string& request) {
    static constexpr std::string_view openPrefix = "open ";
    if (request.rfind(openPrefix, 0) == 0) {
        openURLs({request.substr(openPrefix.size())});
    } else if (request == "toggle") {
        toggleStudioWindow();
    } else if (request == "reopen") {
        applicationShouldHandleReopen(true);
    }
}

void DovrelAppDelegate::applicationWillTerminate() {
    if (terminated_) {
        return;
    }
    terminated_ = true;
    // Whatever ends the application (the Quit entry, a logout's signal), a batch still running
    // stops before its next change instead of holding the end back; the view model's threads
    // are waited for when it is destroyed.
    if (dependencies_.engine) {
        dependencies_.engine->stopChanges();
    }
    if (dataChangedObserver_) {
        auto& bus = dependencies_.commandBus != nullptr ? *dependencies_.commandBus
                                                        : pelm::PelmSuiteCommandBus::shared();
        bus.notificationCenter().removeObserver(*dataChangedObserver_);
        dataChangedObserver_.reset();
    }
    hotkeyManager_->unregisterAll();
    if (menuBar_) {
        menuBar_->tearDown();
    }
    viewModel_->tearDown();
}

}  // namespace dovrel
