#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <deque>

namespace dovrel::testing {

// Sets one environment variable (or removes it, for nothing) and puts the old value back.
// Child processes inherit it, which is how tests reach the stand-ins they run.
class ScopedEnvironmentVariable {
  public:
    ScopedEnvironmentVariable(std::string name, const std::optional<std::string>& value)
        : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) {
            old_ = old;
        }
        set(value);
    }
    ~ScopedEnvironmentVariable() { set(old_); }
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

  private:
    void set(const std::optional<std::string>& value) const {
        if (value) {
            ::setenv(name_.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }
    std::string name_;
    std::optional<std::string> old_;
};

// A fresh folder that stands in for the user's home, data, configuration and preference
// folders while it lives, so that nothing a test runs can reach the real ones.
class ScopedTestHome {
  public:
    ScopedTestHome() : root_(makeTemporaryFolder()) {
        for (const char* folder : {"home", "data", "config", "prefs"}) {
            std::filesystem::create_directories(root_ / folder);
        }
        variables_.emplace_back("HOME", (root_ / "home").string());
        variables_.emplace_back("XDG_DATA_HOME", (root_ / "data").string());
        variables_.emplace_back("XDG_CONFIG_HOME", (root_ / "config").string());
        variables_.emplace_back("DOVREL_PREFERENCES_DIR", (root_ / "prefs").string());
        variables_.emplace_back("DOVREL_FULL_DISK_ACCESS", std::nullopt);
    }
    ~ScopedTestHome() {
        variables_.clear();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    ScopedTestHome(const ScopedTestHome&) = delete;
    ScopedTestHome& operator=(const ScopedTestHome&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path home() const { return root_ / "home"; }
    std::filesystem::path preferences() const { return root_ / "prefs"; }

  private:
    static std::filesystem::path makeTemporaryFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "dovrel-exec-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        return pattern;
    }

    std::filesystem::path root_;
    std::deque<ScopedEnvironmentVariable> variables_;  // deque: the entries cannot move
};

}  // namespace dovrel::testing
