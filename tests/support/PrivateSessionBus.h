#pragma once

#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/SessionBusDaemon.h"

#include <string>

namespace test_support {

// A session bus of the test's own (see SessionBusDaemon) that this process, and every child it
// starts, uses while the object lives.
class PrivateSessionBus {
  public:
    PrivateSessionBus() = default;
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    const std::string& address() const { return daemon_.address(); }

  private:
    SessionBusDaemon daemon_;
    ScopedEnvironmentVariable address_{"DBUS_SESSION_BUS_ADDRESS", daemon_.address()};
};

}  // namespace test_support
