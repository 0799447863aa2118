#pragma once

#include "pelmkit/core/net/PelmHostAddresses.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pelm::testing {

// A resolver that answers only once the test opens its gate, as one whose name servers never
// answer. The resolver owns the gate, so that it may run on after its caller has left, as a
// lookup that was not waited for does.
class PelmHeldResolver {
  public:
    // Opens the gate, should the test not have, and waits until the resolver's thread has let go
    // of everything it held.
    ~PelmHeldResolver() { openAndWaitForTheEnd(); }

    // Answers `addresses` once the gate is open.
    PelmHostResolve resolver(std::vector<std::string> addresses = {"203.0.113.9"}) const {
        return [gate = gate_,
                addresses](const std::string&) -> std::optional<std::vector<std::string>> {
            std::unique_lock lock(gate->mutex);
            gate->asked = true;
            gate->changed.notify_all();
            gate->changed.wait(lock, [&] { return gate->open; });
            return addresses;
        };
    }

    void waitUntilAsked() const {
        std::unique_lock lock(gate_->mutex);
        gate_->changed.wait(lock, [&] { return gate_->asked; });
    }

    void openAndWaitForTheEnd() {
        if (!gate_) {
            return;
        }
        {
            const std::lock_guard lock(gate_->mutex);
            gate_->open = true;
        }
        gate_->changed.notify_all();
        const std::weak_ptr<Gate> held = gate_;
        gate_.reset();
        // A stop for a hang, never a measured duration.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!held.expired() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(held.expired());
    }

  private:
    struct Gate {
        std::mutex mutex;
        std::condition_variable changed;
        bool asked = false;
        bool open = false;
    };
    std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
};

}  // namespace pelm::testing
