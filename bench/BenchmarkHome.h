#pragma once

#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/engine/SystemDefaultsExecutor.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

// A home, data folder and preference folder of their own, filled with every executable tweak's
// recommended value through the `defaults` stand-in, so that a benchmark never reaches the real
// ones. With full disk access the stand-in may reach the protected containers and their tweaks
// are filled too; without it they are left out and the access stays off.
class BenchmarkHome {
  public:
    BenchmarkHome(const char* defaultsStandIn, bool fullDiskAccess) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "dovrel-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        root_ = pattern;
        for (const char* folder : {"home", "data", "config", "prefs"}) {
            std::filesystem::create_directories(root_ / folder);
        }
        ::setenv("HOME", (root_ / "home").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        ::setenv("DOVREL_PREFERENCES_DIR", (root_ / "prefs").c_str(), 1);
        ::setenv("DOVREL_DEFAULTS_EXECUTABLE", defaultsStandIn, 1);
        ::unsetenv("DOVREL_DEFAULTS_STANDIN_DELAY_MS");
        if (fullDiskAccess) {
            ::setenv("DOVREL_FULL_DISK_ACCESS", "1", 1);
        } else {
            ::unsetenv("DOVREL_FULL_DISK_ACCESS");
        }
        // Nobody listens here; nothing may reach the session bus of whoever runs the benchmark.
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        ::unsetenv("XDG_RUNTIME_DIR");

        const dovrel::SystemDefaultsExecutor executor;
        for (const auto& tweak : dovrel::TweakCatalog::executableTweaks()) {
            if (!tweak.recommendedValue.isUnset() &&
                (fullDiskAccess || !tweak.requiresFullDiskAccess())) {
                executor.write(tweak.domain, tweak.key, tweak.recommendedValue,
                               tweak.useCurrentHost);
            }
        }
    }
    ~BenchmarkHome() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    BenchmarkHome(const BenchmarkHome&) = delete;
    BenchmarkHome& operator=(const BenchmarkHome&) = delete;

  private:
    std::filesystem::path root_;
};
