#include "dovrel/app/frame/MenuBarClick.h"

#include <gtest/gtest.h>

namespace {

using dovrel::MenuBarClickAction;

TEST(MenuBarClick, ControlTurnsALeftClickIntoTheMenu) {
    struct Case {
        QSystemTrayIcon::ActivationReason reason;
        Qt::KeyboardModifiers modifiers;
        MenuBarClickAction action;
    };
    const Case cases[] = {
        {QSystemTrayIcon::Trigger, Qt::NoModifier, MenuBarClickAction::togglePopover},
        {QSystemTrayIcon::Trigger, Qt::ControlModifier, MenuBarClickAction::showContextMenu},
        {QSystemTrayIcon::Trigger, Qt::ControlModifier | Qt::ShiftModifier,
         MenuBarClickAction::showContextMenu},
        // Other keys leave a click a click.
        {QSystemTrayIcon::Trigger, Qt::ShiftModifier, MenuBarClickAction::togglePopover},
        {QSystemTrayIcon::Trigger, Qt::AltModifier, MenuBarClickAction::togglePopover},
        // The panel shows the menu of a right click by itself.
        {QSystemTrayIcon::Context, Qt::NoModifier, MenuBarClickAction::none},
        {QSystemTrayIcon::Context, Qt::ControlModifier, MenuBarClickAction::none},
        {QSystemTrayIcon::DoubleClick, Qt::NoModifier, MenuBarClickAction::none},
        {QSystemTrayIcon::MiddleClick, Qt::NoModifier, MenuBarClickAction::none},
        {QSystemTrayIcon::Unknown, Qt::ControlModifier, MenuBarClickAction::none},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(dovrel::menuBarClickAction(testCase.reason, testCase.modifiers), testCase.action)
            << testCase.reason << " " << testCase.modifiers.toInt();
    }
}

}  // namespace
