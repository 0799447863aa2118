#pragma once

#include "tests/support/TemporaryDirectory.h"

namespace test_support {

// Makes a decimal-comma locale the process locale for one test, as the windowed program's
// toolkit does with the user's: an installed Turkish or German locale, or a Turkish one compiled
// from the system's locale sources into a private folder. Inactive when neither works; a test
// then skips. Back to the C locale afterwards.
class CommaLocale {
  public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool active() const { return active_; }

  private:
    TemporaryDirectory folder_;
    bool active_ = false;
};

}  // namespace test_support
