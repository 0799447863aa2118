#pragma once

#include "pelmkit/core/system/PelmMainThreadDispatcher.h"
#include "pelmkit/core/process/PelmProcessRunner.h"
#include "tests/support/IsolatedHomeEnvironment.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace pelm::testing {

// The test's "main thread": handlers queue up here and run when the test drains the queue.
class QueueDispatcher : public PelmMainThreadDispatcher {
  public:
    void dispatch(std::function<void()> work) override {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(work));
        }
        ready_.notify_all();
    }

    // Runs queued work until `done` holds or `limit` has passed; gives `done()` at the end.
    bool runUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds limit = std::chrono::seconds(30)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            std::unique_lock lock(mutex_);
            if (!ready_.wait_until(lock, deadline, [this] { return !queue_.empty(); })) {
                return done();
            }
            std::function<void()> work = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            work();
        }
        return true;
    }

    // Waits, without running anything, until `count` pieces of work are queued.
    bool waitForQueued(std::size_t count,
                       std::chrono::milliseconds limit = std::chrono::seconds(30)) {
        std::unique_lock lock(mutex_);
        return ready_.wait_for(lock, limit, [&] { return queue_.size() >= count; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> queue_;
};

// Text that a child process writes while it runs, for waiting on a line.
class GrowingOutput {
  public:
    void append(const std::string& chunk) {
        {
            std::lock_guard lock(mutex_);
            text_ += chunk;
        }
        changed_.notify_all();
    }
    bool waitFor(const std::string& needle,
                 std::chrono::milliseconds limit = std::chrono::seconds(30)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit,
                                 [&] { return text_.find(needle) != std::string::npos; });
    }
    std::string text() const {
        std::lock_guard lock(mutex_);
        return text_;
    }

  private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::string text_;
};

// A child program running on a thread of its own through the process runner.
class BackgroundProcess {
  public:
    BackgroundProcess(std::filesystem::path executable, std::vector<std::string> arguments,
                      std::map<std::string, std::string> environment = {})
        : token_(std::make_shared<PelmProcessCancellation>()) {
        thread_ =
            std::thread([this, executable = std::move(executable), arguments = std::move(arguments),
                         environment = std::move(environment)] {
                PelmProcessRunOptions options;
                options.cancellation = token_;
                options.environment = environment;
                options.onOutput = [this](const std::string& chunk) { output_.append(chunk); };
                try {
                    result_ = PelmProcessRunner::run(executable, arguments, options);
                } catch (const std::exception&) {
                    result_.reset();
                }
            });
    }
    ~BackgroundProcess() {
        token_->cancel();
        join();
    }
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    GrowingOutput& output() { return output_; }
    void stop() { token_->cancel(); }
    // Waits for the child to end; its result, absent when it was stopped or failed to start.
    const std::optional<PelmProcessResult>& join() {
        if (thread_.joinable()) {
            thread_.join();
        }
        return result_;
    }

  private:
    std::shared_ptr<PelmProcessCancellation> token_;
    GrowingOutput output_;
    std::optional<PelmProcessResult> result_;
    std::thread thread_;
};

// A program of the build beside the running test program (all of them land in one folder).
inline std::filesystem::path builtProgram(const std::string& name) {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}

// Writes a shell script and makes it executable (0755), creating its folder.
inline void writeScript(const std::filesystem::path& path, const std::string& body) {
    test_support::writeFile(path, "#!/bin/sh\n" + body);
    chmod(path.c_str(), 0755);
}

// An application bundle "<folder>/<name>.app" with an Info.plist; gives the bundle's path.
inline std::filesystem::path writeBundle(const std::filesystem::path& folder,
                                         const std::string& name, const std::string& identifier,
                                         const std::string& executableName) {
    const std::filesystem::path bundle = folder / (name + ".app");
    std::filesystem::create_directories(bundle / "Contents" / "MacOS");
    test_support::writeFile(bundle / "Contents" / "Info.plist",
                            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<plist version=\"1.0\"><dict>"
                            "<key>CFBundleIdentifier</key><string>" +
                                identifier +
                                "</string>"
                                "<key>CFBundleName</key><string>" +
                                name +
                                "</string>"
                                "<key>CFBundleExecutable</key><string>" +
                                executableName + "</string></dict></plist>\n");
    return bundle;
}

// Polls `condition` until it holds or `limit` passes.
inline bool eventually(const std::function<bool()>& condition,
                       std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace pelm::testing
