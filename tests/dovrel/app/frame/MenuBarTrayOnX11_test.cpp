// Dovrel's item in a desktop panel, on a real X server of the test's own with a panel that hosts
// status notifier items (the freedesktop tray of KDE, GNOME's extensions and most others) on a
// private session bus: what the item tells the panel when it appears, and what a click on it,
// Control held or not, and the keyboard then do. Keys are pressed with xdotool.

#include "dovrel/app/frame/DovrelAppDelegate.h"
#include "dovrel/app/frame/DovrelMain.h"
#include "dovrel/app/frame/MenuBarTweakController.h"
#include "pelmkit/ui/frame/PelmAppKitLauncher.h"
#include "tests/dovrel/app/frame/StudioTestWorld.h"
#include "tests/pelmkit/ui/frame/X11TestApplication.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/QtEventLoop.h"
#include "tests/support/TemporaryDirectory.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QGuiApplication>
#include <QMenu>
#include <QQuickItem>
#include <QQuickView>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The panel's side of the tray protocol: the watcher items register with. It records the items
// and answers their registration as a panel does.
class FakeStatusNotifierWatcher : public QDBusVirtualObject {
  public:
    static constexpr const char* service = "org.kde.StatusNotifierWatcher";
    static constexpr const char* path = "/StatusNotifierWatcher";

    QString introspect(const QString&) const override {
        return QStringLiteral(
            "<interface name=\"org.kde.StatusNotifierWatcher\">"
            "<method name=\"RegisterStatusNotifierItem\"><arg type=\"s\" direction=\"in\"/>"
            "</method>"
            "<method name=\"RegisterStatusNotifierHost\"><arg type=\"s\" direction=\"in\"/>"
            "</method>"
            "<property name=\"IsStatusNotifierHostRegistered\" type=\"b\" access=\"read\"/>"
            "<property name=\"ProtocolVersion\" type=\"i\" access=\"read\"/>"
            "<property name=\"RegisteredStatusNotifierItems\" type=\"as\" access=\"read\"/>"
            "</interface>");
    }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        // A panel is there to show the items: the one property an item asks about.
        if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties") &&
            message.member() == QLatin1String("Get") && message.arguments().size() == 2) {
            const QString name = message.arguments().at(1).toString();
            QVariant value;
            if (name == QLatin1String("IsStatusNotifierHostRegistered")) {
                value = true;
            } else if (name == QLatin1String("ProtocolVersion")) {
                value = 0;
            } else {
                const auto registered = items();
                value = QStringList(registered.begin(), registered.end());
            }
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(value))));
            return true;
        }
        if (message.member() == QLatin1String("RegisterStatusNotifierItem") &&
            !message.arguments().isEmpty()) {
            // The item names its service, or its object path on the sender's connection.
            QString item = message.arguments().constFirst().toString();
            if (item.startsWith(QLatin1Char('/'))) {
                item = message.service();
            }
            {
                std::lock_guard lock(mutex_);
                items_.push_back(item);
            }
            connection.send(message.createReply());
            return true;
        }
        if (message.member() == QLatin1String("RegisterStatusNotifierHost")) {
            connection.send(message.createReply());
            return true;
        }
        return false;
    }
    std::vector<QString> items() const {
        std::lock_guard lock(mutex_);
        return items_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<QString> items_;
};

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
    static void SetUpTestSuite() {
        bus_ = new test_support::PrivateSessionBus();
        application_ = new test_support::X11TestApplication();
        panel_ = new QDBusConnection(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("panel")));
        // A thread of its own, as a panel is a process of its own: the item's questions block
        // the thread that asks them until the answer comes.
        panelThread_ = new QThread();
        panelThread_->start();
        watcher_ = new FakeStatusNotifierWatcher();
        watcher_->moveToThread(panelThread_);
        panel_->registerVirtualObject(QString::fromLatin1(FakeStatusNotifierWatcher::path),
                                      watcher_);
        panel_->registerService(QString::fromLatin1(FakeStatusNotifierWatcher::service));
    }
    static void TearDownTestSuite() {
        panel_->unregisterService(QString::fromLatin1(FakeStatusNotifierWatcher::service));
        panel_->unregisterObject(QString::fromLatin1(FakeStatusNotifierWatcher::path));
        panelThread_->quit();
        panelThread_->wait();
        delete panelThread_;
        delete watcher_;
        QDBusConnection::disconnectFromBus(QStringLiteral("panel"));
        delete panel_;
        delete application_;
        delete bus_;
    }

    void SetUp() override {
        MessageRecorder::take();
        pelm::PelmAppKitLauncher::install(delegate, dovrel::DovrelMain::menuArguments(delegate));
        ASSERT_TRUE(test_support::processEventsUntil([this] {
            return delegate->menuBarController() != nullptr && !delegate->viewModel().isLoading() &&
                   !watcher_->items().empty();
        })) << "the item never registered with the panel";
    }
    void TearDown() override {
        releaseKeys();
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QApplication::exec();
        pelm::PelmAppKitLauncher::release();
        delegate.reset();
    }

    dovrel::MenuBarTweakController& controller() const { return *delegate->menuBarController(); }
    // A click on the item as the panel reports it: "Activate" at a point of the screen.
    void clickItem() {
        QDBusMessage activate = QDBusMessage::createMethodCall(
            watcher_->items().back(), QStringLiteral("/StatusNotifierItem"),
            QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Activate"));
        activate.setArguments({100, 10});
        ASSERT_TRUE(panel_->send(activate));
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
    test_support::TemporaryDirectory output_;
    bool controlHeld_ = false;
    static inline test_support::PrivateSessionBus* bus_ = nullptr;
    static inline test_support::X11TestApplication* application_ = nullptr;
    static inline QDBusConnection* panel_ = nullptr;
    static inline FakeStatusNotifierWatcher* watcher_ = nullptr;
    static inline QThread* panelThread_ = nullptr;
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
