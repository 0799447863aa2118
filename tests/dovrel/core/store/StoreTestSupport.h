#pragma once

#include "dovrel/core/models/Iso8601Date.h"
#include "dovrel/core/models/TweakChangeRecord.h"
#include "dovrel/core/models/TweakProfile.h"
#include "dovrel/core/models/TweakSnapshot.h"
#include "dovrel/core/models/Uuid.h"
#include "dovrel/core/store/TweakSnapshotStore.h"

#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace dovrel::store_testing {

namespace fs = std::filesystem;

// Sets one environment variable for the life of the object.
class ScopedVariable {
  public:
    ScopedVariable(std::string name, const std::string& value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) {
            old_ = old;
        }
        ::setenv(name_.c_str(), value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (old_) {
            ::setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    std::string name_;
    std::optional<std::string> old_;
};

// A fresh temporary folder standing in for the home, data, configuration and preference folders,
// removed again at the end.
class TemporaryHome {
  public:
    TemporaryHome() {
        std::string pattern = (fs::temp_directory_path() / "dovrel-store-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        root_ = pattern;
        for (const char* folder : {"home", "data", "config", "prefs"}) {
            fs::create_directories(root_ / folder);
        }
        variables_.emplace_back("HOME", (root_ / "home").string());
        variables_.emplace_back("XDG_DATA_HOME", (root_ / "data").string());
        variables_.emplace_back("XDG_CONFIG_HOME", (root_ / "config").string());
        variables_.emplace_back("DOVREL_PREFERENCES_DIR", (root_ / "prefs").string());
    }
    ~TemporaryHome() {
        variables_.clear();
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    const fs::path& root() const { return root_; }
    fs::path dataHome() const { return root_ / "data"; }

  private:
    fs::path root_;
    std::deque<ScopedVariable> variables_;
};

// 2025-03-01T09:30:00Z plus `seconds`.
inline Timestamp at(int seconds) {
    using namespace std::chrono;
    return sys_days(year(2025) / March / 1) + hours(9) + minutes(30) +
           std::chrono::seconds(seconds);
}

inline Uuid uuidFromText(const std::string& text) {
    return *Uuid::fromString(text);
}

inline TweakChangeRecord changeRecord(const std::string& tweakId, std::int64_t newValue,
                                      const std::string& source = "manual", int second = 0) {
    return TweakChangeRecord{.id = Uuid::random(),
                             .tweakId = tweakId,
                             .previousValue = TweakValue::makeUnset(),
                             .newValue = TweakValue::makeInt(newValue),
                             .timestamp = at(second),
                             .source = source};
}

inline TweakSnapshot snapshot(const std::string& name, int second,
                              std::optional<Uuid> id = std::nullopt) {
    return TweakSnapshot{.id = id ? *id : Uuid::random(),
                         .name = name,
                         .createdAt = at(second),
                         .notes = std::nullopt,
                         .entries = {{"dock.autohide", TweakValue::makeBool(true)}}};
}

inline TweakProfile customProfile(const std::string& id, std::vector<std::string> aliases = {},
                                  const std::string& name = "Name") {
    return TweakProfile::make(id, name, name, std::nullopt, std::nullopt, "CUSTOM", "ÖZEL",
                              "Description", "Açıklama", "star.fill", TweakProfileTier::custom,
                              std::move(aliases), {{"dock.autohide", TweakValue::makeBool(true)}});
}

inline std::string readText(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

inline void writeText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << text;
}

// The names in `folder`, sorted.
inline std::set<std::string> fileNames(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Collects the store's warnings instead of printing them.
class WarningLog {
  public:
    TweakSnapshotStore::WarningSink sink() {
        return [this](const std::string& message) {
            std::lock_guard guard(mutex_);
            messages_.push_back(message);
        };
    }
    std::vector<std::string> messages() const {
        std::lock_guard guard(mutex_);
        return messages_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> messages_;
};

}  // namespace dovrel::store_testing
