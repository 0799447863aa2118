#pragma once

// For tests of Qt code (header only: the support library itself does not link Qt): lets queued
// work arrive until a condition holds.

#include <QCoreApplication>
#include <QEventLoop>

#include <chrono>
#include <functional>
#include <thread>

namespace test_support {

// Delivers queued calls until `done` holds; false when it still does not after `limit` (a stop
// for a hang, never a measured duration). Much of what tests wait for here runs the `defaults`
// stand-in many times over, which a busy machine (two cores, sanitizers) slows several times:
// the stop is far above any real run and still well within CTest's time for a case.
inline bool processEventsUntil(const std::function<bool()>& done,
                               std::chrono::seconds limit = std::chrono::seconds(120)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace test_support
