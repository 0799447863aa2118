/*
 * Keeps per-application override states in memory, in a map, for tests of code that drives
 * PerAppDefaultsExecuting. Every member takes the one mutex, so the const interface methods change
 * mutable state. Reads count themselves and can be set to throw a preset error per application.
 * All writes go through change(), which refuses denied applications before it creates an empty
 * state and applies the edit.
 */
#pragma once

#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "dovrel/core/perapp/PerAppDefaultsExecuting.h"
#include "dovrel/core/perapp/PerAppOverrideService.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace test_support {

// Per-application overrides in memory. Language codes are checked as the real executor checks
// them; a denied application refuses every write as a protected container does.
class FakePerAppExecutor : public dovrel::PerAppDefaultsExecuting {
  public:
    dovrel::PerAppOverrideState readState(const std::string& bundleIdentifier) const override {
        std::lock_guard lock(mutex_);
        // The count rises before the failure check, so a read that throws still shows in reads().
        ++reads_;
        if (const auto failure = readFailures_.find(bundleIdentifier);
            failure != readFailures_.end()) {
            // Throwing copies the stored error, so the same failure repeats on every later read.
            throw failure->second;
        }
        const auto found = states_.find(bundleIdentifier);
        // An application that was never written or set reads as its empty state, which is not
        // stored.
        return found != states_.end() ? found->second
                                      : dovrel::PerAppOverrideState::empty(bundleIdentifier);
    }
    void setLanguage(const std::optional<std::string>& code,
                     const std::string& bundleIdentifier) const override {
        // The code is checked before change() takes the lock, so whatever validation throws leaves
        // states_ untouched; nullopt clears the language.
        const auto checked = code ? std::optional<std::string>(
                                        dovrel::PerAppOverrideService::validateLanguageCode(*code))
                                  : std::nullopt;
        change(bundleIdentifier, [&](auto& state) { state.languageCode = checked; });
    }
    void setBoolOverride(std::optional<bool> value, dovrel::PerAppOverrideKey key,
                         const std::string& bundleIdentifier) const override {
        change(bundleIdentifier, [&](auto& state) {
            switch (key) {
                case dovrel::PerAppOverrideKey::pressAndHoldEnabled:
                    state.pressAndHoldEnabled = value;
                    break;
                case dovrel::PerAppOverrideKey::appNapDisabled:
                    state.appNapDisabled = value;
                    break;
                case dovrel::PerAppOverrideKey::quitAlwaysKeepsWindows:
                    state.quitAlwaysKeepsWindows = value;
                    break;
                // There is no bool field for this key, yet change() has already stored an empty
                // state for a new application.
                case dovrel::PerAppOverrideKey::appleLanguages:
                    break;
            }
        });
    }
    void resetAllOverrides(const std::string& bundleIdentifier) const override {
        // The entry stays in the map, reset to the empty state.
        change(bundleIdentifier,
               [&](auto& state) { state = dovrel::PerAppOverrideState::empty(bundleIdentifier); });
    }

    void deny(const std::string& bundleIdentifier) {
        std::lock_guard lock(mutex_);
        denied_[bundleIdentifier] = true;
    }
    // Every read of the application throws `error` from now on, as a read that did not happen.
    void failReads(const std::string& bundleIdentifier, dovrel::DefaultsExecutorError error) {
        std::lock_guard lock(mutex_);
        readFailures_.insert_or_assign(bundleIdentifier, std::move(error));
    }
    void setState(dovrel::PerAppOverrideState state) {
        std::lock_guard lock(mutex_);
        states_[state.bundleIdentifier] = std::move(state);
    }
    int reads() const {
        std::lock_guard lock(mutex_);
        return reads_;
    }

  private:
    template <typename Change>
    void change(const std::string& bundleIdentifier, Change&& apply) const {
        std::lock_guard lock(mutex_);
        if (denied_.count(bundleIdentifier) != 0) {
            // Checked before try_emplace, so a refused write stores nothing.
            throw dovrel::DefaultsExecutorError::containerPermissionDenied(bundleIdentifier, "");
        }
        // An existing state is left as it is; the empty one is kept only for a new application.
        auto [entry, inserted] = states_.try_emplace(
            bundleIdentifier, dovrel::PerAppOverrideState::empty(bundleIdentifier));
        apply(entry->second);
    }

    mutable std::mutex mutex_;
    mutable std::map<std::string, dovrel::PerAppOverrideState> states_;
    std::map<std::string, bool> denied_;
    std::map<std::string, dovrel::DefaultsExecutorError> readFailures_;
    mutable int reads_ = 0;
};

}  // namespace test_support
