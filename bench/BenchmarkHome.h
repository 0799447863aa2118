#pragma once

#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/engine/SystemDefaultsExecutor.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/ScopedPreferenceStoreDefaults.h"
#include "tests/support/ScopedTestHome.h"

#include <optional>
#include <string>

// A home, data folder and preference folder of their own (see ScopedTestHome), filled with every
// executable tweak's recommended value through the `defaults` stand-in, so that a benchmark never
// reaches the real ones. With full disk access the stand-in may reach the protected containers and
// their tweaks are filled too; without it they are left out and the access stays off. The kit's
// user defaults are the preference store of that home while it lives, as in the programs.
class BenchmarkHome {
  public:
    BenchmarkHome(const char* defaultsStandIn, bool fullDiskAccess)
        : defaults_("DOVREL_DEFAULTS_EXECUTABLE", std::string(defaultsStandIn)),
          fullDiskAccess_("DOVREL_FULL_DISK_ACCESS",
                          fullDiskAccess ? std::optional<std::string>("1") : std::nullopt) {
        const dovrel::SystemDefaultsExecutor executor;
        for (const auto& tweak : dovrel::TweakCatalog::executableTweaks()) {
            if (!tweak.recommendedValue.isUnset() &&
                (fullDiskAccess || !tweak.requiresFullDiskAccess())) {
                executor.write(tweak.domain, tweak.key, tweak.recommendedValue,
                               tweak.useCurrentHost);
            }
        }
    }
    BenchmarkHome(const BenchmarkHome&) = delete;
    BenchmarkHome& operator=(const BenchmarkHome&) = delete;

  private:
    using Variable = test_support::ScopedEnvironmentVariable;

    test_support::ScopedTestHome home_;
    Variable defaults_;
    Variable noDelay_{"DOVREL_DEFAULTS_STANDIN_DELAY_MS", std::nullopt};
    Variable fullDiskAccess_;
    // Nobody listens here; nothing may reach the session bus of whoever runs the benchmark.
    Variable noBus_{"DBUS_SESSION_BUS_ADDRESS", std::nullopt};
    Variable noRuntimeFolder_{"XDG_RUNTIME_DIR", std::nullopt};
    // After the home: made in it, and gone before it.
    test_support::ScopedPreferenceStoreDefaults userDefaults_;
};
