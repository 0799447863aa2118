#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace test_support {

// Waits until `done` holds, looking every millisecond; false when `limit` (chosen far above any
// real wait) passed first.
inline bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace test_support
