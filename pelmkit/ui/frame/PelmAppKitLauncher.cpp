#include "pelmkit/ui/frame/PelmAppKitLauncher.h"

#include "pelmkit/ui/frame/PelmAppMenuController.h"

#include <QApplication>
#include <QTimer>

#include <utility>

namespace pelm {

namespace {

// The application object holds no delegate and nothing else refers to the controller: these
// two keep them for as long as the application runs.
std::shared_ptr<PelmApplicationDelegate>& strongDelegate() {
    static std::shared_ptr<PelmApplicationDelegate> delegate;
    return delegate;
}

std::unique_ptr<PelmAppMenuController>& strongMenuController() {
    static std::unique_ptr<PelmAppMenuController> controller;
    return controller;
}

// Whether the delegate has been told that the application ends: it is told once, when the
// application is about to quit or, without a loop, when the launcher lets go of it.
bool& terminationAnnounced() {
    static bool announced = false;
    return announced;
}

void announceTermination() {
    auto* current = strongDelegate().get();
    if (current != nullptr && !terminationAnnounced()) {
        terminationAnnounced() = true;
        current->applicationWillTerminate();
    }
}

}  // namespace

void PelmAppKitLauncher::install(std::shared_ptr<PelmApplicationDelegate> delegate,
                                 PelmMainMenuArguments menuArguments) {
    strongDelegate() = std::move(delegate);
    terminationAnnounced() = false;
    strongMenuController() = std::make_unique<PelmAppMenuController>(std::move(menuArguments));
    auto* application = qApp;
    QApplication::setQuitOnLastWindowClosed(
        strongDelegate()->applicationShouldTerminateAfterLastWindowClosed());
    QObject::connect(application, &QCoreApplication::aboutToQuit, strongMenuController().get(),
                     &announceTermination);
    QTimer::singleShot(0, strongMenuController().get(), [] {
        if (auto* current = strongDelegate().get()) {
            current->applicationDidFinishLaunching();
        }
    });
}

void PelmAppKitLauncher::release() {
    announceTermination();
    // The menu's functions may hold the delegate as well (an application's own menu acts on
    // it): they go first, so that the delegate, and the windows it owns, end here while the
    // menu controller still stands, not halfway through the controller's destructor.
    if (auto& controller = strongMenuController()) {
        controller->releaseBindings();
    }
    strongDelegate().reset();
    strongMenuController().reset();
}

int PelmAppKitLauncher::run(std::shared_ptr<PelmApplicationDelegate> delegate,
                            PelmMainMenuArguments menuArguments) {
    install(std::move(delegate), std::move(menuArguments));
    const int status = QApplication::exec();
    release();
    return status;
}

PelmAppMenuController* PelmAppKitLauncher::menuController() {
    return strongMenuController().get();
}

PelmApplicationDelegate* PelmAppKitLauncher::delegate() {
    return strongDelegate().get();
}

}  // namespace pelm
