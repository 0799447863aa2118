#pragma once

#include "tests/support/ScopedEnvironmentVariable.h"

namespace test_support {

// Points the session-bus address at a socket that does not exist while it lives, so that code under
// test meets a machine without a session bus.
class NoSessionBus {
  public:
    NoSessionBus() = default;
    NoSessionBus(const NoSessionBus&) = delete;
    NoSessionBus& operator=(const NoSessionBus&) = delete;

  private:
    ScopedEnvironmentVariable address_{"DBUS_SESSION_BUS_ADDRESS",
                                       "unix:path=/nonexistent/dovrel-test-bus"};
};

}  // namespace test_support
