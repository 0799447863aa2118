#pragma once

#include <sys/stat.h>

namespace test_support {

// Sets the process's umask for one test, so that modes show what the code asked for and not
// what the umask left of it.
class ScopedUmask {
  public:
    explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(previous_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

  private:
    mode_t previous_;
};

}  // namespace test_support
