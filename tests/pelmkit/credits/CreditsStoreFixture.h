#pragma once

#include "pelmkit/core/credits/PelmCreditsAccountStore.h"
#include "pelmkit/core/system/PelmMainThreadDispatcher.h"
#include "tests/pelmkit/credits/CreditsGatewayFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <vector>

namespace test_support {

// The test thread as the store's main thread: work the store's workers hand over waits in a
// queue until the test runs it.
class ManualMainThread : public pelm::PelmMainThreadDispatcher {
  public:
    void dispatch(std::function<void()> work) override {
        const std::lock_guard<std::mutex> guard(lock_);
        queue_.push_back(std::move(work));
        arrived_.notify_all();
    }

    // Runs handed-over work until `done` holds; false when it did not within ten seconds.
    bool runUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            std::function<void()> work;
            {
                std::unique_lock<std::mutex> guard(lock_);
                if (!arrived_.wait_until(guard, deadline, [this] { return !queue_.empty(); })) {
                    return false;
                }
                work = std::move(queue_.front());
                queue_.pop_front();
            }
            work();
        }
        return true;
    }

  private:
    std::mutex lock_;
    std::condition_variable arrived_;
    std::deque<std::function<void()>> queue_;
};

// A store over a manager that talks to the loopback gateway, on a manual main thread, with a
// clock that only the sleeper moves (each sleep adds its length, at once).
class CreditsStoreFixture : public CreditsGatewayFixture {
  protected:
    using Clock = pelm::PelmCreditsAccountStore::Clock;

    // Over `manager` when given, else over the loopback gateway's.
    std::unique_ptr<pelm::PelmCreditsAccountStore> makeStore(
        std::shared_ptr<const pelm::PelmCreditsAccountManager> manager = nullptr) {
        pelm::PelmCreditsAccountStore::Environment environment;
        environment.mainThread = mainThread_;
        environment.now = [this] {
            const std::lock_guard<std::mutex> guard(clockLock_);
            return now_;
        };
        environment.sleep = [this](std::chrono::seconds duration, std::stop_token stop) {
            if (blockSleeps_) {
                std::mutex lock;
                std::condition_variable_any never;
                std::unique_lock<std::mutex> guard(lock);
                never.wait(guard, stop, [] { return false; });
                return false;
            }
            const std::lock_guard<std::mutex> guard(clockLock_);
            sleeps_.push_back(duration);
            now_ += duration;
            return !stop.stop_requested();
        };
        environment.openBrowser = [this](const std::string& address) {
            const std::lock_guard<std::mutex> guard(openedLock_);
            storeOpened_.push_back(address);
        };
        environment.currentAppName = [] { return std::string("Dovrel"); };
        environment.browserSignInTimeoutSeconds = 0.3;
        return std::make_unique<pelm::PelmCreditsAccountStore>(
            manager ? std::move(manager) : sharedManager(), environment);
    }

    void advanceClock(std::chrono::seconds by) {
        const std::lock_guard<std::mutex> guard(clockLock_);
        now_ += by;
    }
    Clock::time_point now() {
        const std::lock_guard<std::mutex> guard(clockLock_);
        return now_;
    }
    std::vector<std::chrono::seconds> sleeps() {
        const std::lock_guard<std::mutex> guard(clockLock_);
        return sleeps_;
    }
    std::vector<std::string> storeOpened() {
        const std::lock_guard<std::mutex> guard(openedLock_);
        return storeOpened_;
    }

    // Runs refresh() to its end.
    void refreshed(pelm::PelmCreditsAccountStore& store) {
        bool finished = false;
        store.refresh([&finished] { finished = true; });
        ASSERT_TRUE(mainThread_->runUntil([&finished] { return finished; }));
    }

    std::shared_ptr<ManualMainThread> mainThread_ = std::make_shared<ManualMainThread>();
    std::mutex clockLock_;
    Clock::time_point now_ = Clock::time_point(std::chrono::hours(24 * 365 * 50));
    std::vector<std::chrono::seconds> sleeps_;
    std::atomic<bool> blockSleeps_ = false;
    std::vector<std::string> storeOpened_;
};

}  // namespace test_support
