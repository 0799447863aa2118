// The session's request to end (SIGTERM, SIGINT, SIGHUP) becomes a quit of the event loop; a
// second one ends the process at once.
#include "pelmkit/ui/frame/PelmQuitSignals.h"

#include "tests/pelmkit/ui/frame/QtGuiTestApplication.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/QtEventLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>

namespace {

using namespace std::chrono_literals;

TEST(PelmQuitSignals, EachSignalQuitsOnceTheLoopTurnsAndTheProcessGoesOn) {
    for (const int signal : pelm::PelmQuitSignals::handledSignals) {
        SCOPED_TRACE(strsignal(signal));
        int quitBy = 0;
        pelm::PelmQuitSignals quitSignals([&quitBy](int received) { quitBy = received; });

        ASSERT_EQ(::raise(signal), 0);
        EXPECT_EQ(quitBy, 0) << "the handler itself only takes note";
        EXPECT_TRUE(test_support::processEventsUntil([&quitBy] { return quitBy != 0; }));
        EXPECT_EQ(quitBy, signal);
    }
}

TEST(PelmQuitSignals, ASecondSignalEndsTheProcessByThatSignal) {
    struct Case {
        int first;
        int second;
    };
    const Case cases[] = {{SIGTERM, SIGTERM}, {SIGTERM, SIGINT}, {SIGHUP, SIGTERM}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.first)) + ", then " + strsignal(c.second));
        const test_support::ProcessResult ended = test_support::runForkedWithin(10s, [&c] {
            pelm::PelmQuitSignals quitSignals([](int) {});
            ::raise(c.first);
            ::raise(c.second);
            return 0;  // still here: the second signal did not end it
        });
        EXPECT_EQ(ended.signal, c.second);
    }
}

TEST(PelmQuitSignals, TheSignalsEarlierHandlingComesBackWhenItEnds) {
    struct sigaction before {};
    ::sigaction(SIGTERM, nullptr, &before);
    {
        pelm::PelmQuitSignals quitSignals([](int) {});
        struct sigaction during {};
        ::sigaction(SIGTERM, nullptr, &during);
        EXPECT_NE(during.sa_handler, before.sa_handler);
    }
    struct sigaction after {};
    ::sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
