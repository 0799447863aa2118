#include "pelmkit/ui/frame/PelmAppKitLauncher.h"

#include "pelmkit/ui/frame/PelmAppMenuController.h"

#include <QApplication>
#include <QTimer>

#include <utility>

namespace pelm {

namespace {

// What install() set up, until release(). The application object holds no delegate and nothing
// else refers to the controller: this keeps both for as long as the application runs. It is
// reached through a plain pointer on purpose. A static holding them would destroy the delegate,
// and with it the application's windows and teardown, when exit() runs from inside the loop (Qt
// calls exit(1) when the X server goes away): long after main's objects were left behind and
// while static objects the teardown uses are already being destroyed.
struct Installation {
    std::shared_ptr<PelmApplicationDelegate> delegate;
    std::unique_ptr<PelmAppMenuController> menuController;
    // Whether the delegate has been told that the application ends: it is told once, when the
    // application is about to quit or, without a loop, when the launcher lets go of it.
    bool terminationAnnounced = false;
};

Installation* installation = nullptr;

void announceTermination() {
    if (installation != nullptr && installation->delegate && !installation->terminationAnnounced) {
        installation->terminationAnnounced = true;
        installation->delegate->applicationWillTerminate();
    }
}

}  // namespace

void PelmAppKitLauncher::install(std::shared_ptr<PelmApplicationDelegate> delegate,
                                 PelmMainMenuArguments menuArguments) {
    release();
    installation = new Installation{std::move(delegate), nullptr, false};
    installation->menuController =
        std::make_unique<PelmAppMenuController>(std::move(menuArguments));
    auto* application = qApp;
    QApplication::setQuitOnLastWindowClosed(
        installation->delegate->applicationShouldTerminateAfterLastWindowClosed());
    QObject::connect(application, &QCoreApplication::aboutToQuit,
                     installation->menuController.get(), &announceTermination);
    QTimer::singleShot(0, installation->menuController.get(), [] {
        if (auto* current = PelmAppKitLauncher::delegate()) {
            current->applicationDidFinishLaunching();
        }
    });
}

void PelmAppKitLauncher::release() {
    if (installation == nullptr) {
        return;
    }
    announceTermination();
    // The menu's functions may hold the delegate as well (an application's own menu acts on
    // it): they go first, so that the delegate, and the windows it owns, end here while the
    // menu controller still stands, not halfway through the controller's destructor.
    if (auto& controller = installation->menuController) {
        controller->releaseBindings();
    }
    installation->delegate.reset();
    installation->menuController.reset();
    delete installation;
    installation = nullptr;
}

int PelmAppKitLauncher::run(std::shared_ptr<PelmApplicationDelegate> delegate,
                            PelmMainMenuArguments menuArguments) {
    install(std::move(delegate), std::move(menuArguments));
    const int status = QApplication::exec();
    release();
    return status;
}

PelmAppMenuController* PelmAppKitLauncher::menuController() {
    return installation != nullptr ? installation->menuController.get() : nullptr;
}

PelmApplicationDelegate* PelmAppKitLauncher::delegate() {
    return installation != nullptr ? installation->delegate.get() : nullptr;
}

}  // namespace pelm
