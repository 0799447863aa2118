#pragma once

#include <QSystemTrayIcon>

namespace dovrel {

// What a click on Dovrel's panel item does. A right click gets the context menu from the panel
// itself; a left click held with Control asks for the same menu, as it does on a one-button
// pointer; a plain left click opens or closes the popover.
enum class MenuBarClickAction { none, togglePopover, showContextMenu };

MenuBarClickAction menuBarClickAction(QSystemTrayIcon::ActivationReason reason,
                                      Qt::KeyboardModifiers modifiers);

}  // namespace dovrel
