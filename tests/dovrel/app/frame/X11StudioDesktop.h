#pragma once

// Including this header gives the frame's X11 test program one desktop of its own for all its
// tests, made before the first and ended after the last: a private session bus, a private X
// server with the QApplication on it (see X11TestApplication.h), and on that bus a panel that
// hosts status notifier items, the freedesktop tray of KDE, GNOME's extensions and most others.
// One for the whole program: Qt makes its D-Bus connections and decides whether a tray is there
// once per process.

#include "tests/pelmkit/ui/frame/X11TestApplication.h"
#include "tests/support/PrivateSessionBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

namespace test_support {

// The panel's side of the tray protocol: the watcher items register with. It records the items
// and answers them as a panel does.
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
        // A panel is there to show the items: the properties an item asks about.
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

class X11StudioDesktop : public ::testing::Environment {
  public:
    void SetUp() override {
        bus_ = std::make_unique<PrivateSessionBus>();
        application_ = std::make_unique<X11TestApplication>();
        panel_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("panel")));
        // A thread of its own, as a panel is a process of its own: an item's questions block the
        // thread that asks them until the answer comes.
        panelThread_ = std::make_unique<QThread>();
        panelThread_->start();
        watcher_ = std::make_unique<FakeStatusNotifierWatcher>();
        watcher_->moveToThread(panelThread_.get());
        ASSERT_TRUE(panel_->registerVirtualObject(
            QString::fromLatin1(FakeStatusNotifierWatcher::path), watcher_.get()));
        ASSERT_TRUE(
            panel_->registerService(QString::fromLatin1(FakeStatusNotifierWatcher::service)));
    }
    void TearDown() override {
        panel_->unregisterService(QString::fromLatin1(FakeStatusNotifierWatcher::service));
        panel_->unregisterObject(QString::fromLatin1(FakeStatusNotifierWatcher::path));
        panelThread_->quit();
        panelThread_->wait();
        watcher_.reset();
        panelThread_.reset();
        panel_.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("panel"));
        application_.reset();
        bus_.reset();
    }

    // The items that registered with the panel, oldest first.
    std::vector<QString> items() const { return watcher_->items(); }
    // The panel's own connection: what it sends, it sends from there.
    QDBusConnection& panel() const { return *panel_; }

  private:
    std::unique_ptr<PrivateSessionBus> bus_;
    std::unique_ptr<X11TestApplication> application_;
    std::unique_ptr<QDBusConnection> panel_;
    std::unique_ptr<QThread> panelThread_;
    std::unique_ptr<FakeStatusNotifierWatcher> watcher_;
};

// GoogleTest owns and deletes the environment; `inline` registers it once per program however many
// of its files include this header.
inline X11StudioDesktop* const x11StudioDesktop =
    static_cast<X11StudioDesktop*>(::testing::AddGlobalTestEnvironment(new X11StudioDesktop));

}  // namespace test_support
