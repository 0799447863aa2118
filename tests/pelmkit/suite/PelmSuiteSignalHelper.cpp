// A second process for the notification tests.
//   post NAME[=USER-INFO-JSON]...   posts each in order from one connection and exits 0
//   observe SENTINEL NAME...        observes every NAME and SENTINEL; prints "ready" once the
//                                   matches are in place, then "received NAME USER-INFO" per
//                                   notification; exits 0 after the sentinel, 3 when it cannot
//                                   observe, 4 when no sentinel came within a minute
#include "pelmkit/core/system/PelmDistributedNotificationCenter.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using pelm::PelmDistributedNotification;
using pelm::PelmDistributedNotificationCenter;

class LoopDispatcher : public pelm::PelmMainThreadDispatcher {
  public:
    void dispatch(std::function<void()> work) override {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(work));
        }
        ready_.notify_all();
    }
    // Runs queued work until `finished` is set; false when a minute passes without work.
    bool run(const bool& finished) {
        while (!finished) {
            std::unique_lock lock(mutex_);
            if (!ready_.wait_for(lock, std::chrono::minutes(1),
                                 [this] { return !queue_.empty(); })) {
                return false;
            }
            std::function<void()> work = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            work();
        }
        return true;
    }

  private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> queue_;
};

int post(const std::vector<std::string>& arguments) {
    PelmDistributedNotificationCenter center;
    for (const std::string& argument : arguments) {
        const std::size_t equals = argument.find('=');
        std::optional<nlohmann::json> userInfo;
        if (equals != std::string::npos) {
            userInfo = nlohmann::json::parse(argument.substr(equals + 1));
        }
        if (!center.post(argument.substr(0, equals), userInfo)) {
            return 2;
        }
    }
    return 0;
}

int observe(const std::vector<std::string>& arguments) {
    PelmDistributedNotificationCenter center;
    auto dispatcher = std::make_shared<LoopDispatcher>();
    bool finished = false;
    const std::string sentinel = arguments.at(0);
    for (const std::string& name : arguments) {
        const auto token = center.addObserver(
            name, dispatcher, [&](const PelmDistributedNotification& notification) {
                if (notification.name == sentinel) {
                    finished = true;
                    return;
                }
                std::printf("received %s %s\n", notification.name.c_str(),
                            notification.userInfo ? notification.userInfo->dump().c_str() : "-");
                std::fflush(stdout);
            });
        if (!token) {
            std::printf("cannot-observe\n");
            return 3;
        }
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return dispatcher->run(finished) ? 0 : 4;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() >= 2 && arguments[0] == "post") {
        return post({arguments.begin() + 1, arguments.end()});
    }
    if (arguments.size() >= 2 && arguments[0] == "observe") {
        return observe({arguments.begin() + 1, arguments.end()});
    }
    std::fprintf(stderr, "usage: post NAME[=JSON]... | observe SENTINEL NAME...\n");
    return 64;
}
