#include "dovrel/app/frame/MenuBarClick.h"

namespace dovrel {

MenuBarClickAction menuBarClickAction(QSystemTrayIcon::ActivationReason reason,
                                      Qt::KeyboardModifiers modifiers) {
    if (reason != QSystemTrayIcon::Trigger) {
        // The context menu and the second click of a double click need nothing from us.
        return MenuBarClickAction::none;
    }
    return modifiers.testFlag(Qt::ControlModifier) ? MenuBarClickAction::showContextMenu
                                                   : MenuBarClickAction::togglePopover;
}

}  // namespace dovrel
