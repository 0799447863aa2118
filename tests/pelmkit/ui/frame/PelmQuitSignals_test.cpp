// The session's request to end (SIGTERM, SIGINT, SIGHUP) becomes a quit of the event loop; a
// second one ends the process at once, and so does the first when the quit cannot run.
#include "pelmkit/ui/frame/PelmQuitSignals.h"

#include "tests/pelmkit/ui/frame/QtGuiTestApplication.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/QtEventLoop.h"
#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Patience = pelm::PelmQuitSignals::Patience;

// For a test whose loop turns when the test lets it.
constexpr Patience kNeverRunsOut{1h, 1h};

TEST(PelmQuitSignals, EachSignalQuitsOnceTheLoopTurnsAndTheProcessGoesOn) {
    for (const int signal : pelm::PelmQuitSignals::handledSignals) {
        SCOPED_TRACE(strsignal(signal));
        int quitBy = 0;
        pelm::PelmQuitSignals quitSignals([&quitBy](int received) { quitBy = received; }, {},
                                          kNeverRunsOut);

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
            pelm::PelmQuitSignals quitSignals([](int) {}, {}, kNeverRunsOut);
            ::raise(c.first);
            ::raise(c.second);
            return 0;  // still here: the second signal did not end it
        });
        EXPECT_EQ(ended.signal, c.second);
    }
}

// A GUI thread that does not come back to its loop, or a quit that never finishes, cannot end the
// process as the Quit entry does: once the patience for that step is spent, the process says its
// last words and ends by the signal all the same. A quit that finishes ends it as usual.
TEST(PelmQuitSignals, AQuitThatCannotRunEndsTheProcessByTheSignalAfterItsLastWords) {
    struct Case {
        const char* what;
        Patience patience;
        bool loopTurns;  // the event loop takes the note and starts the quit
        bool quitEnds;   // the quit then finishes: the object ends
        int endedBy;     // the signal that ends the process; 0 when it returns
    };
    const Case cases[] = {
        {"the loop never turns", {100ms, 1h}, false, false, SIGTERM},
        {"the quit never ends", {1h, 100ms}, true, false, SIGTERM},
        {"the quit ends", kNeverRunsOut, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const test_support::TemporaryDirectory folder;
        const std::filesystem::path lastWords = folder.path() / "last-words";
        const test_support::ProcessResult ended = test_support::runForkedWithin(60s, [&] {
            {
                bool quitting = false;
                pelm::PelmQuitSignals quitSignals(
                    [&quitting](int) { quitting = true; },
                    [&lastWords] { std::ofstream(lastWords) << "said\n"; }, c.patience);
                ::raise(SIGTERM);
                if (c.loopTurns && !test_support::processEventsUntil([&] { return quitting; })) {
                    return 2;
                }
                while (!c.quitEnds) {
                    std::this_thread::sleep_for(1s);  // stuck: the loop never turns again
                }
            }
            return 0;
        });
        EXPECT_FALSE(ended.timedOut);
        EXPECT_EQ(ended.signal, c.endedBy);
        EXPECT_EQ(ended.exitStatus, c.endedBy == 0 ? 0 : -1);
        EXPECT_EQ(std::filesystem::exists(lastWords), c.endedBy != 0);
    }
}

TEST(PelmQuitSignals, TheSignalsEarlierHandlingComesBackWhenItEnds) {
    struct sigaction before {};
    ::sigaction(SIGTERM, nullptr, &before);
    {
        pelm::PelmQuitSignals quitSignals([](int) {}, {}, kNeverRunsOut);
        struct sigaction during {};
        ::sigaction(SIGTERM, nullptr, &during);
        EXPECT_NE(during.sa_handler, before.sa_handler);
    }
    struct sigaction after {};
    ::sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
