#pragma once

#include "dovrel/app/viewmodels/StudioTimer.h"

#include <QTimer>

#include <chrono>
#include <functional>

namespace dovrel {

// A StudioTimer over QTimer, on the monotonic clock and without the coarse timer's slack (a
// toast must stay for its time, not up to 5% less).
class QtStudioTimer : public StudioTimer {
  public:
    QtStudioTimer();

    void start(std::chrono::milliseconds delay, std::function<void()> timeout) override;
    void stop() override;

  private:
    QTimer timer_;
    std::function<void()> timeout_;
};

}  // namespace dovrel
