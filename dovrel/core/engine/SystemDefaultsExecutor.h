#pragma once

#include "dovrel/core/engine/DefaultsExecuting.h"
#include "dovrel/core/models/TweakCategory.h"
#include "dovrel/core/models/TweakValue.h"
#include "pelmkit/core/process/PelmProcessRunner.h"

#include <plist/plist.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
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
// between calls and may be used from any number of threads at once.
class SystemDefaultsExecutor : public DefaultsExecuting {
  public:
    // The macOS programs. Elsewhere the stand-ins installed with the build answer the same
    // command lines; see defaultsExecutablePath().
    static constexpr std::string_view defaultsExecutable = "/usr/bin/defaults";
    static constexpr std::string_view killallExecutable = "/usr/bin/killall";
    static constexpr std::string_view defaultsExecutableVariable = "DOVREL_DEFAULTS_EXECUTABLE";
    static constexpr std::string_view killallExecutableVariable = "DOVREL_KILLALL_EXECUTABLE";
    static constexpr std::string_view timedOutMessage = "Timed out waiting for macOS defaults.";

    // "Dock", "Finder", "SystemUIServer", "cfprefsd".
    static const std::set<std::string>& allowedRestartProcesses();

    // Where the programs run from on this machine (override variable, then beside this program,
    // then on macOS the constants above).
    static std::filesystem::path defaultsExecutablePath();
    static std::filesystem::path killallExecutablePath();

    explicit SystemDefaultsExecutor(SystemDefaultsTimeouts timeouts = {}) : timeouts_(timeouts) {}

    const SystemDefaultsTimeouts& timeouts() const { return timeouts_; }

    // Dock extras: each appends or sets its Dock value, then restarts the Dock; the Dock is not
    // restarted when the change failed.
    void addDockSpacer(bool small) const;
    void addDockRecentsStack() const;
    void resetLaunchpadLayout() const;

    // The lock-screen message, or nothing when it is absent, blank or could not be read.
    static std::optional<std::string> readLoginWindowText(
        const SystemDefaultsTimeouts& timeouts = {});

    // Returns a domain or key unchanged when it is safe to pass as one argument of `defaults`:
    // not blank, no leading "-" (it would be taken for an option), no NUL, line feed or carriage
    // return, no surrounding white space. Throws invalidIdentifier with the text as given.
    static std::string validateIdentifier(const std::string& identifier);
    // The process name of a restart target after the allow-list check; nothing for `none`.
    static std::optional<std::string> validatedProcessName(TweakServiceTarget target);
    static std::string validateProcessName(const std::string& processName);

    // Standard-error classifiers; both compare the lower-cased text by substring.
    static bool isKeyOrDomainMissing(std::string_view stderrText);
    // Any of the phrases macOS uses when it refuses a preferences access.
    static bool isContainerPermissionDenied(std::string_view stderrText);
    // A refusal that Full Disk Access would lift: a refusal on a protected container domain, or
    // one whose message names an application container. A permission failure on any other
    // domain is an ordinary failure and must not be shown as a missing Full Disk Access.
    static bool isContainerPermissionDenied(std::string_view stderrText, const std::string& domain);
    static bool isProtectedContainerDomain(const std::string& domain);

    // The text printed by a single-key `defaults read`, converted to the expected type.
    static TweakValue parseOutput(std::string_view text, const TweakValueType& expectedType);
    // One value of a parsed property list (libplist node, may be null), converted.
    static TweakValue parsePlistObject(plist_t object, const TweakValueType& expectedType);
    // "1"/"true"/"yes" and "0"/"false"/"no" in any letter case; not trimmed.
    static std::optional<TweakValue> parseBool(std::string_view text);

    // Runs one command with full output capture and stops it once `timeout` has passed; the
    // runner then throws its `cancelled` error. The child inherits this process's environment.
    static pelm::PelmProcessResult runStaticProcess(const std::filesystem::path& executable,
                                                    const std::vector<std::string>& arguments,
                                                    std::chrono::milliseconds timeout);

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
    void appendDockTile(const std::string& key, const std::string& tile,
                        const std::string& command) const;

    SystemDefaultsTimeouts timeouts_;
};

}  // namespace dovrel
