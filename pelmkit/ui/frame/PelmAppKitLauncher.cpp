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

}  // namespace

void PelmAppKitLauncher::install(std::shared_ptr<PelmApplicationDelegate> delegate,
                                 PelmMainMenuArguments menuArguments) {
    strongDelegate() = std::move(delegate);
    strongMenuController() = std::make_unique<PelmAppMenuController>(std::move(menuArguments));
    auto* application = qApp;
    QApplication::setQuitOnLastWindowClosed(
        strongDelegate()->applicationShouldTerminateAfterLastWindowClosed());
    QObject::connect(application, &QCoreApplication::aboutToQuit, strongMenuController().get(), [] {
        if (auto* current = strongDelegate().get()) {
            current->applicationWillTerminate();
        }
    });
    QTimer::singleShot(0, strongMenuController().get(), [] {
        if (auto* current = strongDelegate().get()) {
            current->applicationDidFinishLaunching();
        }
    });
}

void PelmAppKitLauncher::release() {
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
