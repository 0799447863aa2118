#include "pelmkit/ui/frame/PelmAppActivationDelegate.h"

#include "pelmkit/core/log/PelmAppLogger.h"
#include "pelmkit/core/version/PelmAppVersion.h"
#include "pelmkit/core/version/PelmBundle.h"

#include <QApplication>
#include <QSysInfo>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace pelm {

PelmAppActivationDelegate::PelmAppActivationDelegate(std::shared_ptr<PelmAppLogger> logger,
                                                     QObject* parent)
    : QObject(parent), logger_(std::move(logger)) {}

void PelmAppActivationDelegate::applicationDidFinishLaunching() {
    const PelmBundle bundle = PelmBundle::main();
    const std::string name = bundle.resolvedAppName(PelmBundle::processName());
    const auto version = PelmAppVersion::current(bundle, "1.0.0", "100");
    const auto logger = logger_ ? logger_ : PelmAppLogger::shared(name);
    logger->log(PelmLogLevel::info, "lifecycle",
                name + " " + version.detailedDisplay() + " launched (" +
                    QSysInfo::prettyProductName().toStdString() + ")");
    // Later, once the host has made its window in its own did-finish-launching.
    QTimer::singleShot(launchFrontDelay, qApp, [] { bringStudioWindowToFront(); });
}

bool PelmAppActivationDelegate::applicationShouldHandleReopen(bool hasVisibleWindows) {
    if (hasVisibleWindows) {
        bringStudioWindowToFront();
    } else {
        emit reopenStudioWindow();
    }
    return true;
}

void PelmAppActivationDelegate::bringStudioWindowToFront() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->windowType() != Qt::Window) {
            continue;
        }
        if (window->isMinimized()) {
            window->showNormal();
        }
        window->show();
        window->raise();
        window->activateWindow();
        return;
    }
}

}  // namespace pelm
