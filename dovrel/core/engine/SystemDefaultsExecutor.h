#pragma once

#include "dovrel/core/engine/DefaultsExecuting.h"
#include "dovrel/core/models/TweakCategory.h"
#include "dovrel/core/models/TweakValue.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace dovrel {

// How long each kind of command may run before its child is stopped. The defaults are the
// product's; tests shorten them.
struct SystemDefaultsTimeouts {
    std::chrono::milliseconds read{2500};
    std::chrono::milliseconds exportDomain{2500};
    std::chrono::milliseconds write{4500};
    std::chrono::milliseconds deleteKey{4500};
    std::chrono::milliseconds restart{5000};
    std::chrono::milliseconds dockTileAppend{5000};
    std::chrono::milliseconds loginWindowRead{2000};
};

// The executor over the real user defaults: `defaults` for reads, whole-domain exports, writes
// and deletes, `killall` for service restarts, each bounded by its time-out. It keeps no state
// between calls and may be used from any number of threads at once. The command lines, the
// reading of their output and of their failures live in DefaultsCommandLine,
// DefaultsOutputParsing and DefaultsFailureText; the programs in DefaultsPrograms.
class SystemDefaultsExecutor : public DefaultsExecuting {
  public:
    explicit SystemDefaultsExecutor(SystemDefaultsTimeouts timeouts = {}) : timeouts_(timeouts) {}

    const SystemDefaultsTimeouts& timeouts() const { return timeouts_; }

    // `defaults write <domain> <key> -array-add <item>`, bounded by the Dock tile time-out (the
    // Dock's extras are the only appends the system makes; see DockExtras). The identifiers are
    // passed as given. Throws commandFailed quoting the command without the item.
    void appendArrayItem(const std::string& domain, const std::string& key,
                         const std::string& item) const;

    // The lock-screen message, or nothing when it is absent, blank or could not be read.
    static std::optional<std::string> readLoginWindowText(
        const SystemDefaultsTimeouts& timeouts = {});

  protected:
    DefaultsReadResult performRead(const std::string& domain, const std::string& key,
                                   const TweakValueType& expectedType,
                                   bool useCurrentHost) const override;
    DefaultsDomainValues performReadDomain(const std::string& domain,
                                           const std::vector<DefaultsKeyRequest>& keys,
                                           bool useCurrentHost) const override;
    void performWrite(const std::string& domain, const std::string& key, const TweakValue& value,
                      bool useCurrentHost) const override;
    void performDelete(const std::string& domain, const std::string& key,
                       bool useCurrentHost) const override;
    void performRestartService(TweakServiceTarget target) const override;

  private:
    DefaultsReadResult confirmScalarText(const std::string& domain, const std::string& key,
                                         bool useCurrentHost, TweakValue printedValue) const;

    SystemDefaultsTimeouts timeouts_;
};

}  // namespace dovrel
