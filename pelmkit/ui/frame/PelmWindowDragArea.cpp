#include "pelmkit/ui/frame/PelmWindowDragArea.h"

#include "pelmkit/core/system/PelmUserDefaults.h"

#include <QMouseEvent>
#include <QQuickWindow>

namespace pelm {

PelmWindowDragArea::PelmWindowDragArea(QQuickItem* parent) : QQuickItem(parent) {
    setAcceptedMouseButtons(Qt::LeftButton);
}

PelmTitlebarDoubleClickAction PelmWindowDragArea::doubleClickAction(
    const std::optional<std::string>& setting) {
    if (setting == "Minimize") {
        return PelmTitlebarDoubleClickAction::minimize;
    }
    if (setting == "None") {
        return PelmTitlebarDoubleClickAction::none;
    }
    return PelmTitlebarDoubleClickAction::zoom;
}

std::optional<std::string> PelmWindowDragArea::storedDoubleClickSetting() {
    if (auto own = PelmUserDefaults::standardString(doubleClickSettingKey)) {
        return own;
    }
    return PelmUserDefaults::shared()->string("NSGlobalDomain", doubleClickSettingKey);
}

void PelmWindowDragArea::perform(PelmTitlebarDoubleClickAction action, QWindow& window) {
    switch (action) {
        case PelmTitlebarDoubleClickAction::minimize:
            window.showMinimized();
            break;
        case PelmTitlebarDoubleClickAction::zoom:
            if ((window.windowStates() & Qt::WindowMaximized) != 0) {
                window.showNormal();
            } else {
                window.showMaximized();
            }
            break;
        case PelmTitlebarDoubleClickAction::none:
            break;
    }
}

void PelmWindowDragArea::mousePressEvent(QMouseEvent* event) {
    // A double click arrives as a press, then the double-click event; a third click is a plain
    // press again and drags.
    if (QQuickWindow* host = window()) {
        host->startSystemMove();
    }
    event->accept();
}

void PelmWindowDragArea::mouseDoubleClickEvent(QMouseEvent* event) {
    if (QQuickWindow* host = window()) {
        perform(doubleClickAction(storedDoubleClickSetting()), *host);
    }
    event->accept();
}

}  // namespace pelm
