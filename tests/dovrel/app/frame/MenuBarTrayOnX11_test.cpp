// Dovrel's item in a desktop panel, on the X11 test program's desktop (X11StudioDesktop.h: a
// private X server, and a panel that hosts status notifier items on a private session bus): what
// the item tells the panel when it appears, and what a click on it, Control held or not, and the
// keyboard then do. Keys are pressed with xdotool.

#include "dovrel/app/frame/DovrelAppDelegate.h"
#include "dovrel/app/frame/DovrelMain.h"
#include "dovrel/app/frame/MenuBarTweakController.h"
#include "dovrel/app/frame/TweakStudioWindowController.h"
#include "pelmkit/ui/frame/PelmAppKitLauncher.h"
#include "tests/dovrel/app/frame/StudioTestWorld.h"
#include "tests/dovrel/app/frame/X11StudioDesktop.h"
#include "tests/support/QtEventLoop.h"
#include "tests/support/TemporaryDirectory.h"

#include <QDBusMessage>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Qt's messages while the fixture lives.
class MessageRecorder {
  public:
    MessageRecorder() { previous_ = qInstallMessageHandler(&MessageRecorder::record); }
    ~MessageRecorder() { qInstallMessageHandler(previous_); }
    static std::vector<std::string> take() {
        std::lock_guard lock(mutex());
        return std::exchange(messages(), {});
    }

  private:
    static void record(QtMsgType, const QMessageLogContext&, const QString& message) {
        std::lock_guard lock(mutex());
        messages().push_back(message.toStdString());
        fprintf(stderr, "%s\n", qPrintable(message));
    }
    static std::mutex& mutex() {
        static std::mutex instance;
        return instance;
    }
    static std::vector<std::string>& messages() {
        static std::vector<std::string> instance;
        return instance;
    }
    QtMessageHandler previous_ = nullptr;
};

class MenuBarTrayOnX11Test : public ::testing::Test {
  protected:
    void SetUp() override {
        MessageRecorder::take();
        // Run in one program, earlier tests' items registered too: this test's item is the first
        // one after them, whatever registers later.
        const std::size_t registeredBefore = desktop().items().size();
        pelm::PelmAppKitLauncher::install(delegate, dovrel::DovrelMain::menuArguments(delegate));
        ASSERT_TRUE(test_support::processEventsUntil([this, registeredBefore] {
            return delegate->menuBarController() != nullptr && !delegate->viewModel().isLoading() &&
                   desktop().items().size() > registeredBefore;
        })) << "the item never registered with the panel";
        item_ = desktop().items().at(registeredBefore);
        // The launch opens the Studio window, which takes the focus when the display gets round
        // to it: on a busy machine that can come after a click, and the popover, which closes
        // when the focus goes elsewhere, would close at once. A user's first click comes later.
        QWidget* studio = delegate->studioWindowController()->window();
        ASSERT_TRUE(test_support::processEventsUntil([studio] {
            return studio->isVisible() && studio->isActiveWindow();
        })) << "the Studio window the launch opens never took the focus";
    }
    void TearDown() override {
        releaseKeys();
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QApplication::exec();
        pelm::PelmAppKitLauncher::release();
        delegate.reset();
    }

    static test_support::X11StudioDesktop& desktop() { return *test_support::x11StudioDesktop; }
    dovrel::MenuBarTweakController& controller() const { return *delegate->menuBarController(); }
    // A click on the item as the panel reports it: "Activate" at a point of the screen.
    void clickItem() {
        QDBusMessage activate = QDBusMessage::createMethodCall(
            item_, QStringLiteral("/StatusNotifierItem"),
            QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Activate"));
        activate.setArguments({100, 10});
        ASSERT_TRUE(desktop().panel().send(activate));
    }
    void xdotool(const std::vector<std::string>& arguments) {
        test_support::ChildProcess child("/usr/bin/xdotool", arguments,
                                         test_support::currentEnvironment(), output_.path());
        ASSERT_TRUE(test_support::processEventsUntil([&child] { return !child.isRunning(); }));
        const auto result = child.wait();
        ASSERT_EQ(result.exitStatus, 0) << result.err;
    }
    void releaseKeys() {
        if (controlHeld_) {
            controlHeld_ = false;
            xdotool({"keyup", "ctrl"});
        }
    }
    void holdControl() {
        controlHeld_ = true;
        xdotool({"keydown", "ctrl"});
    }
    static QQuickView* popover() {
        for (QWindow* top : QGuiApplication::topLevelWindows()) {
            if (top->objectName() == QLatin1String("menuBar.popover")) {
                return qobject_cast<QQuickView*>(top);
            }
        }
        return nullptr;
    }

    MessageRecorder recorder_;
    test_support::StudioTestWorld world;
    std::shared_ptr<dovrel::DovrelAppDelegate> delegate = world.makeDelegate();

  private:
    QString item_;  // the service the item registered with the panel
    test_support::TemporaryDirectory output_;
    bool controlHeld_ = false;
};

TEST_F(MenuBarTrayOnX11Test, TheItemAppearsWithItsSymbolAndNoWarning) {
    ASSERT_NE(controller().statusItem(), nullptr);
    EXPECT_TRUE(controller().statusItem()->isVisible());
    EXPECT_FALSE(controller().statusItem()->icon().isNull());
    for (const std::string& message : MessageRecorder::take()) {
        EXPECT_EQ(message.find("QSystemTrayIcon"), std::string::npos) << message;
    }
}

TEST_F(MenuBarTrayOnX11Test, AClickOpensThePopoverAndAControlClickTheMenu) {
    clickItem();
    ASSERT_TRUE(test_support::processEventsUntil([this] { return controller().isPopoverShown(); }));
    EXPECT_FALSE(controller().contextMenu()->isVisible());
    clickItem();
    ASSERT_TRUE(
        test_support::processEventsUntil([this] { return !controller().isPopoverShown(); }));

    // Control held: the menu, as a right click gives it, and no popover; an open popover
    // closes.
    clickItem();
    ASSERT_TRUE(test_support::processEventsUntil([this] { return controller().isPopoverShown(); }));
    holdControl();
    clickItem();
    ASSERT_TRUE(test_support::processEventsUntil(
        [this] { return controller().contextMenu()->isVisible(); }));
    EXPECT_FALSE(controller().isPopoverShown());
    EXPECT_FALSE(controller().contextMenu()->actions().isEmpty());
    releaseKeys();
    controller().contextMenu()->close();
}

TEST_F(MenuBarTrayOnX11Test, ThePopoverTakesTheKeyboardAndEscapeClosesIt) {
    clickItem();
    ASSERT_TRUE(test_support::processEventsUntil([this] { return controller().isPopoverShown(); }));
    QQuickView* view = popover();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(test_support::processEventsUntil(
        [view] { return QGuiApplication::focusWindow() == view && view->isActive(); }));
    ASSERT_NE(view->activeFocusItem(), nullptr);
    EXPECT_NE(view->activeFocusItem(), view->contentItem());

    xdotool({"key", "Escape"});
    EXPECT_TRUE(
        test_support::processEventsUntil([this] { return !controller().isPopoverShown(); }));
}

}  // namespace
