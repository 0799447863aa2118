#include "pelmkit/ui/frame/PelmSingleInstance.h"

#include "tests/pelmkit/ui/frame/QtGuiTestApplication.h"
#include "tests/support/TemporaryDirectory.h"

#include <QLocalSocket>
#include <QStringList>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>
#include <thread>

namespace {

using pelm::PelmSingleInstance;
using Role = PelmSingleInstance::Role;
using namespace std::chrono_literals;

// A later start runs in a process of its own; here it is a thread whose instance object only
// connects, writes and waits, which needs no event loop.
std::future<Role> startLater(const std::filesystem::path& folder,
                             std::vector<std::string> requests) {
    return std::async(std::launch::async, [folder, requests = std::move(requests)] {
        PelmSingleInstance later("com.example.app", folder);
        return later.start(requests, 5s);
    });
}

class PelmSingleInstanceTest : public ::testing::Test {
  protected:
    test_support::TemporaryDirectory folder;
    QStringList received;

    Role waitFor(std::future<Role>& later) {
        EXPECT_TRUE(test_support::processEventsUntil(
            [&later] { return later.wait_for(0s) == std::future_status::ready; }));
        return later.get();
    }
};

TEST_F(PelmSingleInstanceTest, ALaterStartHandsItsRequestsToTheRunningInstance) {
    PelmSingleInstance running("com.example.app", folder.path());
    QObject::connect(&running, &PelmSingleInstance::requestReceived,
                     [this](const QString& request) { received << request; });
    ASSERT_EQ(running.start({"reopen"}, 1s), Role::primary);

    auto later = startLater(folder.path(), {"open dovrel://category/dock", "toggle"});
    EXPECT_EQ(waitFor(later), Role::forwarded);
    EXPECT_THAT(received, ::testing::ElementsAre("open dovrel://category/dock", "toggle"));

    struct stat socketStatus {};
    ASSERT_EQ(::stat(running.socketPath().c_str(), &socketStatus), 0);
    EXPECT_EQ(socketStatus.st_mode & 077, 0U) << "only our own user may connect";
}

TEST_F(PelmSingleInstanceTest, ASocketLeftByAnEndedInstanceDoesNotBlockTheNextStart) {
    std::ofstream(folder.path() / "com.example.app.socket") << "left behind";
    PelmSingleInstance next("com.example.app", folder.path());
    EXPECT_EQ(next.start({"reopen"}, 1s), Role::primary);
}

TEST_F(PelmSingleInstanceTest, ARelaunchWaitsUntilTheRunningInstanceLetsGo) {
    // The instance being replaced still holds the lock.
    const int held = ::open((folder.path() / "com.example.app.lock").c_str(),
                            O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    PelmSingleInstance replacement("com.example.app", folder.path());
    EXPECT_FALSE(replacement.takeOverWithin(50ms)) << "never two running instances";
    std::thread ending([held] {
        std::this_thread::sleep_for(100ms);
        ::close(held);
    });
    EXPECT_TRUE(replacement.takeOverWithin(10s));
    ending.join();

    QObject::connect(&replacement, &PelmSingleInstance::requestReceived,
                     [this](const QString& request) { received << request; });
    auto later = startLater(folder.path(), {"reopen"});
    EXPECT_EQ(waitFor(later), Role::forwarded);
    EXPECT_THAT(received, ::testing::ElementsAre("reopen"));
}

TEST_F(PelmSingleInstanceTest, AStartWaitsForAnInstanceThatNoLongerAnswersAndTakesOver) {
    // The running instance is ending: it holds the lock but has stopped listening.
    const int held = ::open((folder.path() / "com.example.app.lock").c_str(),
                            O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    std::thread ending([held] {
        std::this_thread::sleep_for(300ms);
        ::close(held);
    });
    PelmSingleInstance next("com.example.app", folder.path());
    EXPECT_EQ(next.start({"reopen"}, 5s), Role::primary);
    ending.join();
}

TEST_F(PelmSingleInstanceTest, AnOverlongRequestIsDroppedWithoutReachingTheInstance) {
    PelmSingleInstance running("com.example.app", folder.path());
    QObject::connect(&running, &PelmSingleInstance::requestReceived,
                     [this](const QString& request) { received << request; });
    ASSERT_EQ(running.start({}, 1s), Role::primary);
    const std::string overlong(PelmSingleInstance::maxLineBytes + 10, 'x');

    // A later start is told why, instead of taking the refusal for an instance that does not
    // answer; a request of exactly the limit still goes.
    auto refused = startLater(folder.path(), {"reopen", overlong});
    EXPECT_EQ(waitFor(refused), Role::requestTooLong);
    auto longest =
        startLater(folder.path(), {std::string(PelmSingleInstance::maxLineBytes - 1, 'y')});
    EXPECT_EQ(waitFor(longest), Role::forwarded);
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.front().size(),
              static_cast<qsizetype>(PelmSingleInstance::maxLineBytes - 1));

    // Whoever else writes such a line to the socket loses the connection, and nothing arrives.
    auto raw = std::async(std::launch::async, [&] {
        QLocalSocket socket;
        socket.connectToServer(QString::fromStdString(running.socketPath().string()));
        if (!socket.waitForConnected(5000)) {
            return false;
        }
        socket.write(QByteArray::fromStdString(overlong + "\n\n"));
        socket.waitForBytesWritten(5000);
        while (socket.state() == QLocalSocket::ConnectedState && socket.waitForReadyRead(5000)) {
            socket.readAll();
        }
        return socket.state() != QLocalSocket::ConnectedState;
    });
    EXPECT_TRUE(test_support::processEventsUntil(
        [&] { return raw.wait_for(0s) == std::future_status::ready; }));
    EXPECT_TRUE(raw.get()) << "the connection was dropped";
    EXPECT_EQ(received.size(), 1);
}

}  // namespace
