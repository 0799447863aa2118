// A second process for the notification tests.
//   post NAME[=USER-INFO-JSON]...   posts each in order from one connection and exits 0
//   post-raw NAME FILE              posts NAME with FILE's bytes as they are for its user info,
//                                   as a hostile sender would (no JSON writer in between); exits
//                                   0, or 5 when libsystemd or the bus is missing
//   observe SENTINEL NAME...        observes every NAME and SENTINEL; prints "ready" once the
//                                   matches are in place, then "received NAME USER-INFO" per
//                                   notification; exits 0 after the sentinel, 3 when it cannot
//                                   observe, 4 when no sentinel came within a minute
#include "pelmkit/core/system/PelmDistributedNotificationCenter.h"

#include <dlfcn.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iterator>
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

// libsystemd's own calls, looked up as the kit looks them up.
int postRaw(const std::string& name, const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string payload((std::istreambuf_iterator<char>(in)), {});
    void* library = dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return 5;
    }
    using OpenUser = int (*)(void**);
    using EmitSignal = int (*)(void*, const char*, const char*, const char*, const char*, ...);
    using Flush = int (*)(void*);
    using Unref = void* (*)(void*);
    const auto openUser = reinterpret_cast<OpenUser>(dlsym(library, "sd_bus_open_user"));
    const auto emitSignal = reinterpret_cast<EmitSignal>(dlsym(library, "sd_bus_emit_signal"));
    const auto flush = reinterpret_cast<Flush>(dlsym(library, "sd_bus_flush"));
    const auto unref = reinterpret_cast<Unref>(dlsym(library, "sd_bus_flush_close_unref"));
    void* bus = nullptr;
    if (openUser == nullptr || emitSignal == nullptr || flush == nullptr || unref == nullptr ||
        openUser(&bus) < 0) {
        return 5;
    }
    const int emitted = emitSignal(bus, PelmDistributedNotificationCenter::objectPath,
                                   PelmDistributedNotificationCenter::interfaceName,
                                   PelmDistributedNotificationCenter::memberName, "ss",
                                   name.c_str(), payload.c_str());
    const int flushed = emitted >= 0 ? flush(bus) : emitted;
    unref(bus);
    return flushed >= 0 ? 0 : 5;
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
    if (arguments.size() == 3 && arguments[0] == "post-raw") {
        return postRaw(arguments[1], arguments[2]);
    }
    if (arguments.size() >= 2 && arguments[0] == "observe") {
        return observe({arguments.begin() + 1, arguments.end()});
    }
    std::fprintf(stderr,
                 "usage: post NAME[=JSON]... | post-raw NAME FILE | observe SENTINEL NAME...\n");
    return 64;
}
