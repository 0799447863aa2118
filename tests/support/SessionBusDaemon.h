#pragma once

#include "tests/support/TemporaryDirectory.h"

#include <sys/types.h>

#include <string>

namespace test_support {

// A dbus-daemon of the test's own, listening on a socket in a folder of its own, so that nothing
// another test posts at the same time on a shared session bus can reach it. It ends with the
// object. Nothing is pointed at it: give its address to whoever should use it.
class SessionBusDaemon {
  public:
    SessionBusDaemon();
    ~SessionBusDaemon();
    SessionBusDaemon(const SessionBusDaemon&) = delete;
    SessionBusDaemon& operator=(const SessionBusDaemon&) = delete;

    const std::string& address() const { return address_; }

  private:
    void stop();

    TemporaryDirectory folder_;
    pid_t pid_ = -1;
    std::string address_;
};

}  // namespace test_support
