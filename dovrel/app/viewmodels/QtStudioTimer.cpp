#include "dovrel/app/viewmodels/QtStudioTimer.h"

#include <utility>

namespace dovrel {

QtStudioTimer::QtStudioTimer() {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        // Taken out first: the call may start the timer again.
        auto timeout = std::exchange(timeout_, {});
        if (timeout) {
            timeout();
        }
    });
}

void QtStudioTimer::start(std::chrono::milliseconds delay, std::function<void()> timeout) {
    timeout_ = std::move(timeout);
    timer_.start(delay);
}

void QtStudioTimer::stop() {
    timer_.stop();
    timeout_ = {};
}

}  // namespace dovrel
