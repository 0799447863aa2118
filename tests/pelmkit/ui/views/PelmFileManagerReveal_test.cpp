#include "pelmkit/ui/views/PelmFileManagerReveal.h"

#include "tests/pelmkit/ui/qml/QuickTestApplication.h"
#include "tests/support/PrivateSessionBus.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <memory>
#include <vector>

namespace {

using pelm::PelmFileManagerReveal::reveal;

// A file manager on the private bus, on a thread of its own so that the blocking call of the
// code under test finds it answering.
class FakeFileManager : public QDBusVirtualObject {
  public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        {
            const QMutexLocker lock(&mutex);
            calls.push_back({message.member(), message.arguments().value(0).toStringList()});
        }
        connection.send(message.createReply());
        return true;
    }
    QMutex mutex;
    std::vector<std::pair<QString, QStringList>> calls;
};

class PelmFileManagerRevealTest : public test_support::QuickTest {
  protected:
    std::vector<QUrl> fallbacks_;
    pelm::PelmFileManagerReveal::URLOpener opener_ = [this](const QUrl& url) {
        fallbacks_.push_back(url);
    };
};

// One bus for the whole program: Qt keeps its session connection once made.
test_support::PrivateSessionBus& bus() {
    static test_support::PrivateSessionBus instance;
    return instance;
}

TEST_F(PelmFileManagerRevealTest, WithoutAFileManagerTheFolderOpens) {
    bus();
    reveal("/data/logs/dovrel.log", true, opener_);
    reveal("/data/logs", false, opener_);
    ASSERT_EQ(fallbacks_.size(), 2U);
    EXPECT_EQ(fallbacks_[0], QUrl::fromLocalFile(QStringLiteral("/data/logs")));
    EXPECT_EQ(fallbacks_[1], QUrl::fromLocalFile(QStringLiteral("/data/logs")));
}

TEST_F(PelmFileManagerRevealTest, TheFileManagerShowsTheFileSelected) {
    bus();
    QThread thread;
    thread.start();
    auto manager = std::make_unique<FakeFileManager>();
    manager->moveToThread(&thread);
    QDBusConnection service = QDBusConnection::connectToBus(QString::fromStdString(bus().address()),
                                                            QStringLiteral("fake-file-manager"));
    ASSERT_TRUE(service.isConnected());
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    ASSERT_TRUE(service.registerVirtualObject(QStringLiteral("/org/freedesktop/FileManager1"),
                                              manager.get()));
    reveal("/data/logs/dovrel.log", true, opener_);
    reveal("/data/logs", false, opener_);
    service.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-file-manager"));
    thread.quit();
    thread.wait();
    EXPECT_TRUE(fallbacks_.empty());
    const QMutexLocker lock(&manager->mutex);
    ASSERT_EQ(manager->calls.size(), 2U);
    EXPECT_EQ(manager->calls[0].first, QStringLiteral("ShowItems"));
    EXPECT_EQ(manager->calls[0].second, QStringList{"file:///data/logs/dovrel.log"});
    EXPECT_EQ(manager->calls[1].first, QStringLiteral("ShowFolders"));
}

}  // namespace
