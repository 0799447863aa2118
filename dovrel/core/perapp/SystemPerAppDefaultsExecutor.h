#pragma once

#include "dovrel/core/perapp/PerAppDefaultsExecuting.h"
#include "pelmkit/core/process/PelmProcessRunner.h"

#include <chrono>
#include <string>

namespace dovrel {

// How long each kind of command may run before its child is stopped. The defaults are the
// product's; tests shorten them.
struct PerAppDefaultsTimeouts {
    std::chrono::milliseconds read{2000};
    std::chrono::milliseconds write{4000};
    std::chrono::milliseconds deleteKey{4000};
};

// Runs each command as one `defaults` process (the program the system executor runs, found the
// same way), never through a shell. A change that outlasts its time-out is stopped and its
// PelmProcessError::cancelled is passed on, as is a child that cannot be started; a read turns
// both into the DefaultsExecutorError of a read that did not happen.
class SystemPerAppDefaultsExecutor : public PerAppDefaultsExecuting {
  public:
    explicit SystemPerAppDefaultsExecutor(PerAppDefaultsTimeouts timeouts = {})
        : timeouts_(timeouts) {}

    PerAppOverrideState readState(const std::string& bundleIdentifier) const override;
    void setLanguage(const std::optional<std::string>& code,
                     const std::string& bundleIdentifier) const override;
    void setBoolOverride(std::optional<bool> value, PerAppOverrideKey key,
                         const std::string& bundleIdentifier) const override;
    void resetAllOverrides(const std::string& bundleIdentifier) const override;

    // What a change would be refused for, found without changing anything: an identifier that
    // is no bundle identifier throws invalidIdentifier, and a protected application whose
    // container `defaults` may not read throws containerPermissionDenied (a time-out counts as
    // that refusal, as for a change). Only a protected application starts a process (one
    // export); a child that cannot be started passes its error on.
    void verifyAccess(const std::string& bundleIdentifier) const;

  private:
    void deleteKey(PerAppOverrideKey key, const std::string& domain) const;
    static void handleWriteResult(const pelm::PelmProcessResult& result, const std::string& domain,
                                  const std::string& key);

    PerAppDefaultsTimeouts timeouts_;
};

}  // namespace dovrel
