#pragma once

#include "tests/support/ScopedEnvironmentVariable.h"

#include <sys/types.h>

#include <memory>
#include <string>

namespace test_support {

// An X server of the test's own (Xvfb on the first free display, which the server picks itself,
// so tests running side by side never meet), named by DISPLAY for this process and its children
// while the object lives. Throws std::runtime_error when Xvfb cannot be started.
class PrivateXServer {
  public:
    PrivateXServer();
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // ":<n>".
    const std::string& display() const { return display_; }
    // Kills the server at once (SIGKILL), as a crash of the display would end it, and waits for
    // it; its clients lose their connection. DISPLAY keeps naming it.
    void kill();

  private:
    pid_t pid_ = -1;
    std::string display_;
    std::unique_ptr<ScopedEnvironmentVariable> displayVariable_;
};

}  // namespace test_support
