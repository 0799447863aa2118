#pragma once

// Including this header gives the whole test program a QCoreApplication, made before the first
// test, and a way to let queued work arrive: the view model's results reach the GUI thread as
// queued calls, which only an event loop delivers.

#include <QCoreApplication>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace test_support {

class QtTestApplication : public ::testing::Environment {
  public:
    void SetUp() override { application_ = std::make_unique<QCoreApplication>(argc_, argv_); }
    void TearDown() override { application_.reset(); }

  private:
    char name_[20] = "dovrel-studio-tests";
    char* argv_[2] = {name_, nullptr};
    int argc_ = 1;
    std::unique_ptr<QCoreApplication> application_;
};

[[maybe_unused]] inline ::testing::Environment* const qtTestApplication =
    ::testing::AddGlobalTestEnvironment(new QtTestApplication);

// Delivers queued calls until `done` holds; false when it still does not after `limit` (a stop
// for a hang, never a measured duration).
inline bool processEventsUntil(const std::function<bool()>& done,
                               std::chrono::seconds limit = std::chrono::seconds(20)) {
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
