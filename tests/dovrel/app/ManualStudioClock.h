#pragma once

#include "dovrel/app/viewmodels/StudioTimer.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace test_support {

// Time for StudioTimers that moves only when a test says so: advance() fires, in deadline order,
// every timer that falls due.
class ManualStudioClock {
  public:
    dovrel::StudioTimerFactory timerFactory() {
        return [this] { return std::make_unique<Timer>(*this); };
    }

    void advance(std::chrono::milliseconds step) {
        const auto target = now_ + step;
        while (auto* next = nextDueBy(target)) {
            now_ = *next->deadline_;
            next->deadline_.reset();
            auto timeout = std::exchange(next->timeout_, {});
            timeout();
        }
        now_ = target;
    }

  private:
    class Timer : public dovrel::StudioTimer {
      public:
        explicit Timer(ManualStudioClock& clock) : clock_(clock) { clock_.timers_.push_back(this); }
        ~Timer() override { std::erase(clock_.timers_, this); }
        Timer(const Timer&) = delete;
        Timer& operator=(const Timer&) = delete;

        void start(std::chrono::milliseconds delay, std::function<void()> timeout) override {
            deadline_ = clock_.now_ + delay;
            timeout_ = std::move(timeout);
        }
        void stop() override {
            deadline_.reset();
            timeout_ = {};
        }

        ManualStudioClock& clock_;
        std::optional<std::chrono::milliseconds> deadline_;
        std::function<void()> timeout_;
    };

    Timer* nextDueBy(std::chrono::milliseconds target) {
        Timer* next = nullptr;
        for (auto* timer : timers_) {
            if (timer->deadline_ && *timer->deadline_ <= target &&
                (!next || *timer->deadline_ < *next->deadline_)) {
                next = timer;
            }
        }
        return next;
    }

    std::chrono::milliseconds now_{0};
    std::vector<Timer*> timers_;
};

}  // namespace test_support
