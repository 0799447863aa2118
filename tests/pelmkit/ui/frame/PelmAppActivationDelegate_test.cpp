#include "pelmkit/ui/frame/PelmAppActivationDelegate.h"

#include "tests/pelmkit/ui/frame/QtGuiTestApplication.h"

#include <QMainWindow>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using pelm::PelmAppActivationDelegate;

TEST(PelmAppActivationDelegate, APanelIsNeverBroughtToTheFront) {
    QWidget panel(nullptr, Qt::Tool);
    PelmAppActivationDelegate::bringStudioWindowToFront();
    EXPECT_FALSE(panel.isVisible());

    QMainWindow main;
    main.showMinimized();
    PelmAppActivationDelegate::bringStudioWindowToFront();
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(main.isMinimized());
    EXPECT_FALSE(panel.isVisible());
}

TEST(PelmAppActivationDelegate, LaunchingBringsTheMainWindowForwardALittleLater) {
    PelmAppActivationDelegate delegate;
    QMainWindow main;
    delegate.applicationDidFinishLaunching();
    EXPECT_FALSE(main.isVisible()) << "not inside did-finish-launching";
    EXPECT_TRUE(test_support::processEventsUntil([&main] { return main.isVisible(); }));
}

TEST(PelmAppActivationDelegate, AReopenWithoutVisibleWindowsAsksTheHostOnce) {
    PelmAppActivationDelegate delegate;
    int asked = 0;
    QObject::connect(&delegate, &PelmAppActivationDelegate::reopenStudioWindow,
                     [&asked] { ++asked; });
    EXPECT_TRUE(delegate.applicationShouldHandleReopen(false));
    EXPECT_EQ(asked, 1);

    QMainWindow main;
    main.showMinimized();
    EXPECT_TRUE(delegate.applicationShouldHandleReopen(true));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(main.isMinimized());
}

}  // namespace
