#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace test_support {

// A process of our own under a chosen name (a copy of sleep(1) so named, sleeping two minutes),
// so that a restart by name has something to stop. Killed and reaped at the end if still there.
class NamedProcess {
  public:
    NamedProcess(const std::filesystem::path& folder, const std::string& name);
    ~NamedProcess();
    NamedProcess(const NamedProcess&) = delete;
    NamedProcess& operator=(const NamedProcess&) = delete;

    // Above 0 once the process started.
    pid_t pid() const { return pid_; }
    // The signal that ended it (0 for a normal exit); waits for its end.
    int terminatingSignal();

  private:
    pid_t pid_ = -1;
    bool reaped_ = false;
};

}  // namespace test_support
