#pragma once

#include "dovrel/startup/PreferenceStoreUserDefaults.h"
#include "pelmkit/core/system/PelmUserDefaults.h"

#include <memory>

namespace test_support {

// The kit's process-wide user defaults are the preference store while it lives, as in the
// programs, and whatever they were before afterwards. Made inside a ScopedTestHome, the store is
// the one of that home's preference folder (it follows DOVREL_PREFERENCES_DIR at each access).
class ScopedPreferenceStoreDefaults {
  public:
    ScopedPreferenceStoreDefaults() { dovrel::installPreferenceStoreUserDefaults(); }
    ~ScopedPreferenceStoreDefaults() { pelm::PelmUserDefaults::setShared(previous_); }
    ScopedPreferenceStoreDefaults(const ScopedPreferenceStoreDefaults&) = delete;
    ScopedPreferenceStoreDefaults& operator=(const ScopedPreferenceStoreDefaults&) = delete;

  private:
    std::shared_ptr<pelm::PelmUserDefaults> previous_ = pelm::PelmUserDefaults::shared();
};

}  // namespace test_support
