/*
 * Exercises PelmDistributedNotificationCenter over a private D-Bus session bus, with a helper
 * program that posts or observes from a second process. Observers register a name, a
 * QueueDispatcher and a handler, and their handlers run only when the test drains that dispatcher.
 * Most tests post a sentinel name last and drain until its handler fires, so the posts sent before
 * it have been handled by then. The final test takes the bus away to show that posting and
 * observing report failure.
 */
#include "pelmkit/core/system/PelmDistributedNotificationCenter.h"

#include "tests/pelmkit/PelmSuiteTestSupport.h"
#include "tests/support/NoSessionBus.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/ScopedEnvironmentVariable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>

#include <string>
#include <vector>

namespace pelm {
namespace {

using test_support::NoSessionBus;
using test_support::PrivateSessionBus;
using test_support::ScopedEnvironmentVariable;
using test_support::TemporaryDirectory;
using testing::BackgroundProcess;
using testing::builtProgram;
using testing::QueueDispatcher;
using Center = PelmDistributedNotificationCenter;

// Posted last in each test; seeing it marks the end of what the test sent.
const char* const sentinel = "com.fennimor.test.sentinel";

// Notifications as one observer saw them, in order.
struct Received {
    std::vector<PelmDistributedNotification> notifications;
    // The returned handler captures this object, so a Received must outlive every observer
    // registered with it.
    Center::Handler handler() {
        return [this](const PelmDistributedNotification& notification) {
            notifications.push_back(notification);
        };
    }
};

class PelmDistributedNotificationCenterTest : public ::testing::Test {
  protected:
    PrivateSessionBus bus;
    // Deliveries wait here until the test drains it with runUntil, so the handlers run on the
    // test's thread.
    std::shared_ptr<QueueDispatcher> dispatcher = std::make_shared<QueueDispatcher>();
};

// The helper prints ready once its observers are in place, then one line per observed
// notification: - for no payload, compact JSON otherwise. It exits when the sentinel arrives, and
// the unobserved other name never appears.
TEST_F(PelmDistributedNotificationCenterTest, PostReachesObserversOfThatNameInAnotherProcessOnly) {
    BackgroundProcess observer(
        builtProgram("pelmkit_suite_signal_helper"),
        {"observe", sentinel, "com.fennimor.test.first", "com.fennimor.test.second"});
    // Waiting for ready keeps the posts from going out before the helper listens.
    ASSERT_TRUE(observer.output().waitFor("ready\n")) << observer.output().text();

    Center center;
    EXPECT_TRUE(center.post("com.fennimor.test.first"));
    EXPECT_TRUE(center.post("com.fennimor.test.other"));
    EXPECT_TRUE(center.post("com.fennimor.test.second", nlohmann::json{{"count", 2}}));
    EXPECT_TRUE(center.post(sentinel));

    const auto& result = observer.join();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->exitCode, 0);
    EXPECT_EQ(result->stdoutString(),
              "ready\n"
              "received com.fennimor.test.first -\n"
              "received com.fennimor.test.second {\"count\":2}\n");
}

TEST_F(PelmDistributedNotificationCenterTest, ObserverSeesWhatAnotherProcessPostsOnItsDispatcher) {
    Center center;
    Received first, second, other;
    bool sentinelSeen = false;
    // Two observers on the same name each get their own delivery, and the helper's unrelated name
    // reaches no one here.
    std::vector<std::optional<Center::ObserverToken>> tokens{
        center.addObserver("com.fennimor.test.first", dispatcher, first.handler()),
        center.addObserver("com.fennimor.test.first", dispatcher, second.handler()),
        center.addObserver("com.fennimor.test.other", dispatcher, other.handler()),
        center.addObserver(sentinel, dispatcher,
                           [&](const PelmDistributedNotification&) { sentinelSeen = true; })};
    for (const auto& token : tokens) {
        ASSERT_TRUE(token.has_value());
    }

    // An argument of the form name=json carries a payload; the space in the path survives the
    // trip.
    const PelmProcessResult posted =
        PelmProcessRunner::run(builtProgram("pelmkit_suite_signal_helper"),
                               {"post", "com.fennimor.test.first={\"path\":\"/a b\"}",
                                "com.fennimor.test.unrelated", sentinel});
    EXPECT_EQ(posted.exitCode, 0);
    ASSERT_TRUE(dispatcher->runUntil([&] { return sentinelSeen; }));

    ASSERT_EQ(first.notifications.size(), 1U);
    EXPECT_EQ(first.notifications[0].name, "com.fennimor.test.first");
    EXPECT_EQ(first.notifications[0].userInfo, nlohmann::json({{"path", "/a b"}}));
    EXPECT_EQ(second.notifications.size(), 1U);
    EXPECT_TRUE(other.notifications.empty());
}

// Whoever shares the bus can post any payload: one nested a hundred thousand levels deep is no
// payload at all, and the notification still arrives.
TEST_F(PelmDistributedNotificationCenterTest, PayloadNestedTooDeepArrivesWithoutOne) {
    Center center;
    Received received;
    bool sentinelSeen = false;
    ASSERT_TRUE(center.addObserver("com.fennimor.test.first", dispatcher, received.handler()));
    ASSERT_TRUE(center.addObserver(
        sentinel, dispatcher, [&](const PelmDistributedNotification&) { sentinelSeen = true; }));
    const std::string deep =
        R"({"path":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // Sent as raw bytes: a JSON writer could not even write such a payload.
    const TemporaryDirectory folder;
    { std::ofstream(folder.path() / "payload", std::ios::binary) << deep; }
    const PelmProcessResult posted = PelmProcessRunner::run(
        builtProgram("pelmkit_suite_signal_helper"),
        {"post-raw", "com.fennimor.test.first", (folder.path() / "payload").string()});
    EXPECT_EQ(posted.exitCode, 0) << posted.stderrString();
    // Posted from a second run that starts only after the raw post's process has exited.
    EXPECT_EQ(
        PelmProcessRunner::run(builtProgram("pelmkit_suite_signal_helper"), {"post", sentinel})
            .exitCode,
        0);
    ASSERT_TRUE(dispatcher->runUntil([&] { return sentinelSeen; }));
    ASSERT_EQ(received.notifications.size(), 1U);
    // The unparsable payload becomes nullopt instead of dropping the notification.
    EXPECT_EQ(received.notifications[0].userInfo, std::nullopt);
}

TEST_F(PelmDistributedNotificationCenterTest, RemovedObserverIsNotCalledAgain) {
    Center center;
    Received removed, kept;
    bool sentinelSeen = false;
    const auto removedToken =
        center.addObserver("com.fennimor.test.name", dispatcher, removed.handler());
    ASSERT_TRUE(center.addObserver("com.fennimor.test.name", dispatcher, kept.handler()));
    ASSERT_TRUE(center.addObserver(
        sentinel, dispatcher, [&](const PelmDistributedNotification&) { sentinelSeen = true; }));
    ASSERT_TRUE(removedToken);

    // Handed to the dispatcher already when the observer goes, and still not delivered.
    center.post("com.fennimor.test.name");
    center.post(sentinel);
    // Three deliveries are queued: the name to both of its observers, plus the sentinel.
    ASSERT_TRUE(dispatcher->waitForQueued(3));
    // Removed while its delivery is still queued, and the dispatcher must skip it when it runs.
    center.removeObserver(*removedToken);
    ASSERT_TRUE(dispatcher->runUntil([&] { return sentinelSeen; }));

    // Reset so the second round waits for a new sentinel.
    sentinelSeen = false;
    center.post("com.fennimor.test.name");
    center.post(sentinel);
    ASSERT_TRUE(dispatcher->runUntil([&] { return sentinelSeen; }));

    EXPECT_TRUE(removed.notifications.empty());
    // The kept observer saw both rounds.
    EXPECT_EQ(kept.notifications.size(), 2U);
}

// Two Centers in this one process share its user, so the same-user filter lets the post through.
TEST_F(PelmDistributedNotificationCenterTest, SameUserFilterPassesOurOwnSender) {
    Center observing, posting;
    Received received;
    bool sentinelSeen = false;
    ASSERT_TRUE(observing.addObserver("com.fennimor.test.command", dispatcher, received.handler(),
                                      {.onlyFromSameUser = true}));
    ASSERT_TRUE(observing.addObserver(
        sentinel, dispatcher, [&](const PelmDistributedNotification&) { sentinelSeen = true; }));

    posting.post("com.fennimor.test.command");
    posting.post(sentinel);
    ASSERT_TRUE(dispatcher->runUntil([&] { return sentinelSeen; }));
    EXPECT_EQ(received.notifications.size(), 1U);
}

// An apostrophe in a name must neither break the observer's match rule nor merge it with the plain
// name; each name receives exactly its own post.
TEST_F(PelmDistributedNotificationCenterTest, MatchRuleKeepsNamesWithApostrophesApart) {
    Center center;
    Received quoted, plain;
    bool sentinelSeen = false;
    ASSERT_TRUE(center.addObserver("com.fennimor.test.it's", dispatcher, quoted.handler()));
    ASSERT_TRUE(center.addObserver("com.fennimor.test.its", dispatcher, plain.handler()));
    ASSERT_TRUE(center.addObserver(
        sentinel, dispatcher, [&](const PelmDistributedNotification&) { sentinelSeen = true; }));

    center.post("com.fennimor.test.it's");
    center.post("com.fennimor.test.its");
    center.post(sentinel);
    ASSERT_TRUE(dispatcher->runUntil([&] { return sentinelSeen; }));
    EXPECT_EQ(quoted.notifications.size(), 1U);
    EXPECT_EQ(plain.notifications.size(), 1U);
}

TEST(PelmDistributedNotificationCenterWithoutBus, PostingDoesNothingAndObservingReportsFailure) {
    struct Case {
        const char* label;
        bool unsetAddress;
    };
    // Both cases leave no reachable session bus. One keeps an address that points at a missing
    // socket; the other unsets the address and leaves an empty runtime folder to fall back to.
    for (const Case& scenario : {Case{"address of a missing socket", false},
                                 Case{"no address and no runtime folder bus", true}}) {
        SCOPED_TRACE(scenario.label);
        NoSessionBus noBus;
        TemporaryDirectory runtime;
        if (scenario.unsetAddress) {
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
        }
        // The empty runtime folder holds no bus socket, so any fallback there finds nothing.
        ScopedEnvironmentVariable runtimeFolder("XDG_RUNTIME_DIR", runtime.path().string());

        Center center;
        EXPECT_FALSE(center.post("com.fennimor.suite.datachanged.dovrel"));
        EXPECT_FALSE(center
                         .addObserver("com.fennimor.suite.datachanged.dovrel",
                                      std::make_shared<QueueDispatcher>(),
                                      [](const PelmDistributedNotification&) {})
                         .has_value());
    }
}

}  // namespace
}  // namespace pelm
