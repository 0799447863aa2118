#pragma once

#include "dovrel/startup/PreferenceStoreUserDefaults.h"
#include "pelmkit/core/system/PelmUserDefaults.h"

namespace test_support {

// The kit's process-wide user defaults are the preference store while it lives, as in the
// programs, and the in-memory default again afterwards. Made inside a ScopedTestHome, the store
// is the one of that home's preference folder (it follows DOVREL_PREFERENCES_DIR at each access).
// A test that uses it links dovrel_startup.
class ScopedPreferenceStoreDefaults {
  public:
    ScopedPreferenceStoreDefaults() { dovrel::installPreferenceStoreUserDefaults(); }
    ~ScopedPreferenceStoreDefaults() { pelm::PelmUserDefaults::setShared(nullptr); }
    ScopedPreferenceStoreDefaults(const ScopedPreferenceStoreDefaults&) = delete;
    ScopedPreferenceStoreDefaults& operator=(const ScopedPreferenceStoreDefaults&) = delete;
};

}  // namespace test_support
