#pragma once

#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/TemporaryDirectory.h"

#include <deque>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

// A fresh folder that stands in for the user's home, data, configuration, cache and preference
// folders while it lives: HOME, XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME and
// DOVREL_PREFERENCES_DIR point into it, so that nothing a test runs (child processes inherit the
// variables) can reach the real ones. Full Disk Access granted by whoever started the tests is
// withdrawn too; a test that needs it grants it itself. Afterwards the variables get their old
// values back and the folder is removed.
class ScopedTestHome {
  public:
    ScopedTestHome();
    ScopedTestHome(const ScopedTestHome&) = delete;
    ScopedTestHome& operator=(const ScopedTestHome&) = delete;

    const std::filesystem::path& root() const { return folder_.path(); }
    std::filesystem::path home() const { return root() / "home"; }
    std::filesystem::path dataHome() const { return root() / "data"; }
    std::filesystem::path configHome() const { return root() / "config"; }
    std::filesystem::path cacheHome() const { return root() / "cache"; }
    std::filesystem::path preferences() const { return root() / "prefs"; }

    // The variables this home sets, as (name, value), for a child given an environment of its own
    // instead of this process's.
    std::vector<std::pair<std::string, std::string>> variables() const;

  private:
    TemporaryDirectory folder_;
    std::deque<ScopedEnvironmentVariable> variables_;  // deque: the entries cannot move
};

}  // namespace test_support
